#pragma once

#include <QSet>
#include <QString>

// Held by a page whose pictures no other page needs (a live match and its lobby): when it goes, the pictures
// first decoded into the shared picture cache while it lived are dropped from the cache, so they go with the
// page instead of staying held for the rest of the run. Pictures already cached when it began stay.
class AssetPictureScope {
public:
    AssetPictureScope();
    ~AssetPictureScope();
    AssetPictureScope(const AssetPictureScope &) = delete;
    AssetPictureScope &operator=(const AssetPictureScope &) = delete;

private:
    const QSet<QString> m_before;
};
