#pragma once

#include <QImage>

#include <functional>

class QPainter;

// Runs `paint` as one job of Qt's global thread pool while the caller waits, or on the calling thread when no
// thread of the pool is free (or the caller already is one).
//
// Qt's raster engine hands every fill, blend or smooth transform of more than about a hundred spans (rows, or
// the edge pieces of a transformed picture) to that pool in pieces and waits for them, unless it already runs
// inside the pool. For a picture made of many such pieces, waking and parking those threads costs more than
// the pieces save: painted as one job, the picture costs one hand-off instead of hundreds, with the very same
// pixels. The caller does nothing meanwhile, so `paint` may read what the caller owns, but must not touch
// widgets or other objects that belong to the GUI thread.
void paintInOneJob(const std::function<void()> &paint);

// Paints `draw` into `image` as one job (see paintInOneJob).
void paintAsOneJob(QImage &image, const std::function<void(QPainter &)> &draw);
