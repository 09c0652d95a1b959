#include "app/shared/widgets/painting/ray_fan.h"

#include "app/shared/widgets/painting/pixel_runs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kInf = std::numeric_limits<double>::infinity();

// The ray colour's blends onto a premultiplied pixel: inside a ray, and on an edge at `cover` (0..256).
class RayBlend {
public:
    explicit RayBlend(QColor colour)
    {
        const QRgb premultiplied = qPremultiply(colour.rgba());
        m_colour[0] = qRed(premultiplied);
        m_colour[1] = qGreen(premultiplied);
        m_colour[2] = qBlue(premultiplied);
        m_colour[3] = qAlpha(premultiplied);
        // Inside a ray every pixel gets the same blend: the colour plus each channel scaled by what it lets through.
        const int keep = 255 - m_colour[3];
        for (int v = 0; v < 256; ++v)
            m_keepOf[v] = (v * keep + 127) / 255;
    }
    QRgb inside(QRgb p) const
    {
        return QRgb((m_colour[3] + m_keepOf[qAlpha(p)]) << 24 | (m_colour[0] + m_keepOf[qRed(p)]) << 16 |
                    (m_colour[1] + m_keepOf[qGreen(p)]) << 8 | (m_colour[2] + m_keepOf[qBlue(p)]));
    }
    QRgb edge(QRgb pixel, int cover) const
    {
        const int a = m_colour[3] * cover >> 8;
        const int keep = 255 - a;
        const auto mixChannel = [&](int shift, int c) {
            return ((c * cover >> 8) + (int((pixel >> shift) & 0xFF) * keep + 127) / 255) & 0xFF;
        };
        return QRgb(mixChannel(24, m_colour[3]) << 24 | mixChannel(16, m_colour[0]) << 16 |
                    mixChannel(8, m_colour[1]) << 8 | mixChannel(0, m_colour[2]));
    }

private:
    int m_colour[4]; // premultiplied r, g, b, a
    int m_keepOf[256];
};

// Premultiplied `top` over `bottom`, rounded as the raster painter rounds its source-over, so that a frame
// composed here equals drawing the two pictures one over the other.
inline QRgb sourceOver(QRgb top, QRgb bottom)
{
    const uint keep = 255 - qAlpha(top);
    const auto scaledPair = [keep](uint x) { // two channels 16 bits apart, each times keep / 255
        uint t = (x & 0xff00ff) * keep;
        t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
        return t & 0xff00ff;
    };
    return top + (scaledPair(bottom) | scaledPair(bottom >> 8) << 8);
}

// `from` mixed toward `to` by `weight` (0..256), each channel rounded: a ray's edge between the picture without
// the ray and the one with it. The ray's blend is linear in its coverage, and so is drawing what lies over it.
inline QRgb mixPixels(QRgb from, QRgb to, uint weight)
{
    const uint keep = 256 - weight;
    const uint redBlue = ((from & 0xff00ff) * keep + (to & 0xff00ff) * weight + 0x800080) >> 8 & 0xff00ff;
    const uint alphaGreen = ((from >> 8 & 0xff00ff) * keep + (to >> 8 & 0xff00ff) * weight + 0x800080) & 0xff00ff00;
    return redBlue | alphaGreen;
}

// std::ceil and std::floor of `x` clamped to [lo, hi] (whole numbers within int's range), as ints: without
// SSE4.1 they are long instruction sequences, and a frame takes four per ray and row.
int rayFanCeil(double x, int lo, int hi)
{
    x = std::clamp(x, double(lo), double(hi));
    const int whole = int(x);
    return whole + (x > whole ? 1 : 0);
}
int rayFanFloor(double x, int lo, int hi)
{
    x = std::clamp(x, double(lo), double(hi));
    const int whole = int(x);
    return whole - (x < whole ? 1 : 0);
}

// Where along a row (dx from the centre) the signed distance `u * dx + v` stays at least `atLeast`; `perU` is
// 1 / u (a multiplication: this runs four times per ray and row).
void narrow(double u, double perU, double v, double atLeast, double &from, double &to)
{
    if (u > 0)
        from = std::max(from, (atLeast - v) * perU);
    else if (u < 0)
        to = std::min(to, (atLeast - v) * perU);
    else if (v < atLeast)
        to = -kInf;
}

