#include "app/shared/widgets/clippers/smooth_rect.h"

#include <algorithm>

namespace {
// Share of the reach that a quarter circle's cubic handles leave between handle and corner.
constexpr double circleGap = 1 - 0.5522847498;
}

QPainterPath SmoothRect::path(const QRectF &r, const CornerRadii &radii, double smoothing)
{
    const double s = std::clamp(smoothing, 0.0, 1.0);
    const double limit = std::min(r.width(), r.height()) / 2;
    // Reach of a corner along each edge, and the distance of its handles from the corner point:
    // with s = 0 a quarter circle; larger s starts the curve earlier and pulls the handles in.
    auto reach = [&](double radius) { return std::clamp(radius * (1 + s), 0.0, limit); };
    auto gap = [&](double len) { return len * circleGap * (1 - 0.5 * s); };
    const double tl = reach(radii.topLeft), tr = reach(radii.topRight);
    const double br = reach(radii.bottomRight), bl = reach(radii.bottomLeft);
    const double L = r.left(), T = r.top(), R = r.right(), B = r.bottom();

    QPainterPath p;
    p.moveTo(L + tl, T);
    p.lineTo(R - tr, T);
    if (tr > 0)
        p.cubicTo(R - gap(tr), T, R, T + gap(tr), R, T + tr);
    p.lineTo(R, B - br);
    if (br > 0)
        p.cubicTo(R, B - gap(br), R - gap(br), B, R - br, B);
    p.lineTo(L + bl, B);
    if (bl > 0)
        p.cubicTo(L + gap(bl), B, L, B - gap(bl), L, B - bl);
    p.lineTo(L, T + tl);
    if (tl > 0)
        p.cubicTo(L, T + gap(tl), L + gap(tl), T, L + tl, T);
    p.closeSubpath();
    return p;
}
