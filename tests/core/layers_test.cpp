// The floors of app/: a folder never includes a floor above it, so a lower floor can be read, built and tested
// without knowing what is built on it.

#include "tests/support/build_paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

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

// "file:line: include" for every include line under `root` that a rule forbids.
QStringList layerViolations(const QString &root, const std::vector<LayerRule> &rules)
{
    QStringList found;
    for (const LayerRule &rule : rules) {
        QDirIterator it(root + u'/' + rule.folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                found << path + QStringLiteral(": unreadable");
                continue;
            }
            QTextStream in(&file);
            for (int line = 1; !in.atEnd(); ++line) {
                const QString text = in.readLine().trimmed();
                if (!text.startsWith(QStringLiteral("#include \"")))
                    continue;
                const QString included = text.mid(10);
                for (const QString &prefix : rule.forbiddenPrefixes)
                    if (included.startsWith(prefix))
                        found << QStringLiteral("%1:%2: %3").arg(QDir(root).relativeFilePath(path)).arg(line).arg(text);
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
    write(root.filePath("app/core/a.h"), "#pragma once\n#include \"app/core/b.h\"\n#include \"app/shell/c.h\"\n");
    write(root.filePath("app/shared/widgets/w.cpp"), "#include \"app/shared/routing/r.h\"\n");
    write(root.filePath("app/shared/routing/r.cpp"), "#include \"app/shared/widgets/w.h\"\n");
    write(root.filePath("app/features/f.cpp"), "#include \"app/shared/widgets/w.h\"\n#include \"app/core/a.h\"\n");

    QStringList violations = layerViolations(root.path(), kRules);
    violations.sort();
    EXPECT_EQ(violations, (QStringList{QStringLiteral("app/core/a.h:3: #include \"app/shell/c.h\""),
                                       QStringLiteral("app/shared/widgets/w.cpp:1: #include \"app/shared/routing/r.h\"")}));
}
