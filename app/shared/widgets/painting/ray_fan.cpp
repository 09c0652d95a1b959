#include "app/shared/widgets/painting/ray_fan.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kInf = std::numeric_limits<double>::infinity();

// Source-over of the premultiplied colour (r, g, b, a in 0..255) at `cover` (0..256) onto `pixel`.
inline QRgb blendOver(QRgb pixel, const int (&colour)[4], int cover)
{
    const int a = colour[3] * cover >> 8;
    const int keep = 255 - a;
    const auto mixChannel = [&](int shift, int c) {
        return ((c * cover >> 8) + (int((pixel >> shift) & 0xFF) * keep + 127) / 255) & 0xFF;
    };
    return QRgb(mixChannel(24, colour[3]) << 24 | mixChannel(16, colour[0]) << 16 | mixChannel(8, colour[1]) << 8 |
                mixChannel(0, colour[2]));
}

// Where along a row (dx from the centre) the signed distance `u * dx + v` stays at least `atLeast`.
void narrow(double u, double v, double atLeast, double &from, double &to)
{
    if (u > 0)
        from = std::max(from, (atLeast - v) / u);
    else if (u < 0)
        to = std::min(to, (atLeast - v) / u);
    else if (v < atLeast)
        to = -kInf;
}
} // namespace

void blendRayFan(QImage &image, QPointF centre, double turn, int slotCount, QColor colour)
{
    if (image.isNull() || image.format() != QImage::Format_ARGB32_Premultiplied || slotCount < 2)
        return;
    const QRgb premultiplied = qPremultiply(colour.rgba());
    const int premul[4] = {qRed(premultiplied), qGreen(premultiplied), qBlue(premultiplied), qAlpha(premultiplied)};
    const double slot = 2 * kPi / slotCount;
    struct Wedge {
        double sinA, cosA, sinB, cosB;
    };
    std::vector<Wedge> wedges;
    for (int j = 0; j <= slotCount - 2; j += 2) {
        const double a = turn + j * slot, b = a + slot;
        wedges.push_back({std::sin(a), std::cos(a), std::sin(b), std::cos(b)});
    }
    // Inside a ray every pixel gets the same blend: the colour plus each channel scaled by what it lets through.
    const int keep = 255 - premul[3];
    int keepOf[256];
    for (int v = 0; v < 256; ++v)
        keepOf[v] = (v * keep + 127) / 255;
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        const double dy = y + 0.5 - centre.y();
        for (const Wedge &w : wedges) {
            // Inside the ray: left of its first edge and right of its second (distances in pixels):
            // da = cosA * dy - sinA * dx, db = sinB * dx - cosB * dy.
            const double ua = -w.sinA, va = w.cosA * dy, ub = w.sinB, vb = -w.cosB * dy;
            double from = -kInf, to = kInf, fullFrom = -kInf, fullTo = kInf;
            narrow(ua, va, -0.5, from, to);
            narrow(ub, vb, -0.5, from, to);
            if (from >= to)
                continue;
            narrow(ua, va, 0.5, fullFrom, fullTo);
            narrow(ub, vb, 0.5, fullFrom, fullTo);
            // Pixel columns whose centres fall in [from, to] (dx = x + 0.5 - centre.x).
            const double first = std::max(0.0, std::ceil(from + centre.x() - 0.5));
            const double last = std::min(width - 1.0, std::floor(to + centre.x() - 0.5));
            if (first > last)
                continue;
            for (int x = int(first); x <= int(last); ++x) {
                const double dx = x + 0.5 - centre.x();
                if (dx >= fullFrom && dx <= fullTo) {
                    const QRgb p = row[x];
                    row[x] = QRgb((premul[3] + keepOf[qAlpha(p)]) << 24 | (premul[0] + keepOf[qRed(p)]) << 16 |
                                  (premul[1] + keepOf[qGreen(p)]) << 8 | (premul[2] + keepOf[qBlue(p)]));
                    continue;
                }
                const double da = std::clamp(ua * dx + va + 0.5, 0.0, 1.0);
                const double db = std::clamp(ub * dx + vb + 0.5, 0.0, 1.0);
                const int cover = int(std::lround(std::min(da, db) * 256));
                if (cover > 0)
                    row[x] = blendOver(row[x], premul, cover);
            }
        }
    }
}
