#include "app/shared/widgets/modals/live_backdrop.h"

#include "app/shared/widgets/painting/gaussian_blur.h"

#include <QPainter>
#include <QWidget>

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

void LiveBackdrop::drawPages(QPainter &painter, const QRegion &logical) const
{
    QWidget *host = m_layer->parentWidget();
    // Everything of the host except the modal layers.
    for (QObject *o : host->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || !w->isVisible() || w->property("vzOverlay").toBool())
            continue;
        const QRegion part = logical.translated(-w->pos()) & w->rect();
        if (part.isEmpty())
            continue;
        // A background only where the widget fills one on screen: a see-through layer (a transparent dialog
        // route) would otherwise cover the page under it with the window colour.
        const QWidget::RenderFlags flags = w->autoFillBackground()
                                               ? QWidget::RenderFlags(QWidget::DrawWindowBackground | QWidget::DrawChildren)
                                               : QWidget::RenderFlags(QWidget::DrawChildren);
        // render() puts the region's top left corner at the offset it is given.
        w->render(&painter, w->pos() + part.boundingRect().topLeft(), part, flags);
    }
}

void LiveBackdrop::rebuild()
{
    QWidget *host = m_layer->parentWidget();
    const qreal dpr = host->devicePixelRatioF();
    m_sharp = QImage(m_layer->size() * dpr, QImage::Format_ARGB32_Premultiplied);
    m_sharp.setDevicePixelRatio(dpr);
    m_sharp.fill(host->palette().window().color());
    {
        QPainter p(&m_sharp);
        drawPages(p, QRegion(m_layer->rect()));
    }
    m_blurred = m_sharp.copy();
    GaussianBlur::apply(m_blurred, m_sigma * dpr);
    m_blurred.setDevicePixelRatio(dpr);
    m_blurredPixels += qint64(m_blurred.width()) * m_blurred.height();
}

QRect LiveBackdrop::takeChanges(const QImage &fresh, const QRect &device)
{
    int top = -1, bottom = -1, left = device.width(), right = -1;
    const size_t rowBytes = size_t(device.width()) * 4;
    for (int y = 0; y < device.height(); ++y) {
        const auto *now = reinterpret_cast<const QRgb *>(fresh.constScanLine(y));
        auto *kept = reinterpret_cast<QRgb *>(m_sharp.scanLine(device.top() + y)) + device.left();
        if (std::memcmp(now, kept, rowBytes) == 0)
            continue;
        int first = 0, last = device.width() - 1;
        while (now[first] == kept[first])
            ++first;
        while (now[last] == kept[last])
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        if (top < 0)
            top = y;
        bottom = y;
        std::memcpy(kept, now, rowBytes);
    }
    if (top < 0)
        return {};
    return QRect(device.left() + left, device.top() + top, right - left + 1, bottom - top + 1);
}

QRegion LiveBackdrop::refresh(const QRegion &region)
{
    QWidget *host = m_layer->parentWidget();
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
    // The pages drawn again where the layer paints; only the pixels that differ are blurred again.
    QList<QRect> changed;
    const QColor ground = host->palette().window().color();
    for (const QRect &r : std::as_const(asked)) {
        const QRect device = deviceRect(r);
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
        if (const QRect c = takeChanges(fresh, device); !c.isEmpty())
            changed << c;
    }
    if (changed.isEmpty())
        return {};
    // A changed pixel's blur reaches this far: the blurred picture changes there, and to work it out the sharp
    // picture is read as far again.
    const int reach = GaussianBlur::reach(m_sigma * dpr);
    QList<QRect> spread;
    for (const QRect &c : std::as_const(changed))
        spread << c.adjusted(-reach, -reach, reach, reach).intersected(m_sharp.rect());
    QRegion redone;
    for (const QRect &out : liveBackdropMerged(spread)) {
        const QRect cut = out.adjusted(-reach, -reach, reach, reach).intersected(m_sharp.rect());
        QImage part = m_sharp.copy(cut);
        GaussianBlur::apply(part, m_sigma * dpr);
        const QPoint from = out.topLeft() - cut.topLeft();
        for (int y = 0; y < out.height(); ++y)
            std::memcpy(m_blurred.scanLine(out.top() + y) + size_t(out.left()) * 4,
                        part.constScanLine(from.y() + y) + size_t(from.x()) * 4, size_t(out.width()) * 4);
        m_blurredPixels += qint64(cut.width()) * cut.height();
        redone += logicalRect(out);
    }
    return redone - region;
}

void LiveBackdrop::paint(QPainter &painter, const QRegion &region) const
{
    if (m_blurred.isNull())
        return;
    const qreal dpr = m_blurred.devicePixelRatio();
    for (const QRect &r : region) {
        const QRect device = deviceRect(r);
        if (!device.isEmpty())
            painter.drawImage(QRectF(QPointF(device.topLeft()) / dpr, QSizeF(device.size()) / dpr), m_blurred, QRectF(device));
    }
}
