#include "app/shared/widgets/modals/live_backdrop.h"

#include "app/shared/widgets/painting/gaussian_blur.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// More rectangles than this in a paint's region are drawn again as one: each costs a pass over the pages.
constexpr int liveBackdropMostRects = 8;

// Joins rectangles that overlap until none do: each is then blurred once.
QList<QRect> liveBackdropMerged(QList<QRect> rects)
{
    for (bool joined = true; joined;) {
        joined = false;
        for (qsizetype i = 0; i < rects.size() && !joined; ++i)
            for (qsizetype j = i + 1; j < rects.size() && !joined; ++j)
                if (rects[i].intersects(rects[j])) {
                    rects[i] = rects[i].united(rects[j]);
                    rects.removeAt(j);
                    joined = true;
                }
    }
    return rects;
}
} // namespace

LiveBackdrop::LiveBackdrop(QWidget *layer, double sigma) : m_layer(layer), m_sigma(sigma) {}

QRect LiveBackdrop::deviceRect(const QRectF &logical) const
{
    const qreal dpr = m_sharp.devicePixelRatio();
    const QPoint topLeft(int(std::floor(logical.left() * dpr)), int(std::floor(logical.top() * dpr)));
    const QPoint end(int(std::ceil(logical.right() * dpr)), int(std::ceil(logical.bottom() * dpr)));
    return QRect(topLeft, end - QPoint(1, 1)).intersected(m_sharp.rect());
}

QRect LiveBackdrop::logicalRect(const QRect &device) const
{
    const qreal dpr = m_sharp.devicePixelRatio();
    return QRectF(QPointF(device.topLeft()) / dpr, QSizeF(device.size()) / dpr).toAlignedRect();
}

void LiveBackdrop::setPages(QWidget *pages)
{
    m_pages = pages;
    m_sharp = QImage();
}

QWidget *LiveBackdrop::pages() const { return m_pages ? m_pages.data() : m_layer->parentWidget(); }

void LiveBackdrop::drawPages(QPainter &painter, const QRegion &logical) const
{
    QWidget *host = pages();
    // The layer's corner in the pages' coordinates.
    const QPoint at = m_layer->mapTo(host, QPoint(0, 0));
    // Everything of the host except the modal layers and what holds this one.
    for (QObject *o : host->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || !w->isVisible() || w->property("vzOverlay").toBool() || w->isAncestorOf(m_layer))
            continue;
        const QRegion part = logical.translated(at - w->pos()) & w->rect();
        if (part.isEmpty())
            continue;
        // A background only where the widget fills one on screen: a see-through layer (a transparent dialog
        // route) would otherwise cover the page under it with the window colour.
        const QWidget::RenderFlags flags = w->autoFillBackground()
                                               ? QWidget::RenderFlags(QWidget::DrawWindowBackground | QWidget::DrawChildren)
                                               : QWidget::RenderFlags(QWidget::DrawChildren);
        // render() puts the region's top left corner at the offset it is given.
        w->render(&painter, w->pos() - at + part.boundingRect().topLeft(), part, flags);
    }
}

namespace {
// Changed pixels are found, and blurred again, by squares of this many device pixels.
constexpr int liveBackdropTile = 32;

// The reduction that leaves the blur at least this wide in the reduced picture, at most 4.
int liveBackdropFactor(double deviceSigma) { return std::clamp(int(deviceSigma / 2.5), 1, 4); }

QRect liveBackdropOnGrid(const QRect &r, int grid, const QRect &bounds)
{
    const int left = r.left() / grid * grid, top = r.top() / grid * grid;
    const int right = (r.right() / grid + 1) * grid - 1, bottom = (r.bottom() / grid + 1) * grid - 1;
    return QRect(QPoint(left, top), QPoint(right, bottom)).intersected(bounds);
}
} // namespace

double LiveBackdrop::smallSigma() const { return m_sigma * m_sharp.devicePixelRatio() / m_factor; }

void LiveBackdrop::shrink(const QRect &device)
{
    // `device` starts on the block grid; blocks cut by the picture's edge average the pixels they hold.
    const int f = m_factor;
    const QRect blocks(device.left() / f, device.top() / f, (device.width() + f - 1) / f, (device.height() + f - 1) / f);
    for (int by = blocks.top(); by <= blocks.bottom(); ++by) {
        auto *out = reinterpret_cast<QRgb *>(m_small.scanLine(by));
        const int y0 = by * f, y1 = std::min(y0 + f, device.bottom() + 1);
        for (int bx = blocks.left(); bx <= blocks.right(); ++bx) {
            const int x0 = bx * f, x1 = std::min(x0 + f, device.right() + 1);
            unsigned a = 0, r = 0, g = 0, b = 0;
            for (int y = y0; y < y1; ++y) {
                const auto *in = reinterpret_cast<const QRgb *>(m_sharp.constScanLine(y));
                for (int x = x0; x < x1; ++x) {
                    const QRgb p = in[x];
                    a += qAlpha(p); r += qRed(p); g += qGreen(p); b += qBlue(p);
                }
            }
            const unsigned n = unsigned((y1 - y0) * (x1 - x0)), half = n / 2;
            out[bx] = qRgba(int((r + half) / n), int((g + half) / n), int((b + half) / n), int((a + half) / n));
        }
    }
}

