#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

// The rows of assets/README.md: one per shipped file.
struct AssetRow {
    QString path;     // below assets/, e.g. "images/arith.png"
    QString size;     // "320 × 224" for pictures, a length for sounds, "–" otherwise
    QString source;
    QString licence;
    QString made;

    // The picture size the row gives, or an invalid size.
    QSize pictureSize() const;
    // The files named in backticks in the licence column, below assets/.
    QStringList licenceFiles() const;
};

QString assetsDir();
QList<AssetRow> readAssetTable();

// Every still picture the screens load by path, as they write it (the avatars come from AssetImages::avatar).
const QStringList &screenPicturePaths();
