// AssetImages: asset paths to resources, the picture cache, and missing assets.
#include "app/core/config/app_assets.h"
#include "app/core/config/asset_images.h"
#include "app/core/config/asset_picture_scope.h"
#include "tests/support/log_capture.h"

#include <QMovie>
#include <QPixmapCache>

#include <gtest/gtest.h>

namespace {
// The cached asset paths, sorted and joined: readable when a check fails.
std::string cachedNames()
{
    // cachedAssets gives a set with no order, and sorting makes the joined string stable enough to
    // compare with a literal.
    const QSet<QString> cached = AssetImages::cachedAssets();
    QStringList names(cached.begin(), cached.end());
    names.sort();
    return names.join(QStringLiteral(", ")).toStdString();
}

// Only warnings whose message contains the given text are counted, so warnings logged about other
// assets do not disturb the count.
int warningsAbout(const QString &text)
{
    int n = 0;
    for (const LogEntry &entry : LogCapture::entries(LogLevel::warning))
        n += entry.message.contains(text) ? 1 : 0;
    return n;
}
} // namespace

// A relative path, a rooted path, a resource path and a qrc URL all map to the same ":/assets/..."
// path, so callers may pass whichever form they hold.
TEST(AssetImages, ResourcePathOfAnAssetPath)
{
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"assets/images/arith.png", ":/assets/images/arith.png"},
        {"/assets/images/arith.png", ":/assets/images/arith.png"},
        {":/assets/images/arith.png", ":/assets/images/arith.png"},
        {"qrc:/assets/sounds/boom.mp3", ":/assets/sounds/boom.mp3"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AssetImages::resourcePath(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
    EXPECT_EQ(AppAssets::resourceUrl(QStringLiteral("assets/sounds/boom.mp3")),
              QUrl(QStringLiteral("qrc:/assets/sounds/boom.mp3")));
    // The avatar number goes into the name without padding: 12 gives "avatar_12.png".
    EXPECT_EQ(AssetImages::avatar(12), QStringLiteral("assets/avatars/avatar_12.png"));
}

TEST(AssetImages, AMissingPictureIsEmptyWithOneWarning)
{
    // Reset first, so that a warning already given for this path elsewhere cannot hide this one. A
    // count of 1 after two pixmap calls and a precache means the path is warned about once.
    AssetImages::resetWarningsForTests();
    const QString path = QStringLiteral("assets/images/not_there.png");
    EXPECT_TRUE(AssetImages::pixmap(path).isNull());
    EXPECT_TRUE(AssetImages::pixmap(path).isNull());
    EXPECT_FALSE(AssetImages::precache(path));
    EXPECT_EQ(warningsAbout(path), 1) << qPrintable(LogCapture::dump());
}

TEST(AssetImages, AnUndecodableAssetIsEmptyWithOneWarning)
{
    AssetImages::resetWarningsForTests();
    // A font is an asset but no picture.
    const QString path = QStringLiteral("assets/fonts/nunito/Nunito_400Regular.ttf");
    // Asking twice still gives one warning: a failed decode is reported once, like a missing file.
    EXPECT_TRUE(AssetImages::pixmap(path).isNull());
    EXPECT_TRUE(AssetImages::pixmap(path).isNull());
    EXPECT_EQ(warningsAbout(path), 1);
}

TEST(AssetImages, ACachedPictureIsDecodedOnce)
{
    // Clearing first makes precache decode the file rather than find an entry left by another
    // test.
    QPixmapCache::clear();
    ASSERT_TRUE(AssetImages::precache(AssetImages::xp));
    const QPixmap first = AssetImages::pixmap(AssetImages::xp);
    const QPixmap second = AssetImages::pixmap(AssetImages::xp);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), QSize(168, 168));
    // The same shared pixmap data: the second request was served from the cache.
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
    QPixmapCache::clear();
    // Once the cache is cleared, the next request decodes again and yields a pixmap with a new
    // cache key.
    EXPECT_NE(AssetImages::pixmap(AssetImages::xp).cacheKey(), first.cacheKey());
}

