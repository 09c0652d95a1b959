#include "app/shared/widgets/painting/gaussian_blur.h"

#include <QImage>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {
// Widths of three box filters whose sequence matches a Gaussian of `sigma`.
std::vector<int> boxSizes(double sigma)
{
    const int n = 3;
    int wl = static_cast<int>(std::floor(std::sqrt(12 * sigma * sigma / n + 1)));
    if (wl % 2 == 0)
        --wl;
    const int wu = wl + 2;
    const double mIdeal = (12 * sigma * sigma - n * wl * wl - 4 * n * wl - 3 * n) / (-4.0 * wl - 4);
    const int m = static_cast<int>(std::lround(mIdeal));
    std::vector<int> sizes;
    for (int i = 0; i < n; ++i)
        sizes.push_back(i < m ? wl : wu);
    return sizes;
}

// One box pass over `count` lines of `len` pixels; `stride` steps along a line, `lineStep` between lines.
void boxPass(const QRgb *src, QRgb *dst, int len, int count, int stride, int lineStep, int radius)
{
    if (radius <= 0) {
        for (int l = 0; l < count; ++l)
            for (int i = 0; i < len; ++i)
                dst[l * lineStep + i * stride] = src[l * lineStep + i * stride];
        return;
    }
    const int window = 2 * radius + 1;
    // Dividing by the window through a multiply and a shift gives the same quotient for every sum a channel
    // can reach (at most 255 × window), without a hardware division per channel and pixel.
    const uint64_t reciprocal = ((uint64_t(1) << 32) + uint64_t(window) - 1) / uint64_t(window);
    auto average = [reciprocal](long sum) { return int((uint64_t(sum) * reciprocal) >> 32); };
    for (int l = 0; l < count; ++l) {
        const QRgb *in = src + l * lineStep;
        QRgb *out = dst + l * lineStep;
        auto at = [&](int i) { return in[std::clamp(i, 0, len - 1) * stride]; };
        long a = 0, r = 0, g = 0, b = 0;
        for (int i = -radius - 1; i < radius; ++i) {
            const QRgb p = at(i);
            a += qAlpha(p); r += qRed(p); g += qGreen(p); b += qBlue(p);
        }
        for (int i = 0; i < len; ++i) {
            const QRgb add = at(i + radius), sub = at(i - radius - 1);
            a += qAlpha(add) - qAlpha(sub);
            r += qRed(add) - qRed(sub);
            g += qGreen(add) - qGreen(sub);
            b += qBlue(add) - qBlue(sub);
            out[i * stride] = qRgba(average(r), average(g), average(b), average(a));
        }
    }
}
} // namespace

void GaussianBlur::apply(QImage &image, double sigma)
{
    if (image.isNull() || !(sigma > 0.3))
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width(), h = image.height();
    const int rowWords = image.bytesPerLine() / 4;
    std::vector<QRgb> tmp(size_t(rowWords) * h);
    QRgb *px = reinterpret_cast<QRgb *>(image.bits());
    for (int size : boxSizes(sigma)) {
        const int radius = (size - 1) / 2;
        boxPass(px, tmp.data(), w, h, 1, rowWords, radius);       // rows
        boxPass(tmp.data(), px, h, w, rowWords, 1, radius);       // columns
    }
}
