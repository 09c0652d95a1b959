/*
 * Reads the asset table of assets/README.md into AssetRow values and parses two of its columns
 * when asked. readAssetTable keeps the lines that start with "| `", splits each on "|", and takes
 * the path without its backticks plus the next four cells. pictureSize and licenceFiles then read
 * the size and licence text of one row. screenPicturePaths is a fixed list that the picture tests
 * and the sheet compare with the table.
 */
#include "tests/assets/asset_table.h"
#include "tests/support/build_paths.h"

#include <QFile>
#include <QRegularExpression>

QString assetsDir() { return sourcePath(QStringLiteral("assets")); }

QSize AssetRow::pictureSize() const
{
    // The cell must be exactly two numbers around " × " (the multiplication sign, spaced). So
    // "320x224", a sound's length or "–" all give an invalid QSize.
    static const QRegularExpression pattern(QStringLiteral("^(\\d+) × (\\d+)$"));
    const auto match = pattern.match(size);
    if (!match.hasMatch())
        return {};
    return QSize(match.captured(1).toInt(), match.captured(2).toInt());
}

QStringList AssetRow::licenceFiles() const
{
    // Each backtick-quoted span is one file name. A licence cell with no backticks gives an empty
    // list.
    static const QRegularExpression quoted(QStringLiteral("`([^`]+)`"));
    QStringList files;
    for (auto it = quoted.globalMatch(licence); it.hasNext();)
        files << it.next().captured(1);
    return files;
}

QList<AssetRow> readAssetTable()
{
    QFile file(assetsDir() + QStringLiteral("/README.md"));
    // An unreadable README gives no rows, which the row-count test catches with its non-empty
    // assertion.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<AssetRow> rows;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // Data rows start with the path in backticks; the header and the rule do not.
        if (!line.startsWith(QStringLiteral("| `")))
            continue;
        // "| `a` | b | c | d | e |" splits into seven pieces, the first and last empty, so a row
        // with fewer pieces lacks a column and is skipped.
        QStringList cells = line.split(QLatin1Char('|'));
        if (cells.size() < 7)
            continue;
        for (QString &cell : cells)
            cell = cell.trimmed();
        QString path = cells[1];
        path.remove(QLatin1Char('`'));
        rows.append(AssetRow{path, cells[2], cells[3], cells[4], cells[5]});
    }
    return rows;
}

const QStringList &screenPicturePaths()
{
    static const QStringList paths{
        QStringLiteral("assets/images/code_logo_cropped.png"), QStringLiteral("assets/images/podium_bg.png"),
        QStringLiteral("assets/images/confetti.png"),          QStringLiteral("assets/icons/google.png"),
        QStringLiteral("assets/images/arith.png"),             QStringLiteral("assets/images/maths.png"),
        QStringLiteral("assets/images/puzzle.png"),            QStringLiteral("assets/images/quiz.png"),
        QStringLiteral("assets/images/ninja_number_bg.png"),   QStringLiteral("assets/icons/solo.png"),
        QStringLiteral("assets/icons/race.png"),               QStringLiteral("assets/icons/xp.png"),
        QStringLiteral("assets/icons/whatsapp.png"),           QStringLiteral("assets/images/no_internet.png"),
        QStringLiteral("assets/images/no_gobal_players.png"),  QStringLiteral("assets/images/wave_kid.png"),
        QStringLiteral("assets/images/onboard.jpg"),
    };
    return paths;
}
