#pragma once

#include <QList>
#include <QRectF>

#include <functional>

class QPainter;

// Draws what `draw` paints (in the painter's coordinates, inside `bounds`) blurred with a Gaussian of
// `sigma` pixels, through an offscreen image of the bounds grown by three sigmas (at a half to a quarter of the
// resolution for a blur of 6 pixels or more).
class BlurredLayer {
public:
    static void paint(QPainter &painter, const QRectF &bounds, double sigma, const std::function<void(QPainter &)> &draw);
    // The same picture as `paint` over `bounds` when what `draw` paints lies inside `parts` (each inside
    // `bounds`), for less work: each part is drawn, blurred and laid down on its own image, cut from the pixel
    // grid the whole layer would have (same origin and step) and reaching as far as its blur. Parts whose images
    // would meet are done as one layer over `bounds`.
    static void paintParts(QPainter &painter, const QRectF &bounds, const QList<QRectF> &parts, double sigma,
                           const std::function<void(QPainter &)> &draw);
};
