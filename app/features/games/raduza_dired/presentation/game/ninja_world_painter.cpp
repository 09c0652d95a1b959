#include "app/features/games/raduza_dired/presentation/game/ninja_world_painter.h"

#include "app/core/theme/app_fonts.h"
#include "app/features/games/raduza_dired/presentation/game/block_pictures.h"
#include "app/features/games/raduza_dired/presentation/game/number_ninja_game.h"
#include "app/shared/widgets/painting/picture_job.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QtMath>

#include <cmath>

namespace {

constexpr double kStarFont = 32;

// Device pixels per design unit under the painter's current transform, on the picture it paints (whose pixel
// ratio came with it).
double pixelsPerUnit(const QPainter &p)
{
    return std::max(0.25, std::hypot(p.transform().m11(), p.transform().m12())) * p.device()->devicePixelRatioF();
}

// The view pixels that a picture drawn over `units` (design units under the painter's transform) may touch:
// its box grown by a pixel on every side, where smooth sampling and antialiasing reach.
QRect touchedPixels(const QPainter &p, const QRectF &units)
{
    return p.transform().mapRect(units).toAlignedRect().adjusted(-1, -1, 1, 1);
}

// A turned picture, antialiased, is several spans a row: it is drawn in bands this tall to stay on the window's
// thread (see drawImageInBands).
constexpr int kTurnedBandRows = 12;

// Paints `block` and returns the view pixels it painted on.
QRect paintBlock(QPainter &p, const FallingBlock &block, BlockPictures &pictures)
{
    const double w = block.size.width();
    const double h = block.size.height();
    // Pixels per design unit where the block lands, before its own burst scale.
    const BlockPictures::Picture &picture = pictures.picture(block, pixelsPerUnit(p));
    p.save();
    // The burst grows around the block's centre.
    p.translate(block.centre());
    p.scale(block.scale, block.scale);
    p.translate(-w / 2, -h / 2);
    p.setOpacity(std::clamp(block.opacity, 0.0, 1.0));
    QRect touched;
    if (block.scale == 1 && p.transform().type() <= QTransform::TxScale) {
        // A falling block is copied onto whole device pixels, one picture pixel to one: smoothly resampling it
        // at its exact place each frame costs many times more, for a shift of under half a pixel.
        const double ratio = p.device()->devicePixelRatioF();
        const QPoint at = (p.transform().map(picture.units.topLeft()) * ratio).toPoint();
        p.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
        drawImageInBands(p, QRectF(at, QSizeF(picture.image.size()) / picture.image.devicePixelRatio()),
                         picture.image, QRectF(picture.image.rect()));
        touched = touchedPixels(p, QRectF(at, picture.image.size()));
    } else {
        p.drawImage(picture.units, picture.image, QRectF(picture.image.rect()));
        touched = touchedPixels(p, picture.units);
    }
    p.restore();
    return touched;
}

// The star glyph drawn once per resolution: a colour emoji is a compressed bitmap that the text engine
// decodes again for every new rotation, which made each flying star cost more than all the blocks.
const QImage &cachedStarGlyph(double resolution)
{
    static QHash<int, QImage> cache;
    const int key = qRound(resolution * 100);
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return *found;
    if (cache.size() >= 8)
        cache.clear();
    const int side = qCeil(NinjaStar::kSize * resolution);
    QImage glyph(side, side, QImage::Format_ARGB32_Premultiplied);
    glyph.fill(Qt::transparent);
    {
        QPainter p(&glyph);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(resolution, resolution);
        p.setFont(AppFonts::font(QStringLiteral("lexend"), kStarFont, 400));
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, NinjaStar::kSize, NinjaStar::kSize), Qt::AlignCenter, QStringLiteral("\u2B50"));
    }
    glyph.setDevicePixelRatio(resolution);
    return *cache.insert(key, glyph);
}

// Paints `star` and returns the view pixels it painted on.
QRect paintStar(QPainter &p, const NinjaStar &star, const QImage &glyph)
{
    p.save();
    p.translate(star.position());
    p.rotate(star.angle() * 180.0 / M_PI);
    const double half = NinjaStar::kSize / 2;
    const QRectF units(-half, -half, NinjaStar::kSize, NinjaStar::kSize);
    const QRect touched = touchedPixels(p, units);
    // Clipped to whole device rows a band at a time: the same pixels as drawn at once.
    const QTransform turned = p.worldTransform();
    const double band = kTurnedBandRows / p.device()->devicePixelRatioF();
    for (double y = touched.top(); y <= touched.bottom(); y += band) {
        p.setWorldTransform(QTransform());
        p.setClipRect(QRectF(touched.left(), y, touched.width(), band));
        p.setWorldTransform(turned);
        p.drawImage(units, glyph, QRectF(glyph.rect()));
    }
    p.restore();
    return touched;
}

} // namespace

QList<QRect> paintNinjaWorld(QPainter &painter, const NumberNinjaGame &game)
{
    QList<QRect> painted;
    painter.save();
    painter.translate(game.shakeOffset());
    static BlockPictures blockPictures; // worlds are painted on the window's thread only
    for (const auto &block : game.blocks())
        painted << paintBlock(painter, *block, blockPictures);
    blockPictures.endFrame();
    if (!game.stars().empty()) {
        const QImage &glyph = cachedStarGlyph(pixelsPerUnit(painter));
        for (const auto &star : game.stars())
            painted << paintStar(painter, star, glyph);
    }
    painter.restore();
    return painted;
}
