#pragma once

#include "app/shared/widgets/painting/scroll_painter.h"

#include <QImage>
#include <QSize>

// The scroll's frames for one painter's colours, one size and one screen scale, cheap enough for every frame
// of the unroll. What never changes is painted once: the open scroll's shadow and parchment (shades, curls,
// grain, lines) and a rod with its knobs. A frame of the unroll lays these down where the parchment now
// reaches: the parts along its edges as they are, shifted, and the rest stretched to its width. The closed and
// the open scroll, which stay on screen, are exactly what ScrollPainter paints.
class ScrollPictures {
public:
    ScrollPictures(const ScrollPainter &style, QSize size, qreal ratio);

    bool fits(QSize size, qreal ratio) const { return size == m_size && ratio == m_ratio; }
    // The scroll at `progress` on a transparent picture of the size, at the scale's device pixels. Painted as one
    // job of Qt's pool (see paintAsOneJob).
    QImage frame(double progress) const;

private:
    ScrollPainter m_style;
    QSize m_size;
    qreal m_ratio = 1;
    QImage m_open;      // the open scroll, rods and all: the picture at rest
    QImage m_shadow;    // the open scroll's shadow alone
    QImage m_parchment; // the open scroll's parchment alone
    QImage m_leftRod, m_rightRod; // the open scroll's rods (a margin wider each side), cut at m_rodsSplit pixels
    int m_rodsSplit = 0;
    double m_rodMargin = 0;

    void paintUnrolling(QPainter &painter, double progress) const;
};
