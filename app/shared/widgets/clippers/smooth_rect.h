#pragma once

#include <QPainterPath>
#include <QRectF>

// Per-corner radii, clockwise from the top left.
struct CornerRadii {
    double topLeft = 0, topRight = 0, bottomRight = 0, bottomLeft = 0;
    static CornerRadii all(double r) { return {r, r, r, r}; }
    CornerRadii scaled(double k) const { return {topLeft * k, topRight * k, bottomRight * k, bottomLeft * k}; }
    bool operator==(const CornerRadii &) const = default;
};

// A rounded rectangle whose corners blend into the edges: each corner curve starts (1 + smoothing) × r
// from the corner, so with smoothing 0 the corners are circular and larger factors ease the transition.
class SmoothRect {
public:
    static QPainterPath path(const QRectF &rect, const CornerRadii &radii, double smoothing);
};
