#include "app/core/config/asset_images.h"

#include "app/core/config/app_assets.h"
#include "app/core/utils/app_logger.h"

#include <QImageReader>
#include <QMovie>
#include <QMutex>
#include <QPixmapCache>
#include <QSet>

namespace {

QMutex g_warnedMutex;
QSet<QString> g_warned;
// The asset paths put into the cache (the cache itself cannot list its keys). Pictures are decoded on the
// GUI thread only.
QSet<QString> g_cached;

// One warning per asset, however often a screen asks for it.
void warnOnce(const QString &assetPath, const QString &reason)
{
    {
        QMutexLocker lock(&g_warnedMutex);
        if (g_warned.contains(assetPath))
            return;
        g_warned.insert(assetPath);
    }
    AppLogger::w(QStringLiteral("AssetImages: cannot show %1: %2").arg(assetPath, reason));
}

QString cacheKey(const QString &resource) { return QStringLiteral("asset:") + resource; }

// Qt's default cache (10 MB) cannot hold the full-screen backgrounds together (a 1920 x 1080 picture alone
// is 8 MB decoded), so each screen would decode them again and again.
void ensureCacheRoom()
{
    constexpr int kAssetCacheKb = 64 * 1024;
    if (QPixmapCache::cacheLimit() < kAssetCacheKb)
        QPixmapCache::setCacheLimit(kAssetCacheKb);
}

} // namespace

QString AssetImages::avatar(int number) { return QStringLiteral("assets/avatars/avatar_%1.png").arg(number); }

QString AssetImages::resourcePath(const QString &assetPath) { return AppAssets::resourcePath(assetPath); }

QPixmap AssetImages::pixmap(const QString &assetPath)
{
    AppAssets::ensureLoaded();
    ensureCacheRoom();
    const QString resource = resourcePath(assetPath);
    QPixmap cached;
    if (QPixmapCache::find(cacheKey(resource), &cached))
        return cached;
    const QPixmap decoded = decode(assetPath);
    if (!decoded.isNull() && QPixmapCache::insert(cacheKey(resource), decoded))
        g_cached.insert(assetPath);
    return decoded;
}

QPixmap AssetImages::decode(const QString &assetPath)
{
    AppAssets::ensureLoaded();
    QImageReader reader(resourcePath(assetPath));
    QImage image = reader.read();
    if (image.isNull()) {
        warnOnce(assetPath, reader.errorString());
        return {};
    }
    // Converted in place: a full-screen picture is not held twice while it becomes a pixmap.
    return QPixmap::fromImage(std::move(image));
}

QSet<QString> AssetImages::cachedAssets()
{
    // The cache may have evicted some on its own.
    QSet<QString> held;
    QPixmap found;
    for (const QString &assetPath : std::as_const(g_cached))
        if (QPixmapCache::find(cacheKey(resourcePath(assetPath)), &found))
            held.insert(assetPath);
    g_cached = held;
    return held;
}

void AssetImages::release(const QString &assetPath)
{
    QPixmapCache::remove(cacheKey(resourcePath(assetPath)));
    g_cached.remove(assetPath);
}

bool AssetImages::precache(const QString &assetPath) { return !pixmap(assetPath).isNull(); }

QMovie *AssetImages::movie(const QString &assetPath, const QSize &box, QObject *parent)
{
    AppAssets::ensureLoaded();
    auto *movie = new QMovie(resourcePath(assetPath), QByteArray(), parent);
    if (!movie->isValid()) {
        warnOnce(assetPath, movie->lastErrorString());
        return movie;
    }
    if (box.isValid() && !box.isEmpty())
        movie->setScaledSize(box);
    return movie;
}

void AssetImages::resetWarningsForTests()
{
    QMutexLocker lock(&g_warnedMutex);
    g_warned.clear();
}