void LiveBackdrop::rebuild()
{
    QWidget *host = pages();
    const qreal dpr = host->devicePixelRatioF();
    m_factor = liveBackdropFactor(m_sigma * dpr);
    m_sharp = QImage(m_layer->size() * dpr, QImage::Format_ARGB32_Premultiplied);
    m_sharp.setDevicePixelRatio(dpr);
    m_sharp.fill(host->palette().window().color());
    {
        QPainter p(&m_sharp);
        drawPages(p, QRegion(m_layer->rect()));
    }
    const int f = m_factor;
    m_small = QImage((m_sharp.width() + f - 1) / f, (m_sharp.height() + f - 1) / f, QImage::Format_ARGB32_Premultiplied);
    shrink(m_sharp.rect());
    m_blurred = m_small.copy();
    GaussianBlur::apply(m_blurred, smallSigma());
    m_blurred.setDevicePixelRatio(dpr / f);
    m_blurredPixels += qint64(m_blurred.width()) * m_blurred.height();
}

QList<QRect> LiveBackdrop::takeChanges(const QImage &fresh, const QRect &device)
{
    QList<QRect> changed;
    for (int ty = 0; ty < device.height(); ty += liveBackdropTile) {
        const int rows = std::min(liveBackdropTile, device.height() - ty);
        for (int tx = 0; tx < device.width(); tx += liveBackdropTile) {
            const int columns = std::min(liveBackdropTile, device.width() - tx);
            const size_t bytes = size_t(columns) * 4;
            int y = 0;
            while (y < rows
                   && std::memcmp(fresh.constScanLine(ty + y) + size_t(tx) * 4,
                                  m_sharp.constScanLine(device.top() + ty + y) + size_t(device.left() + tx) * 4, bytes) == 0)
                ++y;
            if (y == rows)
                continue;
            for (y = 0; y < rows; ++y)
                std::memcpy(m_sharp.scanLine(device.top() + ty + y) + size_t(device.left() + tx) * 4,
                            fresh.constScanLine(ty + y) + size_t(tx) * 4, bytes);
            const QRect tile(device.left() + tx, device.top() + ty, columns, rows);
            shrink(tile);
            changed << tile;
        }
    }
    return changed;
}

QRegion LiveBackdrop::refresh(const QRegion &region)
{
    QWidget *host = m_layer->parentWidget() ? pages() : nullptr;
    if (!host || m_layer->width() <= 0 || m_layer->height() <= 0)
        return {};
    const qreal dpr = host->devicePixelRatioF();
    if (m_sharp.isNull() || m_sharp.size() != m_layer->size() * dpr || m_sharp.devicePixelRatio() != dpr) {
        rebuild();
        return QRegion(m_layer->rect()) - region;
    }
    QList<QRect> asked(region.begin(), region.end());
    if (asked.size() > liveBackdropMostRects)
        asked = {region.boundingRect()};
    // The pages drawn again over whole tiles where the layer paints; only the tiles that differ are blurred again.
    QList<QRect> changed;
    const QColor ground = host->palette().window().color();
    for (const QRect &r : std::as_const(asked)) {
        const QRect device = liveBackdropOnGrid(deviceRect(r), liveBackdropTile, m_sharp.rect());
        if (device.isEmpty())
            continue;
        QImage fresh(device.size(), QImage::Format_ARGB32_Premultiplied);
        fresh.setDevicePixelRatio(dpr);
        fresh.fill(ground);
        {
            QPainter p(&fresh);
            p.translate(-QPointF(device.topLeft()) / dpr);
            drawPages(p, QRegion(logicalRect(device)));
        }
        changed << takeChanges(fresh, device);
    }
    if (changed.isEmpty())
        return {};
    // A changed pixel's blur reaches this far: the blurred picture changes there, and to work it out the reduced
    // picture is read as far again (all in reduced pixels).
    const int f = m_factor;
    const int reach = GaussianBlur::reach(smallSigma());
    const QRect smallBounds = m_small.rect();
    QList<QRect> spread;
    for (const QRect &c : std::as_const(changed)) {
        const QRect small(c.left() / f, c.top() / f, (c.width() + f - 1) / f, (c.height() + f - 1) / f);
        spread << small.adjusted(-reach, -reach, reach, reach).intersected(smallBounds);
    }
    QRegion redone;
    for (const QRect &out : liveBackdropMerged(spread)) {
        const QRect cut = out.adjusted(-reach, -reach, reach, reach).intersected(smallBounds);
        QImage part = m_small.copy(cut);
        GaussianBlur::apply(part, smallSigma());
        const QPoint from = out.topLeft() - cut.topLeft();
        for (int y = 0; y < out.height(); ++y)
            std::memcpy(m_blurred.scanLine(out.top() + y) + size_t(out.left()) * 4,
                        part.constScanLine(from.y() + y) + size_t(from.x()) * 4, size_t(out.width()) * 4);
        m_blurredPixels += qint64(cut.width()) * cut.height();
        // Drawn scaled up smoothly, a blurred pixel colours device pixels up to one of its own away.
        const QRect shown = out.adjusted(-1, -1, 1, 1);
        redone += logicalRect(QRect(shown.topLeft() * f, shown.size() * f).intersected(m_sharp.rect()));
    }
    return redone - region;
}

void LiveBackdrop::paint(QPainter &painter, const QRegion &region) const
{
    if (m_blurred.isNull())
        return;
    // The whole picture drawn scaled up under a clip: each reduced pixel lands where it was taken from, and the
    // smooth scaling reads across the region's edges as it would inside it.
    const qreal scale = m_factor / m_sharp.devicePixelRatio();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRegion(region, Qt::IntersectClip);
    painter.drawImage(QRectF(0, 0, m_blurred.width() * scale, m_blurred.height() * scale), m_blurred);
    painter.restore();
}
