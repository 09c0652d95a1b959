#pragma once

#include <QPainterPath>
#include <QSizeF>

// The curved clip shapes of the onboarding picture, as painter clip paths for a box of the given size.
class BottomArcClipper {
public:
    // Down the left side to H − 40, a quadratic curve through the bottom (control point (W / 2, H)) to
    // (W, H − 40), up the right side, closed along the top. The curve's lowest point is H − 20.
    static QPainterPath clip(QSizeF size);
};

class RightArcClipper {
public:
    // The same shape turned to the right: the curve runs down the right edge, control point (W, H / 2).
    static QPainterPath clip(QSizeF size);
};
