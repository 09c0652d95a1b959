#pragma once

#include "app/shared/widgets/painting/scroll_painter.h"

#include <QImage>
#include <QRectF>
#include <QSize>

#include <memory>

// The scroll's frames for one painter's colours, one size and one screen scale, cheap enough for every frame
// of the unroll. What never changes is painted once: the open scroll's shadow and parchment (shades, curls,
// grain, lines) and a rod with its knobs. A frame of the unroll lays these down where the parchment now
// reaches: the parts along its edges as they are, shifted, and the rest stretched to its width. The closed and
// the open scroll, which stay on screen, are exactly what ScrollPainter paints.
//
// The pictures are painted as jobs of Qt's pool, side by side, begun when this is made, so that a scroll can
// have them ready before its first moving frame. Whatever asks for a frame or the open scroll first waits for
// the pieces still being painted and paints itself those no thread has begun. The jobs share only what they
// paint into, never this object: dropped early, it leaves them to end on their own, and pieces not begun are
// skipped.
class ScrollPictures {
public:
    ScrollPictures(const ScrollPainter &style, QSize size, qreal ratio);
    ~ScrollPictures();
    ScrollPictures(const ScrollPictures &) = delete;
    ScrollPictures &operator=(const ScrollPictures &) = delete;

    bool fits(QSize size, qreal ratio) const { return size == m_size && ratio == m_ratio; }
    // Every piece painted: a frame asked for now waits for nothing.
    bool isReady() const;
    // The scroll at `progress` on a transparent picture of the size, at the scale's device pixels. Painted as one
    // job of Qt's pool (see paintAsOneJob).
    QImage frame(double progress) const;
    // What frame(progress) holds, for a progress strictly between closed and open, laid down with `painter` on
    // the calling thread (the window's, straight into what it paints), with no picture of its own between.
    void paintFrame(QPainter &painter, double progress) const;
    // The open scroll, rods and all: the very picture ScrollPainter paints at progress 1.
    QImage open() const;
    // Where frame(progress) may hold anything but transparent pixels (pixels of the area).
    QRectF reach(double progress) const;

private:
    struct Pieces;
    std::shared_ptr<Pieces> m_pieces;
    ScrollPainter m_style;
    QSize m_size;
    qreal m_ratio = 1;
    // Where the rods picture (a margin wider each side) is cut in two: the left rod with its knobs, and the right.
    mutable int m_rodsSplit = 0;
    double m_rodMargin = 0;
    // The last frame handed out and where it may hold anything: painted over again once no one else holds it, so
    // that a frame neither allocates nor clears more than the strip the scroll covers.
    mutable QImage m_frame;
    mutable QRectF m_frameReach;

    const Pieces &ready() const;
    void paintUnrolling(QPainter &painter, double progress) const;
};