// One ray's reach along one row of pixels.
struct RaySpan {
    int first = 0, last = -1; // the columns whose centres lie within half a pixel of the ray
    // Distances in pixels to the ray's edges, u * dx + v, inside where both are positive.
    double ua = 0, va = 0, ub = 0, vb = 0;
    double fullFrom = kInf, fullTo = -kInf; // dx where both distances are at least half a pixel
    double centreX = 0;

    double dxAt(int x) const { return x + 0.5 - centreX; }
    bool inside(int x) const
    {
        const double dx = dxAt(x);
        return dx >= fullFrom && dx <= fullTo;
    }
    int cover(int x) const
    {
        const double dx = dxAt(x);
        // Written so that each comparison compiles to one min or max instruction, not a branch: an edge's
        // pixels are too few for the branches to be foreseen.
        const auto unit = [](double d) {
            d = d > 0.0 ? d : 0.0;
            return d < 1.0 ? d : 1.0;
        };
        const double da = unit(ua * dx + va + 0.5), db = unit(ub * dx + vb + 0.5);
        // Rounded half away from zero, as lround does, without its call: it runs for every edge pixel.
        const double scaled = (da < db ? da : db) * 256;
        const int whole = int(scaled);
        return whole + int(scaled - whole >= 0.5);
    }
    // The columns [lo, hi] wholly inside the ray, exactly those `inside` accepts; empty when lo > hi.
    std::pair<int, int> insideColumns() const
    {
        int lo = rayFanCeil(fullFrom + centreX - 0.5, first, last + 1);
        while (lo > first && dxAt(lo - 1) >= fullFrom)
            --lo;
        while (lo <= last && dxAt(lo) < fullFrom)
            ++lo;
        int hi = rayFanFloor(fullTo + centreX - 0.5, lo - 1, last);
        while (hi < last && dxAt(hi + 1) <= fullTo)
            ++hi;
        while (hi >= lo && dxAt(hi) > fullTo)
            --hi;
        return {lo, hi};
    }
};

// The rays' spans row by row.
class RayFanRows {
public:
    RayFanRows(QPointF centre, double turn, int slotCount, int width) : m_centre(centre), m_width(width)
    {
        const double slot = 2 * kPi / slotCount;
        for (int j = 0; j <= slotCount - 2; j += 2) {
            const double a = turn + j * slot, b = a + slot;
            const double sinA = std::sin(a), sinB = std::sin(b);
            m_wedges.push_back({sinA, std::cos(a), sinB, std::cos(b), sinA != 0 ? -1 / sinA : 0, sinB != 0 ? 1 / sinB : 0,
                                sinA >= 0 && sinB >= 0, sinA <= 0 && sinB <= 0});
        }
    }
    // The spans along row y in the rays' order; a ray that misses the row has none.
    const std::vector<RaySpan> &spans(int y)
    {
        m_spans.clear();
        const double dy = y + 0.5 - m_centre.y();
        for (const Wedge &w : m_wedges) {
            // A ray (narrower than a half turn) whose both edges point down lies wholly below the centre's row,
            // and one whose both point up wholly above it: a row more than a pixel beyond misses it.
            if ((dy < -1 && w.pointsDown) || (dy > 1 && w.pointsUp))
                continue;
            // Inside the ray: left of its first edge and right of its second (distances in pixels):
            // da = cosA * dy - sinA * dx, db = sinB * dx - cosB * dy.
            RaySpan s;
            s.ua = -w.sinA;
            s.va = w.cosA * dy;
            s.ub = w.sinB;
            s.vb = -w.cosB * dy;
            s.centreX = m_centre.x();
            double from = -kInf, to = kInf, fullFrom = -kInf, fullTo = kInf;
            narrow(s.ua, w.perUa, s.va, -0.5, from, to);
            narrow(s.ub, w.perUb, s.vb, -0.5, from, to);
            if (from >= to)
                continue;
            narrow(s.ua, w.perUa, s.va, 0.5, fullFrom, fullTo);
            narrow(s.ub, w.perUb, s.vb, 0.5, fullFrom, fullTo);
            s.fullFrom = fullFrom;
            s.fullTo = fullTo;
            // Pixel columns whose centres fall in [from, to] (dx = x + 0.5 - centre.x).
            const int first = rayFanCeil(from + m_centre.x() - 0.5, 0, m_width);
            const int last = rayFanFloor(to + m_centre.x() - 0.5, -1, m_width - 1);
            if (first > last)
                continue;
            s.first = first;
            s.last = last;
            m_spans.push_back(s);
        }
        return m_spans;
    }

private:
    struct Wedge {
        double sinA, cosA, sinB, cosB;
        double perUa, perUb; // 1 / -sinA and 1 / sinB (0 where those are 0)
        bool pointsDown, pointsUp; // both edges point down (or along the row), or both up
    };
    QPointF m_centre;
    int m_width;
    std::vector<Wedge> m_wedges;
    std::vector<RaySpan> m_spans;
};

