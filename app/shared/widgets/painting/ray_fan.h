#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRegion>


// Blends a fan of rays over `image` (premultiplied ARGB32, device pixels): of `slotCount` equal slots around
// `centre`, every even one is a ray, the first starting `turn` radians clockwise from the +x axis. The edges
// are anti-aliased by their distance to each pixel's centre.
//
// It stands in for filling the rays as anti-aliased polygons, which costs many times more for rays as long
// as a window: it only walks each row's spans, and only pixels on an edge get their own coverage.
void blendRayFan(QImage &image, QPointF centre, double turn, int slotCount, QColor colour);

// Makes the right half of `image` (premultiplied ARGB32) the mirror image of its left half about its middle
// column. A glow painted round about the middle comes out a rounding step apart on either side; made an exact
// mirror image, it lets RayFanLayers keep half of it.
void mirrorLeftHalf(QImage &image);

// The pictures a turning fan is laid between, all premultiplied ARGB32 of one size, built once: what lies
// under the rays and what lies over them, and what both show together where no ray is and inside a ray.
class RayFanLayers {
public:
    RayFanLayers() = default;
    RayFanLayers(QImage under, QImage over, QColor colour);

    bool isNull() const { return m_plain.isNull(); }
    QSize size() const { return m_size; }
    // Whether a frame reads the right half mirrored from the kept left half (see m_plain).
    bool readsMirrored() const { return !isNull() && m_mirrorFrom < m_size.width(); }
    // `frame` becomes `over` laid on the fan blended over `under`: the pixels of blending the fan over a copy of
    // `under` and then drawing `over` on it, while most of it is copied from the pictures kept. A pixel on a
    // ray's edge mixes the two kept pictures by its coverage, which may round two shades (2 of 255) apart.
    void compose(QImage &frame, QPointF centre, double turn, int slotCount) const;
    // The same frame's pixels within `area` (the frame's own pixels, a region of whole rows and columns) written
    // straight into `target` (premultiplied or opaque ARGB32) with the frame's top left at `offset`: no frame
    // picture in between. What falls outside `target` is left out.
    void composeInto(QImage &target, QPoint offset, const QRegion &area, QPointF centre, double turn,
                     int slotCount) const;

private:
    void composeRect(QImage &target, QPoint offset, const QRect &rect, QPointF centre, double turn,
                     int slotCount) const;

    // Without the ray and with it everywhere. A frame reads them as fast as memory gives them, so when both are
    // mirror images about their middle column (a fan centred there, as the sunburst's), only the left half is
    // kept and the right half is read mirrored: half the memory read per frame.
    QImage m_plain, m_rayed;
    QSize m_size;
    int m_mirrorFrom = 0; // columns from here on read the column mirrored about the middle
    // What lies under and over, read only on the few rows near the centre where rays share pixels.
    QImage m_under, m_over;
    qreal m_dpr = 1;
    QColor m_colour;
};
