#pragma once

#include <QMatrix4x4>
#include <QTransform>

// The lift of a hovered game card at progress t (0 rest, 1 fully lifted): up 20 units, 5 % larger, turned
// −0.15 rad about x and +0.15 rad about y, seen with perspective factor 0.002, all about the top-left corner.
namespace CardTilt {

inline constexpr double lift = 20;
inline constexpr double growth = 0.05;
inline constexpr double turn = 0.15;
inline constexpr double perspective = 0.002;

// The 4 × 4 transform: perspective · move · scale · x turn · y turn (each multiplied on the right).
QMatrix4x4 matrix(double t, double unit = 1);
// The same, projected onto the drawing plane (z = 0).
QTransform transform(double t, double unit = 1);

} // namespace CardTilt
