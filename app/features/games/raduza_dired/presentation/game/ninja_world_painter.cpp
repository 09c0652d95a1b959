#include "app/features/games/raduza_dired/presentation/game/ninja_world_painter.h"

#include "app/core/theme/app_fonts.h"
#include "app/features/games/raduza_dired/presentation/game/number_ninja_game.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QtMath>

#include <cmath>
#include <utility>

namespace {

constexpr double kBlockRadius = 12;
constexpr double kGlossRadius = 8;
constexpr double kUnderside = 5;
constexpr double kGlossOpacity = 0.15;
constexpr double kStarFont = 32;

// Device pixels per design unit under the painter's current transform, on the picture it paints (whose pixel
// ratio came with it).
double pixelsPerUnit(const QPainter &p)
{
    return std::max(0.25, std::hypot(p.transform().m11(), p.transform().m12())) * p.device()->devicePixelRatioF();
}

// The block's body (underside, face and gloss) painted as vector shapes, in design units from (0, 0).
void paintBlockBody(QPainter &p, const FallingBlock &block)
{
    const double w = block.size.width();
    const double h = block.size.height();
    p.setPen(Qt::NoPen);
    p.setBrush(block.depthColor);
    p.drawRoundedRect(QRectF(0, kUnderside, w, h), kBlockRadius, kBlockRadius);
    p.setBrush(block.blockColor);
    p.drawRoundedRect(QRectF(0, 0, w, h), kBlockRadius, kBlockRadius);
    QColor gloss(Qt::white);
    gloss.setAlphaF(static_cast<float>(kGlossOpacity));
    p.setBrush(gloss);
    p.drawRoundedRect(QRectF(QPointF(4, 4), QPointF(w - 4, h / 2.2 + 4)), kGlossRadius, kGlossRadius);
}

// Bodies differ only by colour, size and the resolution they are drawn at, so each is painted once into a
// picture and then copied: filling three anti-aliased rounded paths per block every frame costs far more.
// The pictures are images, not pixmaps: the game view paints the world on a thread of Qt's pool, where a
// pixmap is not safe on every platform.
const QImage &cachedBlockBody(const FallingBlock &block, double resolution)
{
    using Key = std::pair<quint64, quint64>;
    static QHash<Key, QImage> cache;
    const auto tenths = [](double v) { return static_cast<quint64>(std::clamp(qRound(v * 10), 0, 0xFFFFF)); };
    const Key key{(quint64(block.blockColor.rgba()) << 32) | block.depthColor.rgba(),
                  (tenths(block.size.width()) << 40) | (tenths(block.size.height()) << 20) | tenths(resolution * 10)};
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return *found;
    // Few colours and sizes exist at once; a window resized many times starts the cache over.
    if (cache.size() >= 64)
        cache.clear();
    const QSizeF units(block.size.width(), block.size.height() + kUnderside);
    QImage body(qCeil(units.width() * resolution), qCeil(units.height() * resolution),
                QImage::Format_ARGB32_Premultiplied);
    body.fill(Qt::transparent);
    {
        QPainter p(&body);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(resolution, resolution);
        paintBlockBody(p, block);
    }
    body.setDevicePixelRatio(resolution);
    return *cache.insert(key, body);
}

// The view pixels that a picture drawn over `units` (design units under the painter's transform) may touch:
// its box grown by a pixel on every side, where smooth sampling and antialiasing reach.
QRect touchedPixels(const QPainter &p, const QRectF &units)
{
    return p.transform().mapRect(units).toAlignedRect().adjusted(-1, -1, 1, 1);
}

// Paints `block` and returns the view pixels it painted on.
QRect paintBlock(QPainter &p, const FallingBlock &block)
{
    const double w = block.size.width();
    const double h = block.size.height();
    // Pixels per design unit where the block lands, before its own burst scale.
    const double resolution = pixelsPerUnit(p);
    p.save();
    // The burst grows around the block's centre.
    p.translate(block.centre());
    p.scale(block.scale, block.scale);
    p.translate(-w / 2, -h / 2);
    p.setOpacity(std::clamp(block.opacity, 0.0, 1.0));
    const QImage &body = cachedBlockBody(block, resolution);
    const QRectF bodyUnits(0, 0, w, h + kUnderside);
    p.drawImage(bodyUnits, body, QRectF(body.rect()));
    QRect touched = touchedPixels(p, bodyUnits);
    if (!block.label.isNull()) {
        // A label of the block's width (its last pixel rounded up) fills the block exactly; a wider one
        // stands out evenly on both sides.
        const double ratio = block.label.devicePixelRatio();
        const double units = block.label.width() / ratio;
        const double labelWidth = units >= w + 1 / ratio ? units : w;
        // Only the rows with ink: the rows above and below are transparent, and smoothly scaling them changed
        // no pixel but cost about a third of the label's time.
        const QRect rows = block.labelRows.isNull() ? block.label.rect() : block.labelRows;
        const double unitsPerRow = h / block.label.height();
        const QRectF labelUnits((w - labelWidth) / 2, rows.y() * unitsPerRow, labelWidth, rows.height() * unitsPerRow);
        p.drawImage(labelUnits, block.label, QRectF(rows));
        touched |= touchedPixels(p, labelUnits);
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
    p.drawImage(units, glyph, QRectF(glyph.rect()));
    const QRect touched = touchedPixels(p, units);
    p.restore();
    return touched;
}

} // namespace

QRegion paintNinjaWorld(QPainter &painter, const NumberNinjaGame &game)
{
    QRegion painted;
    painter.save();
    painter.translate(game.shakeOffset());
    for (const auto &block : game.blocks())
        painted |= paintBlock(painter, *block);
    if (!game.stars().empty()) {
        const QImage &glyph = cachedStarGlyph(pixelsPerUnit(painter));
        for (const auto &star : game.stars())
            painted |= paintStar(painter, star, glyph);
    }
    painter.restore();
    return painted;
}
