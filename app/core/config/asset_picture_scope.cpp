/*
 * Records the cached asset set when built; when destroyed, releases each asset the cache then
 * holds that the record lacks.
 */
#include "app/core/config/asset_picture_scope.h"

#include "app/core/config/asset_images.h"

AssetPictureScope::AssetPictureScope() : m_before(AssetImages::cachedAssets()) {}

AssetPictureScope::~AssetPictureScope()
{
    for (const QString &assetPath : AssetImages::cachedAssets())
        if (!m_before.contains(assetPath))
            AssetImages::release(assetPath);
}
