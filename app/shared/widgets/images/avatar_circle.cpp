#include "app/shared/widgets/images/avatar_circle.h"

#include "app/core/config/asset_images.h"

#include <QPainter>
#include <QPainterPath>

AvatarCircle::AvatarCircle(const QString &assetPath, double diameter, Look look, QWidget *parent)
    : ScaledWidget(parent), m_path(assetPath), m_picture(AssetImages::pixmap(assetPath)), m_diameter(diameter), m_look(look)
{
    setFixedSize(sizeHint());
}

void AvatarCircle::setDiameter(double diameter)
{
    m_diameter = diameter;
    setFixedSize(sizeHint());
    update();
}

QSize AvatarCircle::sizeHint() const { return QSize(px(m_diameter), px(m_diameter)); }

void AvatarCircle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double d = std::min(width(), height());
    QRectF box((width() - d) / 2, (height() - d) / 2, d, d);
    if (m_look.halo) {
        p.setPen(Qt::NoPen);
        p.setBrush(*m_look.halo);
        p.drawEllipse(box);
        box = box.adjusted(pxf(4), pxf(4), -pxf(4), -pxf(4));
    }
    QPainterPath circle;
    circle.addEllipse(box);
    p.save();
    p.setClipPath(circle);
    p.fillPath(circle, Qt::white);
    if (!m_picture.isNull())
        p.drawPixmap(box, m_picture, QRectF(m_picture.rect()));
    p.restore();
    if (m_look.ring) {
        const double w = m_look.ringWidth;
        p.setPen(QPen(*m_look.ring, w));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(box.adjusted(w / 2, w / 2, -w / 2, -w / 2));
    }
}
