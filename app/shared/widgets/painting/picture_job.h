#pragma once

#include <QImage>

#include <functional>

class QPainter;
class QRectF;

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

// The tallest band of rows Qt's raster engine blends on the calling thread when a picture is copied or stretched
// across (one span a row): a taller one is handed to the pool in pieces, as above.
constexpr int kRowsBlendedInPlace = 64;

// Draws `source` of `image` into `target`, row for row (the target as tall as the source in device pixels), in bands
// of kRowsBlendedInPlace rows, so that a picture drawn on the window's thread stays on it.
void drawImageInBands(QPainter &painter, const QRectF &target, const QImage &image, const QRectF &source);
