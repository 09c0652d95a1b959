// The floors of app/: a folder never includes a floor above it, so a lower floor can be read, built and tested
// without knowing what is built on it.

#include "tests/support/build_paths.h"
#include "tests/support/source_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct LayerRule {
    QString folder;              // relative to the source root
    QStringList forbiddenPrefixes; // include paths the folder may not name
};

const std::vector<LayerRule> kRules = {
    {QStringLiteral("app/core"), {"app/shared/", "app/features/", "app/shell/"}},
    {QStringLiteral("app/platform"), {"app/shared/", "app/features/", "app/shell/"}},
    {QStringLiteral("app/shared"), {"app/features/", "app/shell/"}},
    {QStringLiteral("app/features"), {"app/shell/"}},
    // The router is built on the kit's navigator: the kit never names the router, so there is no cycle.
    {QStringLiteral("app/shared/widgets"), {"app/shared/routing/"}},
};

// The included path of an include line ("app/core/a.h" from `#  include <app/core/a.h>`); empty for any other
// line.
QString includedPath(const QString &line)
{
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])"));
    const QRegularExpressionMatch match = include.match(line);
    return match.hasMatch() ? match.captured(1) : QString();
}

// The paths, from the source root, of the files that `included` in `file` (itself relative to `root`) may name.
// A quoted include that exists beside the including file is that file, as the compiler reads it first, so "../x.h"
// and "sibling.h" are read as the files they are. Otherwise the compiler tries every include folder, the build's
// generated ones too (build/dev/<target>_autogen/include), and a path that climbs ("../../../../app/shell/x.h")
// reaches the source root from any of them that lie deep enough: such a path is read both beside the file and
// as what it names once its climbs are dropped, whichever include folder would resolve it.
QStringList resolvedIncludes(const QString &root, const QString &file, const QString &line, const QString &included)
{
    const bool quoted = line.contains(u'"');
    const QString besides = QDir::cleanPath(QFileInfo(file).path() + u'/' + included);
    if (quoted && QFileInfo::exists(root + u'/' + besides))
        return {besides};
    QString climbed = QDir::cleanPath(included);
    while (climbed.startsWith(QLatin1String("../")))
        climbed.remove(0, 3);
    QStringList paths{climbed};
    if (quoted && included.startsWith(u'.') && besides != climbed)
        paths << besides;
    return paths;
}

// The feature a path under app/features/ belongs to ("profile", "games/maths_challenge"); empty elsewhere.
QString featureOf(const QString &path)
{
    const QStringList parts = path.split(u'/');
    if (parts.size() < 4 || parts[0] != QLatin1String("app") || parts[1] != QLatin1String("features"))
        return QString();
    return parts[2] == QLatin1String("games") && parts.size() >= 5 ? parts[2] + u'/' + parts[3] : parts[2];
}

// A feature that includes another feature, file by file. Each line says why the dependency is there; anything
// that all features need lives in the core or the shared kit instead, and the shell wires what crosses features.
struct FeatureInclude {
    QString file;
    QString included;
    const char *reason;
};

const std::vector<FeatureInclude> kFeatureIncludes = {
    {"app/features/auth/presentation/screens/auth_screen_factories.cpp",
     "app/features/school_auth/presentation/providers/student_sign_in_providers.h",
     "the login page holds the pupil's sign-in tab"},
    {"app/features/auth/presentation/screens/auth_screen_factories.cpp",
     "app/features/school_auth/presentation/screens/student_sign_in_view.h",
     "the login page holds the pupil's sign-in tab"},
    {"app/features/home/presentation/providers/total_xp_provider.cpp",
     "app/features/ranking/providers/global_leaderboard_provider.h", "the home's total XP comes from the leaderboard"},
    {"app/features/home/presentation/screens/home_screen.cpp", "app/features/profile/presentation/screens/profile_view.h",
     "the profile is one of the home's tabs"},
    {"app/features/home/presentation/screens/home_screen.cpp", "app/features/ranking/presentation/screens/ranking_view.h",
     "the ranking is one of the home's tabs"},
    {"app/features/home/presentation/widgets/competitions_card.cpp",
     "app/features/games/vantrel_quiz/presentation/controllers/quiz_v2_controller.h",
     "the home's competitions card shows the quiz's competitions"},
};

