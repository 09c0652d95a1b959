// The asset table of assets/README.md against the files: every file has its row, every row its file and
// its licence file, and the whole stays small enough to compile in.
#include "tests/assets/asset_table.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// README and licence files are documentation, not assets (the resource glob leaves them out too).
bool isDocumentation(const QString &name)
{
    // The same pattern as the resource glob of CMakeLists.txt.
    static const QRegularExpression pattern(QStringLiteral("(LICENSE|LICENCE|README|OFL)[^/]*$"));
    return pattern.match(name).hasMatch();
}

QStringList shippedFiles()
{
    QStringList files;
    const QDir root(assetsDir());
    for (QDirIterator it(assetsDir(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QFileInfo info(it.next());
        if (!isDocumentation(info.fileName()))
            files << root.relativeFilePath(info.filePath());
    }
    files.sort();
    return files;
}

} // namespace

TEST(AssetTable, EveryShippedFileHasExactlyOneRow)
{
    const QList<AssetRow> rows = readAssetTable();
    ASSERT_FALSE(rows.isEmpty()) << "assets/README.md has no asset rows";
    QMap<QString, int> count;
    for (const AssetRow &row : rows)
        ++count[row.path];
    for (const QString &file : shippedFiles())
        EXPECT_EQ(count.value(file), 1) << qPrintable(file) << " needs exactly one row in assets/README.md";
}

TEST(AssetTable, EveryRowNamesAnExistingFileWithItsLicence)
{
    for (const AssetRow &row : readAssetTable()) {
        EXPECT_TRUE(QFileInfo::exists(assetsDir() + QLatin1Char('/') + row.path)) << qPrintable(row.path);
        EXPECT_FALSE(row.source.isEmpty() || row.licence.isEmpty() || row.made.isEmpty()) << qPrintable(row.path);
        // Either our own work or a licence file committed beside it.
        const QStringList licences = row.licenceFiles();
        EXPECT_TRUE(!licences.isEmpty() || row.licence.contains(QStringLiteral("as the application")))
            << qPrintable(row.path) << " names no licence file";
        for (const QString &licence : licences)
            EXPECT_TRUE(QFileInfo::exists(assetsDir() + QLatin1Char('/') + licence))
                << qPrintable(row.path) << ": missing licence file " << qPrintable(licence);
    }
}

TEST(AssetTable, PicturesAndAnimationsGiveTheirSize)
{
    static const QRegularExpression picture(QStringLiteral("\\.(png|jpg|gif)$"));
    for (const AssetRow &row : readAssetTable()) {
        if (picture.match(row.path).hasMatch()) {
            EXPECT_TRUE(row.pictureSize().isValid()) << qPrintable(row.path) << " has no \"W × H\" size";
        }
    }
}

TEST(AssetTable, AllAssetsStayUnderFifteenMegabytes)
{
    qint64 total = 0;
    for (QDirIterator it(assetsDir(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        total += QFileInfo(it.next()).size();
    EXPECT_LT(total, 15 * 1024 * 1024);
}
