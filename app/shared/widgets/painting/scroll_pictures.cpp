#include "app/shared/widgets/painting/scroll_pictures.h"

#include "app/shared/widgets/painting/picture_job.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
QImage transparentImage(QSize size, qreal ratio)
{
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

// Where the open scroll's parchment lies and where the unrolling one lies now, along x (pixels of the area).
struct Stretch {
    double openLeft, openRight, left, right;

    // Lays rows [top, bottom) of `open` down: columns within `keep` of the open parchment's edges (and all
    // beyond them) shifted with their edge, the columns between stretched to the parchment's width now. When the
    // parchment is narrower than the two kept parts, each side keeps up to the middle. `middle` false leaves
    // out the stretched part (it lies under the parchment).
    void draw(QPainter &painter, const QImage &open, double top, double bottom, double keep, bool middle) const
    {
        const double ratio = open.devicePixelRatio(), width = open.width() / ratio;
        const double half = std::floor((right - left) / 2 * ratio) / ratio;
        keep = std::ceil(keep * ratio) / ratio; // the pieces meet on whole device pixels
        const double kept = std::min(keep, half);
        const double height = bottom - top;
        if (height <= 0)
            return;
        const auto piece = [&](double from, double to, double targetFrom, double targetTo) {
            if (to > from && targetTo > targetFrom)
                painter.drawImage(QRectF(targetFrom, top, targetTo - targetFrom, height), open,
                                  QRectF(from * ratio, top * ratio, (to - from) * ratio, height * ratio));
        };
        piece(0, openLeft + kept, left - openLeft, left + kept);
        piece(openRight - kept, width, right - kept, right + (width - openRight));
        if (middle && keep < half)
            piece(openLeft + keep, openRight - keep, left + keep, right - keep);
    }
};
} // namespace

ScrollPictures::ScrollPictures(const ScrollPainter &style, QSize size, qreal ratio)
    : m_style(style), m_size(size), m_ratio(ratio)
{
    m_style.progress = 1;
    m_open = transparentImage(size, ratio);
    m_shadow = transparentImage(size, ratio);
    m_parchment = transparentImage(size, ratio);
    // The open scroll's left knobs stand out past its left edge, the right ones past its right edge: the rods are
    // painted on a picture wider by a margin each side.
    const ScrollPainter::Geometry g = ScrollPainter::geometry(QSizeF(size), 1);
    m_rodMargin = std::ceil(0.2 * g.rodWidth) + 2;
    QImage rods = transparentImage(QSize(size.width() + 2 * int(m_rodMargin), size.height()), ratio);
    paintInOneJob([&] {
        const QSizeF area(size);
        {
            QPainter p(&m_open);
            m_style.paint(p, area);
        }
        {
            QPainter p(&m_shadow);
            m_style.paintShadow(p, area);
        }
        {
            QPainter p(&m_parchment);
            m_style.paintParchment(p, area);
        }
        QPainter p(&rods);
        p.translate(m_rodMargin, 0);
        m_style.paintRods(p, area);
    });
    // Each rod with its knobs, cut at the middle of the open scroll's parchment.
    m_rodsSplit = int(std::round((m_rodMargin + g.parchmentLeft + g.parchmentWidth / 2) * ratio));
    m_leftRod = rods.copy(0, 0, m_rodsSplit, rods.height());
    m_rightRod = rods.copy(m_rodsSplit, 0, rods.width() - m_rodsSplit, rods.height());
}

QImage ScrollPictures::frame(double progress) const
{
    const double p = std::clamp(progress, 0.0, 1.0);
    if (p >= 1)
        return m_open;
    ScrollPainter closed = m_style;
    closed.progress = p;
    if (p <= 0)
        return closed.picture(m_size, m_ratio);
    QImage image = transparentImage(m_size, m_ratio);
    paintAsOneJob(image, [this, p](QPainter &painter) { paintUnrolling(painter, p); });
    return image;
}

void ScrollPictures::paintUnrolling(QPainter &painter, double progress) const
{
    const QSizeF area(m_size);
    const ScrollPainter::Geometry open = ScrollPainter::geometry(area, 1), now = ScrollPainter::geometry(area, progress);
    const double top = now.bandTop, bottom = now.bandTop + now.bandHeight;
    // Each side moves by whole device pixels (within half a pixel of where it belongs): what is shifted keeps
    // its crisp edges, and the rods meet the parchment's edges as at rest.
    const auto whole = [this](double x) { return std::round(x * m_ratio) / m_ratio; };
    const double openRight = open.parchmentLeft + open.parchmentWidth;
    const double leftShift = whole(now.parchmentLeft - open.parchmentLeft);
    const double rightShift = whole(now.parchmentLeft + now.parchmentWidth - openRight);
    const Stretch stretch{open.parchmentLeft, openRight, open.parchmentLeft + leftShift, openRight + rightShift};
    // Only the stretched middle is resampled, smoothly.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (progress > 0.02 && now.parchmentWidth > 0) {
        // The shadow shows above, below and beside the parchment only; its corners keep their round fall-off.
        const double reach = 3 * ScrollPainter::shadowBlur + 2;
        stretch.draw(painter, m_shadow, 0, top + 1, reach, true);
        stretch.draw(painter, m_shadow, bottom - 1, area.height(), reach, true);
        stretch.draw(painter, m_shadow, top + 1, bottom - 1, 2, false);
    }
    if (now.parchmentWidth > 0) {
        // The edges keep their outline; the shades, grain, lines and curls are stretched with the parchment.
        stretch.draw(painter, m_parchment, 0, area.height(), 2, true);
    }
    // Closed far enough, the rods overlap and the parchment between them has no width: they follow their own places.
    painter.drawImage(QPointF(whole(now.leftRod - open.leftRod) - m_rodMargin, 0), m_leftRod);
    painter.drawImage(QPointF(m_rodsSplit / m_ratio - m_rodMargin + whole(now.rightRod - open.rightRod), 0), m_rightRod);
}
