#include "app/shared/widgets/painting/blurred_layer.h"

#include "app/shared/widgets/painting/gaussian_blur.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// The offscreen image of a layer: the bounds grown by three sigmas, in pixels `step` wide.
struct LayerGrid {
    double margin = 0;
    QRectF area;
    int step = 1;
    QSize size;

    LayerGrid(const QRectF &bounds, double sigma)
        : margin(std::ceil(sigma * 3)), area(bounds.adjusted(-margin, -margin, margin, margin)),
          // A wide blur keeps no detail finer than a few pixels, so it is drawn and blurred at a fraction of the
          // size and scaled back smoothly: the same soft picture for a small part of the work.
          step(sigma >= 6 ? std::min(4, static_cast<int>(sigma / 3)) : 1),
          size(area.width() > 0 && area.height() > 0 ? (area.size() / step).toSize() + QSize(1, 1) : QSize())
    {
    }

    // The grid's pixels that `part`'s blur can reach (the part grown by the margin), inside the grid.
    QRect cutFor(const QRectF &part) const
    {
        const QRectF grown = part.adjusted(-margin, -margin, margin, margin).translated(-area.topLeft());
        const int left = std::max(0, static_cast<int>(std::floor(grown.left() / step)));
        const int top = std::max(0, static_cast<int>(std::floor(grown.top() / step)));
        const int right = std::min(size.width(), static_cast<int>(std::ceil(grown.right() / step)) + 1);
        const int bottom = std::min(size.height(), static_cast<int>(std::ceil(grown.bottom() / step)) + 1);
        return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    }

    // Draws, blurs and lays down the grid's pixels in `cut`.
    void paintCut(QPainter &painter, const QRect &cut, double sigma, const std::function<void(QPainter &)> &draw) const
    {
        if (cut.isEmpty())
            return;
        QImage img(cut.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            if (!cut.topLeft().isNull())
                p.translate(-cut.topLeft());
            p.scale(1.0 / step, 1.0 / step);
            p.translate(-area.topLeft());
            draw(p);
        }
        if (sigma > 0)
            GaussianBlur::apply(img, sigma / step);
        const QPointF origin = area.topLeft() + QPointF(cut.topLeft()) * step;
        if (step == 1) {
            painter.drawImage(origin, img);
            return;
        }
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(origin, QSizeF(img.size()) * step), img);
        painter.restore();
    }
};
} // namespace

void BlurredLayer::paint(QPainter &painter, const QRectF &bounds, double sigma, const std::function<void(QPainter &)> &draw)
{
    const LayerGrid grid(bounds, sigma);
    if (grid.size.isEmpty())
        return;
    grid.paintCut(painter, QRect(QPoint(0, 0), grid.size), sigma, draw);
}

void BlurredLayer::paintParts(QPainter &painter, const QRectF &bounds, const QList<QRectF> &parts, double sigma,
                              const std::function<void(QPainter &)> &draw)
{
    const LayerGrid grid(bounds, sigma);
    if (grid.size.isEmpty())
        return;
    QList<QRect> cuts;
    for (const QRectF &part : parts) {
        const QRect cut = grid.cutFor(part);
        for (const QRect &other : std::as_const(cuts))
            if (cut.intersects(other)) {
                grid.paintCut(painter, QRect(QPoint(0, 0), grid.size), sigma, draw);
                return;
            }
        cuts << cut;
    }
    for (const QRect &cut : std::as_const(cuts))
        grid.paintCut(painter, cut, sigma, draw);
}
