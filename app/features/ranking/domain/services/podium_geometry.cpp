/*
 * Computes the podium's faces from nothing but a box size: each block's front is a plain rectangle
 * standing on the floor line, and its top and optional side are found by pulling corners a fixed
 * fraction towards one vanishing point high above that line. The floor shadow is an ellipse just
 * under the floor line. Nothing is kept between calls, so a resize only needs the functions run
 * again.
 */
#include "app/features/ranking/domain/services/podium_geometry.h"

#include <algorithm>
#include <cmath>

namespace PodiumGeometry {

QPointF vanishingPoint(QSizeF box)
{
    // For a box 200 high the floor line is at 170 and the point sits 300 above it, at y = −130,
    // outside the box, so the receding faces narrow only a little.
    const double yb = floorLine * box.height();
    return {box.width() / 2, yb - vanishRise * box.height()};
}

QPointF recede(QPointF point, QPointF vanishing) { return point + depth * (vanishing - point); }

QRectF shadowEllipse(QSizeF box)
{
    const double w = shadowWidth * box.width();
    const QPointF centre(box.width() / 2, floorLine * box.height() + shadowDrop);
    return {centre.x() - w / 2, centre.y() - shadowHeight / 2, w, shadowHeight};
}

namespace {

Block block(QSizeF box, int place, double left, double height)
{
    const QPointF v = vanishingPoint(box);
    const double yb = floorLine * box.height();
    const double x0 = left * box.width();
    const double w = blockWidth * box.width();
    const double h = height * box.height();
    const double x1 = x0 + w;
    const double y0 = yb - h;
    // y1 comes back to the floor line, so every block's bottom edge rests on it whatever its
    // height.
    const double y1 = y0 + h;
    Block b;
    b.place = place;
    b.front = QRectF(QPointF(x0, y0), QPointF(x1, y1));
    b.top = QPolygonF({QPointF(x0, y0), QPointF(x1, y0), recede(QPointF(x1, y0), v), recede(QPointF(x0, y0), v)});
    const double centre = x0 + w / 2;
    // A side face shows only for a block whose centre is more than 1 px off the middle. In a
    // 400-wide box the block at 0.05 has x0 20 and centre 80, left of 200, so its right edge x1 =
    // 140 recedes. The block at 0.35 is centred at 200 and gets none.
    if (std::abs(centre - box.width() / 2) > 1) {
        const double x = centre < box.width() / 2 ? x1 : x0;
        b.side = QPolygonF({QPointF(x, y0), QPointF(x, y1), recede(QPointF(x, y1), v), recede(QPointF(x, y0), v)});
    }
    b.numberSize = 0.35 * h;
    // Five lines split the front into six equal bands.
    for (int i = 1; i <= 5; ++i)
        b.textureLines << y0 + h * i / 6.0;
    return b;
}

} // namespace

QList<Block> blocks(QSizeF box)
{
    // Heights 0.5, 0.4 and 0.65 of the box put the tallest block in the middle, with 0.05 left at
    // either edge.
    return {block(box, 2, 0.05, 0.5), block(box, 3, 0.65, 0.4), block(box, 1, 0.35, 0.65)};
}

QColor shade(const QColor &color, double delta)
{
    const QColor hsl = color.toHsl();
    const double lightness = std::clamp(hsl.lightnessF() + delta, 0.0, 1.0);
    QColor out = QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), lightness, hsl.alphaF());
    // The result is handed back in the input colour's own spec, not in HSL.
    return out.convertTo(color.spec());
}

} // namespace PodiumGeometry