TEST(AssetImages, TheFullScreenBackgroundsStayCachedTogether)
{
    QPixmapCache::clear();
    // The three full-screen pictures are requested in turn, and each must still be cached
    // afterwards: matching keys mean that caching one did not evict another.
    const qint64 background = AssetImages::pixmap(AssetImages::ninjaNumberBackground).cacheKey();
    const qint64 podium = AssetImages::pixmap(AssetImages::podiumBackground).cacheKey();
    const qint64 onboard = AssetImages::pixmap(AssetImages::onboard).cacheKey();
    EXPECT_EQ(AssetImages::pixmap(AssetImages::ninjaNumberBackground).cacheKey(), background);
    EXPECT_EQ(AssetImages::pixmap(AssetImages::podiumBackground).cacheKey(), podium);
    EXPECT_EQ(AssetImages::pixmap(AssetImages::onboard).cacheKey(), onboard);
}

// A page's scope drops from the cache what was first decoded while it lived, keeps what was there before
// (even when asked for again inside it), and leaves a copy someone still shows intact.
TEST(AssetImages, AScopeReleasesOnlyThePicturesItBroughtIn)
{
    QPixmapCache::clear();
    // xp is cached before the scope exists, so the scope must keep it. The background and avatar 3
    // enter while the scope lives, so they are dropped when it ends.
    ASSERT_TRUE(AssetImages::precache(AssetImages::xp));
    QPixmap shown;
    {
        const AssetPictureScope page;
        EXPECT_FALSE(AssetImages::pixmap(AssetImages::xp).isNull());
        shown = AssetImages::pixmap(AssetImages::ninjaNumberBackground);
        ASSERT_TRUE(AssetImages::precache(AssetImages::avatar(3)));
        EXPECT_EQ(cachedNames(), "assets/avatars/avatar_3.png, assets/icons/xp.png, assets/images/ninja_number_bg.png");
    }
    // Once the scope's destructor has run, only the entry cached before it remains.
    EXPECT_EQ(cachedNames(), "assets/icons/xp.png");
    // The copy held in shown keeps its 1920 × 1080 picture even though its cache entry was
    // dropped.
    EXPECT_EQ(shown.size(), QSize(1920, 1080));
    // Asked for again, it is decoded anew.
    EXPECT_NE(AssetImages::pixmap(AssetImages::ninjaNumberBackground).cacheKey(), shown.cacheKey());
}

TEST(AssetImages, AnAnimationIsScaledToItsBox)
{
    // The movie is parented to owner, so it is destroyed with owner at the end of the test.
    QObject owner;
    QMovie *movie = AssetImages::movie(AssetImages::explosion, QSize(120, 120), &owner);
    ASSERT_TRUE(movie->isValid());
    EXPECT_EQ(movie->parent(), &owner);
    ASSERT_TRUE(movie->jumpToFrame(0));
    // The frame comes out at the requested box size, 120 × 120, rather than at the file's own
    // size.
    EXPECT_EQ(movie->currentImage().size(), QSize(120, 120));
}

TEST(AssetImages, AMissingAnimationIsAnInvalidMovieWithOneWarning)
{
    AssetImages::resetWarningsForTests();
    QObject owner;
    const QString path = QStringLiteral("assets/animated_gifs/not_there.gif");
    QMovie *movie = AssetImages::movie(path, QSize(120, 120), &owner);
    // A missing file still gives a movie object, so callers can start it without a null check.
    ASSERT_NE(movie, nullptr);
    EXPECT_FALSE(movie->isValid());
    movie->start(); // harmless
    // A second request with an empty size adds no warning, so the count stays at 1.
    AssetImages::movie(path, QSize(), &owner);
    EXPECT_EQ(warningsAbout(path), 1);
}
