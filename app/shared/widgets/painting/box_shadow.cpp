#include "app/shared/widgets/painting/box_shadow.h"

#include "app/shared/widgets/painting/gaussian_blur.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

void BoxShadow::paint(QPainter &painter, const QPainterPath &shape) const
{
    if (color.alpha() == 0)
        return;
    const QPainterPath moved = shape.translated(offset);
    if (blurRadius <= 0) {
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPath(moved);
        painter.restore();
        return;
    }
    const double sigma = sigmaFor(blurRadius);
    const int margin = static_cast<int>(std::ceil(sigma * 3));
    const QRectF bounds = moved.boundingRect().adjusted(-margin, -margin, margin, margin);
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QImage img((bounds.size() * dpr).toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        p.translate(-bounds.topLeft());
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPath(moved);
    }
    GaussianBlur::apply(img, sigma * dpr);
    img.setDevicePixelRatio(dpr);
    painter.drawImage(bounds.topLeft(), img);
}
