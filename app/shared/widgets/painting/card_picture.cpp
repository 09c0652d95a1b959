/*
 * Paints a rounded card and its shadow into a kept picture, then copies that picture to the box's
 * top-left. The picture is painted again only when the size, inset, radius, shadow, fill or pixel
 * ratio changes. The theme variant turns a theme card's margin, radius and elevation into pixels
 * and a shadow before passing them on.
 */
#include "app/shared/widgets/painting/card_picture.h"

#include <QPainter>
#include <QPainterPath>

void CardPicture::paint(QPainter &painter, const QRectF &box, double inset, double radius, const BoxShadow &shadow,
                        QColor fill)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Only the size is compared, not the position: the picture is painted at the origin, so moving
    // the box reuses it.
    if (m_picture.isNull() || box.size() != m_box.size() || inset != m_inset || radius != m_radius
        || !(shadow == m_shadow) || fill != m_fill || m_picture.devicePixelRatio() != dpr) {
        m_box = box;
        m_inset = inset;
        m_radius = radius;
        m_shadow = shadow;
        m_fill = fill;
        // The image is in device pixels; a 100×50 box at ratio 2 gives a 200×100 image.
        m_picture = QImage((box.size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        m_picture.setDevicePixelRatio(dpr);
        m_picture.fill(Qt::transparent);
        QPainter p(&m_picture);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(QPointF(0, 0), box.size()).adjusted(inset, inset, -inset, -inset), radius, radius);
        shadow.paint(p, shape);
        p.fillPath(shape, fill);
    }
    painter.drawImage(box.topLeft(), m_picture);
}

void CardPicture::paintThemeCard(QPainter &painter, const QRectF &box, const AppComponentThemes::Card &card, double scale)
{
    paint(painter, box, card.margin * scale, card.radius * scale, elevationShadow(card.shadow, card.elevation, scale),
          card.color);
}

BoxShadow CardPicture::elevationShadow(QColor color, double elevation, double scale)
{
    // For elevation 4 at scale 1.5, the shadow falls 3 px down with a 15 px blur radius.
    return BoxShadow{color, QPointF(0, elevation * 0.5 * scale), elevation * 2.5 * scale};
}
