#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>

class QPainter;

// One shadow of a shape: colour, offset and blur radius (pixels).
struct BoxShadow {
    QColor color;
    QPointF offset;
    double blurRadius = 0;
    bool operator==(const BoxShadow &) const = default;

    // Paints the shadow of `shape` (the shape's own area is not cut out).
    void paint(QPainter &painter, const QPainterPath &shape) const;
    // The blurred shadow of `shape` at pixel ratio `dpr`, to be drawn at `topLeft`; null without a blur.
    QImage blurred(const QPainterPath &shape, qreal dpr, QPointF &topLeft) const;
    // The usual blur-radius-to-sigma conversion of box shadows.
    static double sigmaFor(double blurRadius) { return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0; }
};

// A shadow a widget paints on every repaint for the same outline (a bar over an animated background repaints
// with each frame): the blurred picture is kept and blurred again only when the outline, the shadow or the
// pixel ratio changes. Paints exactly what BoxShadow::paint paints.
class CachedBoxShadow {
public:
    void paint(QPainter &painter, const BoxShadow &shadow, const QPainterPath &shape);
    // How many times the picture was blurred.
    int blurs() const { return m_blurs; }

private:
    BoxShadow m_shadow;
    QPainterPath m_shape;
    qreal m_dpr = 0;
    QImage m_image;
    QPointF m_topLeft;
    int m_blurs = 0;
};
