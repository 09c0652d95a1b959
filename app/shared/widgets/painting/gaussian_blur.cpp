#include "app/shared/widgets/painting/gaussian_blur.h"

#include <QImage>

#include <algorithm>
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

// Sum / window for a box of `radius`: the quotient of a multiply by the window's reciprocal and a shift, the
// same for every sum a channel can reach (at most 255 × window) as a division, worked out once per sum and
// looked up, as a blur asks it four times a pixel and pass.
class BoxAverage {
public:
    explicit BoxAverage(int radius)
    {
        const uint64_t window = uint64_t(2 * radius + 1);
        const uint64_t reciprocal = ((uint64_t(1) << 32) + window - 1) / window;
        m_quotients.resize(size_t(255 * window + 1));
        for (size_t sum = 0; sum < m_quotients.size(); ++sum)
            m_quotients[sum] = uint8_t((uint64_t(sum) * reciprocal) >> 32);
    }
    QRgb pixel(int a, int r, int g, int b) const
    {
        return m_quotients[size_t(a)] << 24 | m_quotients[size_t(r)] << 16 | m_quotients[size_t(g)] << 8
               | m_quotients[size_t(b)];
    }

private:
    std::vector<uint8_t> m_quotients;
};

// One box pass along each of the `h` rows of `w` pixels (`rowWords` apart); edge pixels repeat outwards.
void rowPass(const QRgb *src, QRgb *dst, int w, int h, int rowWords, int radius, const BoxAverage &average)
{
    for (int y = 0; y < h; ++y) {
        const QRgb *in = src + size_t(y) * rowWords;
        QRgb *out = dst + size_t(y) * rowWords;
        auto at = [&](int i) { return in[std::clamp(i, 0, w - 1)]; };
        int a = 0, r = 0, g = 0, b = 0;
        for (int i = -radius - 1; i < radius; ++i) {
            const QRgb p = at(i);
            a += qAlpha(p); r += qRed(p); g += qGreen(p); b += qBlue(p);
        }
        const auto step = [&](int i, QRgb add, QRgb sub) {
            a += qAlpha(add) - qAlpha(sub);
            r += qRed(add) - qRed(sub);
            g += qGreen(add) - qGreen(sub);
            b += qBlue(add) - qBlue(sub);
            out[i] = average.pixel(a, r, g, b);
        };
        // Only the first and last pixels reach past the row's ends.
        const int inside = std::max(0, std::min(w - radius, radius + 1)), insideEnd = std::max(inside, w - radius);
        for (int i = 0; i < inside; ++i)
            step(i, at(i + radius), at(i - radius - 1));
        for (int i = inside; i < insideEnd; ++i)
            step(i, in[i + radius], in[i - radius - 1]);
        for (int i = insideEnd; i < w; ++i)
            step(i, at(i + radius), at(i - radius - 1));
    }
}

// The same box down each column. It walks the rows in order with one running sum per column and channel:
// stepping down a column would touch a new cache line for every pixel. The channels are taken byte by byte,
// so the loop along a row runs on vector lanes, and each sum is divided by a multiply in single precision:
// (sum + 0.5) / window lies at least 0.5 / window from a whole number, far beyond the multiply's rounding for
// any window a picture's blur takes, so its whole part is the quotient of the division.
void columnPass(const QRgb *src, QRgb *dst, int w, int h, int rowWords, int radius)
{
    const size_t bytes = size_t(w) * 4;
    const float perWindow = 1.0f / float(2 * radius + 1);
    auto row = [&](int y) {
        return reinterpret_cast<const uint8_t *>(src + size_t(std::clamp(y, 0, h - 1)) * rowWords);
    };
    std::vector<int32_t> sums(bytes, 0);
    for (int y = -radius - 1; y < radius; ++y) {
        const uint8_t *in = row(y);
        for (size_t j = 0; j < bytes; ++j)
            sums[j] += in[j];
    }
    int32_t *sum = sums.data();
    for (int y = 0; y < h; ++y) {
        const uint8_t *add = row(y + radius), *sub = row(y - radius - 1);
        auto *out = reinterpret_cast<uint8_t *>(dst + size_t(y) * rowWords);
        for (size_t j = 0; j < bytes; ++j) {
            sum[j] += int32_t(add[j]) - int32_t(sub[j]);
            out[j] = uint8_t(int32_t((float(sum[j]) + 0.5f) * perWindow));
        }
    }
}
} // namespace

int GaussianBlur::reach(double sigma)
{
    if (!(sigma > 0.3))
        return 0;
    int total = 0;
    for (int size : boxSizes(sigma))
        total += std::max(0, (size - 1) / 2);
    return total;
}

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
        if (radius <= 0)
            continue; // a box of one pixel leaves the image as it is
        const BoxAverage average(radius);
        rowPass(px, tmp.data(), w, h, rowWords, radius, average);
        columnPass(tmp.data(), px, w, h, rowWords, radius);
    }
}
