#include "app/shared/widgets/painting/blurred_layer.h"

#include "app/shared/widgets/painting/gaussian_blur.h"

#include <QImage>
#include <QPainter>

#include <cmath>

void BlurredLayer::paint(QPainter &painter, const QRectF &bounds, double sigma, const std::function<void(QPainter &)> &draw)
{
    const double margin = std::ceil(sigma * 3);
    const QRectF area = bounds.adjusted(-margin, -margin, margin, margin);
    if (area.width() <= 0 || area.height() <= 0)
        return;
    QImage img(area.size().toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(-area.topLeft());
        draw(p);
    }
    if (sigma > 0)
        GaussianBlur::apply(img, sigma);
    painter.drawImage(area.topLeft(), img);
}
