#pragma once

#include <QColor>
#include <QPointF>

class QImage;

// Blends a fan of rays over `image` (premultiplied ARGB32, device pixels): of `slotCount` equal slots around
// `centre`, every even one is a ray, the first starting `turn` radians clockwise from the +x axis. The edges
// are anti-aliased by their distance to each pixel's centre.
//
// It stands in for filling the rays as anti-aliased polygons, which costs many times more for rays as long
// as a window: it only walks each row's spans, and only pixels on an edge get their own coverage.
void blendRayFan(QImage &image, QPointF centre, double turn, int slotCount, QColor colour);
