#include "app/shared/widgets/painting/blurred_layer.h"

#include "app/shared/widgets/painting/gaussian_blur.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

void BlurredLayer::paint(QPainter &painter, const QRectF &bounds, double sigma, const std::function<void(QPainter &)> &draw)
{
    const double margin = std::ceil(sigma * 3);
    const QRectF area = bounds.adjusted(-margin, -margin, margin, margin);
    if (area.width() <= 0 || area.height() <= 0)
        return;
    // A wide blur keeps no detail finer than a few pixels, so it is drawn and blurred at a fraction of the size
    // and scaled back smoothly: the same soft picture for a small part of the work.
    const int step = sigma >= 6 ? std::min(4, static_cast<int>(sigma / 3)) : 1;
    QImage img((area.size() / step).toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(1.0 / step, 1.0 / step);
        p.translate(-area.topLeft());
        draw(p);
    }
    if (sigma > 0)
        GaussianBlur::apply(img, sigma / step);
    if (step == 1) {
        painter.drawImage(area.topLeft(), img);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(area.topLeft(), QSizeF(img.size()) * step), img);
    painter.restore();
}
