#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// The three-step podium in one-point perspective for a box of a given size: pure geometry, no painting.
namespace PodiumGeometry {

inline constexpr double floorLine = 0.85;   // of the height
inline constexpr double vanishRise = 1.5;   // of the height, above the floor line
inline constexpr double depth = 0.15;       // back corners lie this far towards the vanishing point
inline constexpr double blockWidth = 0.3;   // of the width
inline constexpr double shadowWidth = 0.85; // of the width
inline constexpr double shadowHeight = 30;
inline constexpr double shadowDrop = 10;

struct Block {
    int place = 0;        // 1, 2 or 3
    QRectF front;         // the front face
    QPolygonF top;        // the top face, narrowing towards the vanishing point
    std::optional<QPolygonF> side; // the inner side face; none for the centred block
    double numberSize = 0; // font size of the place number
    QList<double> textureLines; // y of the faint lines across the front
};

QPointF vanishingPoint(QSizeF box);
// P + 0.15 (V − P)
QPointF recede(QPointF point, QPointF vanishing);
// The floor shadow's ellipse.
QRectF shadowEllipse(QSizeF box);
// The blocks in drawing order: silver (2), bronze (3), gold (1) in front.
QList<Block> blocks(QSizeF box);

// A colour's HSL lightness moved by `delta`, clamped to 0..1; hue, saturation and opacity kept.
QColor shade(const QColor &color, double delta);

} // namespace PodiumGeometry
