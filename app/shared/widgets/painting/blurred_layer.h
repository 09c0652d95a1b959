#pragma once

#include <QRectF>

#include <functional>

class QPainter;

// Draws what `draw` paints (in the painter's coordinates, inside `bounds`) blurred with a Gaussian of
// `sigma` pixels, through an offscreen image of the bounds grown by three sigmas (at a half to a quarter of the
// resolution for a blur of 6 pixels or more).
class BlurredLayer {
public:
    static void paint(QPainter &painter, const QRectF &bounds, double sigma, const std::function<void(QPainter &)> &draw);
};