// Blends the rays' spans over one row, ray after ray, within the columns [begin, end).
void blendRow(QRgb *row, const std::vector<RaySpan> &spans, const RayBlend &blend, int begin, int end)
{
    for (const RaySpan &s : spans)
        for (int x = std::max(s.first, begin), last = std::min(s.last, end - 1); x <= last; ++x) {
            if (s.inside(x)) {
                row[x] = blend.inside(row[x]);
                continue;
            }
            const int cover = s.cover(x);
            if (cover > 0)
                row[x] = blend.edge(row[x], cover);
        }
}

const QRgb *constRow(const QImage &image, int y) { return reinterpret_cast<const QRgb *>(image.constScanLine(y)); }

} // namespace

void blendRayFan(QImage &image, QPointF centre, double turn, int slotCount, QColor colour)
{
    if (image.isNull() || image.format() != QImage::Format_ARGB32_Premultiplied || slotCount < 2)
        return;
    const RayBlend blend(colour);
    RayFanRows rows(centre, turn, slotCount, image.width());
    for (int y = 0; y < image.height(); ++y)
        blendRow(reinterpret_cast<QRgb *>(image.scanLine(y)), rows.spans(y), blend, 0, image.width());
}

void mirrorLeftHalf(QImage &image)
{
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = (width + 1) / 2; x < width; ++x)
            row[x] = row[width - 1 - x];
    }
}

RayFanLayers::RayFanLayers(QImage under, QImage over, QColor colour) : m_colour(colour)
{
    if (under.isNull() || under.size() != over.size())
        return;
    under.convertTo(QImage::Format_ARGB32_Premultiplied);
    over.convertTo(QImage::Format_ARGB32_Premultiplied);
    m_dpr = under.devicePixelRatio();
    m_size = under.size();
    QImage plainWhole(m_size, QImage::Format_ARGB32_Premultiplied);
    QImage rayedWhole(m_size, QImage::Format_ARGB32_Premultiplied);
    const RayBlend blend(colour);
    const int width = m_size.width();
    bool mirrored = true;
    for (int y = 0; y < m_size.height(); ++y) {
        const QRgb *u = constRow(under, y), *o = constRow(over, y);
        auto *plain = reinterpret_cast<QRgb *>(plainWhole.scanLine(y));
        auto *rayed = reinterpret_cast<QRgb *>(rayedWhole.scanLine(y));
        for (int x = 0; x < width; ++x) {
            plain[x] = sourceOver(o[x], u[x]);
            rayed[x] = sourceOver(o[x], blend.inside(u[x]));
        }
        for (int x = 0; mirrored && x < width / 2; ++x)
            mirrored = plain[x] == plain[width - 1 - x] && rayed[x] == rayed[width - 1 - x];
    }
    m_mirrorFrom = mirrored ? (width + 1) / 2 : width;
    m_plain = mirrored ? plainWhole.copy(0, 0, m_mirrorFrom, m_size.height()) : std::move(plainWhole);
    m_rayed = mirrored ? rayedWhole.copy(0, 0, m_mirrorFrom, m_size.height()) : std::move(rayedWhole);
    m_under = std::move(under);
    m_over = std::move(over);
}

