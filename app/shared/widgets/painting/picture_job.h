#pragma once

#include <QImage>

#include <functional>

class QPainter;

// Paints `draw` into `image` as one job of Qt's global thread pool while the caller waits, or on the calling
// thread when no thread of the pool is free.
//
// Qt's raster engine hands every fill, blend or smooth transform of more than about a hundred rows to that pool
// in pieces and waits for them, unless it already runs inside the pool. For a picture made of many such fills
// (a window-sized parchment), waking and parking those threads costs more than the pieces save: painted as one
// job, the picture costs one hand-off instead of hundreds, with the very same pixels.
void paintAsOneJob(QImage &image, const std::function<void(QPainter &)> &draw);
