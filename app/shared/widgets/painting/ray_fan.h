#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRegion>

#include <vector>

// Blends a fan of rays over `image` (premultiplied ARGB32, device pixels): of `slotCount` equal slots around
// `centre`, every even one is a ray, the first starting `turn` radians clockwise from the +x axis. The edges
// are anti-aliased by their distance to each pixel's centre.
//
// It stands in for filling the rays as anti-aliased polygons, which costs many times more for rays as long
// as a window: it only walks each row's spans, and only pixels on an edge get their own coverage.
void blendRayFan(QImage &image, QPointF centre, double turn, int slotCount, QColor colour);

// The pictures a turning fan is laid between, all premultiplied ARGB32 of one size, built once: what lies
// under the rays and what lies over them, and what both show together where no ray is and inside a ray.
class RayFanLayers {
public:
    RayFanLayers() = default;
    RayFanLayers(QImage under, QImage over, QColor colour);

    bool isNull() const { return m_plain.isNull(); }
    QSize size() const { return m_plain.size(); }
    // `frame` becomes `over` laid on the fan blended over `under`, the very pixels of blending the fan over a
    // copy of `under` and then drawing `over` on it, while most of it is copied from the pictures kept.
    void compose(QImage &frame, QPointF centre, double turn, int slotCount) const;
    // The same frame's pixels within `area` (the frame's own pixels, a region of whole rows and columns) written
    // straight into `target` (premultiplied or opaque ARGB32) with the frame's top left at `offset`: no frame
    // picture in between. What falls outside `target` is left out.
    void composeInto(QImage &target, QPoint offset, const QRegion &area, QPointF centre, double turn,
                     int slotCount) const;

private:
    void composeRect(QImage &target, QPoint offset, const QRect &rect, QPointF centre, double turn,
                     int slotCount) const;

    QImage m_plain, m_rayed;
    // Each pixel of `under` beside the pixel of `over` at the same place: a ray's edge reads both. They are kept
    // in tiles of 2 columns by 4 rows, one cache line each, so that an edge crossing row after row reads one
    // line for several rows instead of a line and a page of its own for each.
    std::vector<QRgb> m_underOver;
    size_t m_tilesStart = 0; // where the first tile starts in m_underOver, on a cache line's boundary
    size_t m_tileColumns = 0;
    // The index of the pixel of `under` at (x, y) in m_underOver; the pixel of `over` follows it.
    size_t pairIndex(int x, int y) const
    {
        const size_t tile = size_t(y >> 2) * m_tileColumns + size_t(x >> 1);
        return m_tilesStart + 2 * (tile * 8 + size_t((y & 3) << 1 | (x & 1)));
    }
    qreal m_dpr = 1;
    QColor m_colour;
};
