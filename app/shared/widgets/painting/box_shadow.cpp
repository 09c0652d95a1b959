/*
 * Paints a shape's shadow: the shape moved by the offset, filled with the shadow colour and
 * blurred. BoxShadow::paint fills the shape directly when there is no blur, and otherwise draws
 * the image that blurred builds. CachedBoxShadow keeps the last blurred image and blurs again only
 * when the shadow, the shape or the pixel ratio changes.
 */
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
    if (blurRadius <= 0) {
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPath(shape.translated(offset));
        painter.restore();
        return;
    }
    QPointF topLeft;
    const QImage img = blurred(shape, painter.device() ? painter.device()->devicePixelRatioF() : 1.0, topLeft);
    painter.drawImage(topLeft, img);
}

QImage BoxShadow::blurred(const QPainterPath &shape, qreal dpr, QPointF &topLeft) const
{
    if (blurRadius <= 0)
        return {};
    const QPainterPath moved = shape.translated(offset);
    const double sigma = sigmaFor(blurRadius);
    // Three sigmas of margin hold almost all of the blur's spread; sigma 4 gives 12 units on each
    // side.
    const int margin = static_cast<int>(std::ceil(sigma * 3));
    const QRectF bounds = moved.boundingRect().adjusted(-margin, -margin, margin, margin);
    // Sized in device pixels, plus one pixel to cover bounds that round down.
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
    // The ratio is set after blurring so the image draws back at its logical size at topLeft.
    img.setDevicePixelRatio(dpr);
    topLeft = bounds.topLeft();
    return img;
}

void CachedBoxShadow::paint(QPainter &painter, const BoxShadow &shadow, const QPainterPath &shape)
{
    if (shadow.color.alpha() == 0 || shadow.blurRadius <= 0) {
        shadow.paint(painter, shape);
        return;
    }
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Blurs again when the image is missing or the shadow, the exact shape or the ratio has
    // changed; m_blurs counts each new blur.
    if (m_image.isNull() || !(shadow == m_shadow) || dpr != m_dpr || shape != m_shape) {
        m_image = shadow.blurred(shape, dpr, m_topLeft);
        m_shadow = shadow;
        m_shape = shape;
        m_dpr = dpr;
        ++m_blurs;
    }
    painter.drawImage(m_topLeft, m_image);
}
