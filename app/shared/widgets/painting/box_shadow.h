#pragma once

#include <QColor>
#include <QPointF>

class QPainter;
class QPainterPath;

// One shadow of a shape: colour, offset and blur radius (pixels).
struct BoxShadow {
    QColor color;
    QPointF offset;
    double blurRadius = 0;
    bool operator==(const BoxShadow &) const = default;

    // Paints the shadow of `shape` (the shape's own area is not cut out).
    void paint(QPainter &painter, const QPainterPath &shape) const;
    // The usual blur-radius-to-sigma conversion of box shadows.
    static double sigmaFor(double blurRadius) { return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0; }
};
