#include "app/features/home/domain/services/card_tilt.h"

#include <cmath>

namespace CardTilt {

QMatrix4x4 matrix(double t, double unit)
{
    QMatrix4x4 m;
    // Row 3, column 2: w picks up z, which gives the perspective (its distance in pixels follows the scale).
    m(3, 2) = static_cast<float>(perspective / unit);
    QMatrix4x4 move;
    move.translate(0, static_cast<float>(-lift * unit * t), 0);
    QMatrix4x4 grow;
    const float s = static_cast<float>(1 + growth * t);
    grow.scale(s, s, 1);
    const double ax = -turn * t;
    const double ay = turn * t;
    QMatrix4x4 rx(1, 0, 0, 0,
                  0, float(std::cos(ax)), float(-std::sin(ax)), 0,
                  0, float(std::sin(ax)), float(std::cos(ax)), 0,
                  0, 0, 0, 1);
    QMatrix4x4 ry(float(std::cos(ay)), 0, float(std::sin(ay)), 0,
                  0, 1, 0, 0,
                  float(-std::sin(ay)), 0, float(std::cos(ay)), 0,
                  0, 0, 0, 1);
    return m * move * grow * rx * ry;
}

QTransform transform(double t, double unit)
{
    const QMatrix4x4 m = matrix(t, unit);
    // Points of the card have z = 0: drop the z column and the z row.
    return QTransform(m(0, 0), m(1, 0), m(3, 0),
                      m(0, 1), m(1, 1), m(3, 1),
                      m(0, 3), m(1, 3), m(3, 3));
}

} // namespace CardTilt
