/*
 * Builds the onboarding picture's two clip paths: a box with one edge swapped for a quadratic
 * curve that dips toward the middle of that edge.
 */
#include "app/shared/widgets/clippers/arc_clippers.h"

namespace {
// How far the curve's end points sit in from the curved edge, in the path's own units.
constexpr double inset = 40;
}

QPainterPath BottomArcClipper::clip(QSizeF size)
{
    const double W = size.width(), H = size.height();
    QPainterPath p;
    p.moveTo(0, 0);
    p.lineTo(0, H - inset);
    p.quadTo(QPointF(W / 2, H), QPointF(W, H - inset));
    p.lineTo(W, 0);
    p.closeSubpath();
    return p;
}

QPainterPath RightArcClipper::clip(QSizeF size)
{
    const double W = size.width(), H = size.height();
    QPainterPath p;
    p.moveTo(0, 0);
    p.lineTo(W - inset, 0);
    p.quadTo(QPointF(W, H / 2), QPointF(W - inset, H));
    p.lineTo(0, H);
    p.closeSubpath();
    return p;
}
