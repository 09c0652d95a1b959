// Every picture and animation opens through the resource system with the decoder of its kind.
#include "app/core/config/app_assets.h"
#include "app/core/config/asset_images.h"
#include "tests/assets/asset_table.h"

#include <QImageReader>
#include <QMovie>

#include <cmath>

#include <gtest/gtest.h>

namespace {

AssetRow rowFor(const QString &assetPath)
{
    // Table paths are relative to assets/, so the prefix is cut off. An unknown path gives an
    // empty row, which callers detect by its empty path.
    const QString below = assetPath.mid(QStringLiteral("assets/").size());
    for (const AssetRow &row : readAssetTable()) {
        if (row.path == below)
            return row;
    }
    return {};
}

QStringList stillPictures()
{
    // The 17 screen pictures plus avatars 1 to 12 make 29 paths.
    QStringList paths = screenPicturePaths();
    for (int n = 1; n <= 12; ++n)
        paths << AssetImages::avatar(n);
    return paths;
}

// Share of pixels whose colour differs clearly between two pictures of one size.
double differingShare(const QImage &a, const QImage &b)
{
    // A pixel counts as differing when its absolute red, green and blue differences add up to more
    // than 48; alpha is ignored. For example, (100, 100, 100) against (120, 120, 120) adds up to
    // 60 and counts.
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            differing += d > 48 ? 1 : 0;
        }
    // A share of 0.2 means one pixel in five differs.
    return double(differing) / (a.width() * a.height());
}

} // namespace

TEST(AssetPictures, TheImagePluginsAreInstalled)
{
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    // Qt lists formats in lower case and calls JPEG "jpeg", not "jpg".
    for (const char *format : {"png", "jpeg", "gif", "svg"})
        EXPECT_TRUE(formats.contains(format)) << "no Qt image plugin for " << format
                                              << " (libqt6gui6 brings GIF and JPEG, libqt6svg6 SVG)";
}

TEST(AssetPictures, EveryStillPictureDecodesAtItsListedSize)
{
    AppAssets::ensureLoaded();
    for (const QString &path : stillPictures()) {
        SCOPED_TRACE(path.toStdString());
        const AssetRow row = rowFor(path);
        ASSERT_FALSE(row.path.isEmpty()) << "no README row";
        QImageReader reader(AssetImages::resourcePath(path));
        // The format the reader detects must match the extension: .jpg must decode as jpeg, and
        // every other still picture as png.
        EXPECT_EQ(reader.format(), path.endsWith(QStringLiteral(".jpg")) ? QByteArray("jpeg") : QByteArray("png"));
        // reader.size() reads the size from the header. Both the header size and the decoded size
        // must equal the size in the table.
        EXPECT_EQ(reader.size(), row.pictureSize());
        const QImage image = reader.read();
        EXPECT_FALSE(image.isNull()) << qPrintable(reader.errorString());
        EXPECT_EQ(image.size(), row.pictureSize());
    }
}

// loops tells whether the GIF should repeat for ever or play once.
struct AnimationCase {
    QString path;
    bool loops;
};

class AssetAnimations : public ::testing::TestWithParam<AnimationCase> {};

TEST_P(AssetAnimations, EveryFrameDecodesAndTheLoopIsAsListed)
{
    const AnimationCase c = GetParam();
    AppAssets::ensureLoaded();
    QMovie movie(AssetImages::resourcePath(c.path));
    ASSERT_TRUE(movie.isValid()) << qPrintable(movie.lastErrorString());
    EXPECT_EQ(movie.format(), QByteArray("gif"));
    const int frames = movie.frameCount();
    // A single frame would be a still picture, not an animation.
    ASSERT_GT(frames, 1);
    ASSERT_TRUE(movie.jumpToFrame(0));
    int totalMs = 0;
    for (int i = 0; i < frames; ++i) {
        EXPECT_FALSE(movie.currentImage().isNull()) << "frame " << i;
        EXPECT_EQ(movie.currentImage().size(), rowFor(c.path).pictureSize()) << "frame " << i;
        EXPECT_TRUE(movie.currentImage().hasAlphaChannel()) << "frame " << i;
        // The delay is read before stepping, so the sum is the play time of one pass through all
        // the frames.
        totalMs += movie.nextFrameDelay();
        // The loop does not step past the last frame, because there is no next frame to jump to.
        if (i + 1 < frames) {
            ASSERT_TRUE(movie.jumpToNextFrame()) << "frame " << i + 1;
        }
    }
    if (c.loops) {
        // A loop count of -1 means the GIF repeats for ever, and 0 means it plays once.
        EXPECT_EQ(movie.loopCount(), -1);
    } else {
        // A burst: shown for 800 ms, so it plays once and is over by then.
        EXPECT_EQ(movie.loopCount(), 0);
        EXPECT_LE(totalMs, 800);
    }
}

INSTANTIATE_TEST_SUITE_P(Gifs, AssetAnimations,
                         ::testing::Values(AnimationCase{AssetImages::explosion, false},
                                           AnimationCase{AssetImages::fire, true}));

TEST(AssetPictures, AvatarsAreTwelveDifferentDiscsWithClearCorners)
{
    AppAssets::ensureLoaded();
    QList<QImage> avatars;
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        const QImage image = QImage(AssetImages::resourcePath(AssetImages::avatar(n))).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(image.isNull());
        ASSERT_EQ(image.width(), image.height());
        const int size = image.width();
        const double r = size / 2.0;
        // Transparent outside the circle (corners and just past the rim on the diagonals), opaque inside it.
        const double off = r + 2;
        for (const QPoint corner : {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
            EXPECT_EQ(qAlpha(image.pixel(corner)), 0);
        for (int k = 0; k < 4; ++k) {
            // The two low bits of k pick a diagonal: 0 is up-left, 1 up-right, 2 down-left and 3
            // down-right.
            const double sx = (k & 1) ? 1 : -1, sy = (k & 2) ? 1 : -1;
            const QPointF outside(r + sx * off / std::sqrt(2.0), r + sy * off / std::sqrt(2.0));
            EXPECT_EQ(qAlpha(image.pixel(outside.toPoint())), 0);
            const QPointF inside(r + sx * (r - 3) / std::sqrt(2.0), r + sy * (r - 3) / std::sqrt(2.0));
            EXPECT_EQ(qAlpha(image.pixel(inside.toPoint())), 255);
        }
        // Points 2 px in from the middle of each edge must be opaque, so the disc fills the square
        // almost to its border.
        for (const QPoint rim : {QPoint(size / 2, 2), QPoint(size / 2, size - 3), QPoint(2, size / 2), QPoint(size - 3, size / 2)})
            EXPECT_EQ(qAlpha(image.pixel(rim)), 255);
        avatars << image;
    }
    // Every pair of the 12 avatars is compared, which makes 66 pairs.
    for (int a = 0; a < avatars.size(); ++a)
        for (int b = a + 1; b < avatars.size(); ++b)
            EXPECT_GT(differingShare(avatars[a], avatars[b]), 0.2) << "avatar " << a + 1 << " and " << b + 1 << " look alike";
}
