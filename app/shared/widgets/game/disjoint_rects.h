#pragma once

#include <QList>
#include <QRect>

// Rectangles that may overlap turned into pieces that do not, covering the same pixels. A rectangle that
// overlaps none stays whole: a region's bands would cut every rectangle at every other one's top and bottom
// edge, and each piece costs a draw of its own.
QList<QRect> disjointRects(const QList<QRect> &rects);