void RayFanLayers::compose(QImage &frame, QPointF centre, double turn, int slotCount) const
{
    if (isNull() || slotCount < 2)
        return;
    if (frame.size() != size() || frame.format() != QImage::Format_ARGB32_Premultiplied)
        frame = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(m_dpr);
    composeRect(frame, QPoint(0, 0), frame.rect(), centre, turn, slotCount);
}

void RayFanLayers::composeInto(QImage &target, QPoint offset, const QRegion &area, QPointF centre, double turn,
                               int slotCount) const
{
    if (isNull() || slotCount < 2 ||
        (target.format() != QImage::Format_ARGB32_Premultiplied && target.format() != QImage::Format_RGB32))
        return;
    const QRect reach = QRect(QPoint(0, 0), size()) & target.rect().translated(-offset);
    for (const QRect &rect : area & reach)
        composeRect(target, offset, rect, centre, turn, slotCount);
}

void RayFanLayers::composeRect(QImage &target, QPoint offset, const QRect &rect, QPointF centre, double turn,
                               int slotCount) const
{
    const RayBlend blend(m_colour);
    const int width = size().width();
    const int begin = rect.left(), end = rect.right() + 1, shift = offset.x();
    RayFanRows rows(centre, turn, slotCount, width);
    std::vector<RaySpan> ordered;
    std::vector<QRgb> scratch(size_t(width), 0);
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const std::vector<RaySpan> &spans = rows.spans(y);
        auto *out = reinterpret_cast<QRgb *>(target.scanLine(y + offset.y()));
        const QRgb *plain = constRow(m_plain, y), *rayed = constRow(m_rayed, y);
        ordered.assign(spans.begin(), spans.end());
        // Along a row on one side of the centre the rays come in the order they were made, begun at some ray.
        const auto leftOf = [](const RaySpan &a, const RaySpan &b) { return a.first < b.first; };
        std::rotate(ordered.begin(), std::is_sorted_until(ordered.begin(), ordered.end(), leftOf), ordered.end());
        if (!std::is_sorted(ordered.begin(), ordered.end(), leftOf))
            std::sort(ordered.begin(), ordered.end(), leftOf);
        bool apart = true;
        for (size_t i = 1; i < ordered.size(); ++i)
            apart = apart && ordered[i].first > ordered[i - 1].last;
        if (!apart) {
            // Near the centre rays share pixels: this row is blended ray after ray, as the fan alone would be.
            const QRgb *under = constRow(m_under, y), *over = constRow(m_over, y);
            std::copy(under + begin, under + end, scratch.begin() + begin);
            blendRow(scratch.data(), spans, blend, begin, end);
            for (int x = begin; x < end; ++x)
                out[x + shift] = sourceOver(over[x], scratch[size_t(x)]);
            continue;
        }
        const int mirrorFrom = m_mirrorFrom, lastColumn = width - 1;
        const auto column = [mirrorFrom, lastColumn](int x) { return x < mirrorFrom ? x : lastColumn - x; };
        const auto copy = [&](const QRgb *from, int first, int past) {
            first = std::max(first, begin);
            past = std::min(past, end);
            QRgb *to = out + shift;
            if (const int split = std::min(past, mirrorFrom); first < split)
                copyPixelRun(to + first, from + first, split - first);
            if (const int mirrored = std::max(first, mirrorFrom); mirrored < past)
                copyPixelRunReversed(to + mirrored, from + (lastColumn - mirrored), past - mirrored);
        };
        const auto edges = [&](const RaySpan &s, int first, int past) {
            for (int x = std::max(first, begin), stop = std::min(past, end); x < stop; ++x) {
                const int cover = s.cover(x);
                const int c = column(x);
                out[x + shift] = mixPixels(plain[c], rayed[c], uint(cover)); // a cover of 0 gives plain[c]
            }
        };
        int x = 0;
        for (const RaySpan &s : ordered) {
            copy(plain, x, s.first);
            const auto [lo, hi] = s.insideColumns();
            if (lo > hi) {
                edges(s, s.first, s.last + 1);
            } else {
                edges(s, s.first, lo);
                copy(rayed, lo, hi + 1);
                edges(s, hi + 1, s.last + 1);
            }
            x = s.last + 1;
        }
        copy(plain, x, width);
    }
}