// "file:line: include" for every include line of a feature that names another feature and is not allowed.
QStringList featureViolations(const QString &root, const std::vector<FeatureInclude> &allowed)
{
    QStringList found;
    for (const SourceFile &source : sourceFilesUnder(root, QStringLiteral("app/features"))) {
        const QString &relative = source.relative;
        if (!source.text) {
            found << relative + QStringLiteral(": unreadable");
            continue;
        }
        QString content = *source.text;
        QTextStream in(&content, QIODevice::ReadOnly);
        for (int line = 1; !in.atEnd(); ++line) {
            const QString text = in.readLine();
            const QString named = includedPath(text);
            if (named.isEmpty())
                continue;
            for (const QString &included : resolvedIncludes(root, relative, text, named)) {
                const QString target = featureOf(included);
                if (target.isEmpty() || target == featureOf(relative))
                    continue;
                const bool listed = std::any_of(allowed.begin(), allowed.end(), [&](const FeatureInclude &a) {
                    return a.file == relative && a.included == included;
                });
                if (!listed) {
                    found << QStringLiteral("%1:%2: %3").arg(relative).arg(line).arg(text.trimmed());
                    break;
                }
            }
        }
    }
    return found;
}

// "file:line: include" for every include line under `root` that a rule forbids.
QStringList layerViolations(const QString &root, const std::vector<LayerRule> &rules)
{
    QStringList found;
    for (const LayerRule &rule : rules) {
        for (const SourceFile &source : sourceFilesUnder(root, rule.folder)) {
            const QString &relative = source.relative;
            if (!source.text) {
                found << relative + QStringLiteral(": unreadable");
                continue;
            }
            QString content = *source.text;
            QTextStream in(&content, QIODevice::ReadOnly);
            for (int line = 1; !in.atEnd(); ++line) {
                const QString text = in.readLine().trimmed();
                const QString named = includedPath(text);
                if (named.isEmpty())
                    continue;
                const QStringList included = resolvedIncludes(root, relative, text, named);
                const bool forbidden = std::any_of(included.begin(), included.end(), [&](const QString &path) {
                    return std::any_of(rule.forbiddenPrefixes.begin(), rule.forbiddenPrefixes.end(),
                                       [&](const QString &prefix) { return path.startsWith(prefix); });
                });
                if (forbidden)
                    found << QStringLiteral("%1:%2: %3").arg(relative).arg(line).arg(text);
            }
        }
    }
    return found;
}

void write(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

TEST(Layers, NoFolderIncludesAFloorAboveIt)
{
    const QStringList violations = layerViolations(sourcePath(QString()), kRules);
    EXPECT_TRUE(violations.isEmpty()) << violations.join(u'\n').toStdString();
}

TEST(Layers, AnUpwardIncludeIsReportedWithItsFileAndLine)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    write(root.filePath("app/core/a.h"),
          "#pragma once\n#include \"app/core/b.h\"\n#include \"app/shell/c.h\"\n#  include <app/shell/d.h>\n");
    write(root.filePath("app/shared/widgets/w.cpp"), "#include \"app/shared/routing/r.h\"\n");
    write(root.filePath("app/shared/routing/r.cpp"), "#include \"app/shared/widgets/w.h\"\n");
    write(root.filePath("app/features/f.cpp"), "#include \"app/shared/widgets/w.h\"\n#include \"app/core/a.h\"\n");

    QStringList violations = layerViolations(root.path(), kRules);
    violations.sort();
    EXPECT_EQ(violations, (QStringList{QStringLiteral("app/core/a.h:3: #include \"app/shell/c.h\""),
                                       QStringLiteral("app/core/a.h:4: #  include <app/shell/d.h>"),
                                       QStringLiteral("app/shared/widgets/w.cpp:1: #include \"app/shared/routing/r.h\"")}));
}

TEST(Layers, AFeatureIncludesAnotherOnlyThroughAListedLine)
{
    const QStringList violations = featureViolations(sourcePath(QString()), kFeatureIncludes);
    EXPECT_TRUE(violations.isEmpty()) << violations.join(u'\n').toStdString();
    // A listed line that is gone is taken off the list.
    for (const FeatureInclude &allowed : kFeatureIncludes) {
        QFile file(sourcePath(allowed.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << allowed.file.toStdString();
        bool present = false;
        QTextStream in(&file);
        while (!present && !in.atEnd()) {
            const QString line = in.readLine();
            const QString named = includedPath(line);
            present = !named.isEmpty() && resolvedIncludes(sourcePath(QString()), allowed.file, line, named).contains(allowed.included);
        }
        EXPECT_TRUE(present) << allowed.file.toStdString() << " no longer includes " << allowed.included.toStdString();
    }
}

TEST(Layers, AnUnlistedFeatureIncludeIsReportedInEverySpelling)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    write(root.filePath("app/features/home/h.cpp"),
          "#include \"app/features/home/own.h\"\n"
          "#include \"app/features/ranking/listed.h\"\n"
          "#  include \"app/features/auth/a.h\"\n"
          "#include <app/features/profile/p.h>\n"
          "  # include\t\"app/features/games/maths_challenge/m.h\"\n"
          "#include \"app/core/c.h\"\n");
    write(root.filePath("app/features/games/maths_challenge/m.cpp"), "#include \"app/features/games/maths_challenge/m.h\"\n");
    write(root.filePath("app/features/games/zuno/z.cpp"), "#include \"app/features/games/maths_challenge/m.h\"\n");
    const std::vector<FeatureInclude> allowed{{"app/features/home/h.cpp", "app/features/ranking/listed.h", "a test line"}};

    QStringList violations = featureViolations(root.path(), allowed);
    violations.sort();
    EXPECT_EQ(violations, (QStringList{QStringLiteral("app/features/games/zuno/z.cpp:1: #include \"app/features/games/maths_challenge/m.h\""),
                                       QStringLiteral("app/features/home/h.cpp:3: #  include \"app/features/auth/a.h\""),
                                       QStringLiteral("app/features/home/h.cpp:4: #include <app/features/profile/p.h>"),
                                       QStringLiteral("app/features/home/h.cpp:5: # include\t\"app/features/games/maths_challenge/m.h\"")}));
}

TEST(Layers, ARelativeIncludeIsReadAsTheFileItNames)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    write(root.filePath("app/features/home/presentation/screens/sibling.h"), "#pragma once\n");
    write(root.filePath("app/features/home/presentation/screens/h.cpp"),
          "#include \"../../../auth/presentation/providers/auth_providers.h\"\n"
          "#include \"../widgets/own.h\"\n"
          "#include \"../../../ranking/listed.h\"\n"
          "#include \"sibling.h\"\n"
          "#include \"./../../../../shell/s.h\"\n");
    write(root.filePath("app/core/c.cpp"), "#include \"../features/home/x.h\"\n#include \"../core/own.h\"\n");
    write(root.filePath("app/shared/widgets/w.cpp"), "#include \"../routing/r.h\"\n");
    const std::vector<FeatureInclude> allowed{{"app/features/home/presentation/screens/h.cpp", "app/features/ranking/listed.h", "a test line"}};

    EXPECT_EQ(featureViolations(root.path(), allowed),
              QStringList{QStringLiteral("app/features/home/presentation/screens/h.cpp:1: "
                                         "#include \"../../../auth/presentation/providers/auth_providers.h\"")});
    QStringList layers = layerViolations(root.path(), kRules);
    layers.sort();
    EXPECT_EQ(layers, (QStringList{QStringLiteral("app/core/c.cpp:1: #include \"../features/home/x.h\""),
                                   QStringLiteral("app/features/home/presentation/screens/h.cpp:5: #include \"./../../../../shell/s.h\""),
                                   QStringLiteral("app/shared/widgets/w.cpp:1: #include \"../routing/r.h\"")}));
}

TEST(Layers, AnIncludeThatClimbsIsReportedWhicheverIncludeFolderResolvesIt)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Four folders up from a screen is app/, where no app/shell lies: the compiler finds the file through the
    // build's generated include folder (build/dev/<target>_autogen/include) four folders below the root.
    write(root.filePath("app/shell/session/exit.h"), "#pragma once\n");
    write(root.filePath("app/features/lobby/presentation/screens/s.cpp"),
          "#include \"../../../../app/shell/session/exit.h\"\n"
          "#include \"../../../../../../app/features/ranking/r.h\"\n"
          "#include <../../../../app/shell/session/exit.h>\n"
          "#include \"../../../../app/core/c.h\"\n"
          "#include \"../../../../app/features/lobby/own.h\"\n");
    // A climbing path that exists beside its file is that file, as the compiler reads it first.
    write(root.filePath("app/features/lobby/app/shell/kept.h"), "#pragma once\n");
    write(root.filePath("app/features/lobby/presentation/s.cpp"), "#include \"../app/shell/kept.h\"\n");

    QStringList layers = layerViolations(root.path(), kRules);
    layers.sort();
    EXPECT_EQ(layers, (QStringList{QStringLiteral("app/features/lobby/presentation/screens/s.cpp:1: "
                                                  "#include \"../../../../app/shell/session/exit.h\""),
                                   QStringLiteral("app/features/lobby/presentation/screens/s.cpp:3: "
                                                  "#include <../../../../app/shell/session/exit.h>")}));
    EXPECT_EQ(featureViolations(root.path(), {}),
              QStringList{QStringLiteral("app/features/lobby/presentation/screens/s.cpp:2: "
                                         "#include \"../../../../../../app/features/ranking/r.h\"")});
}
