#include "app/shared/widgets/images/avatar_circle.h"

#include "app/core/config/asset_images.h"
#include "app/shared/widgets/painting/box_shadow.h"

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

void AvatarCircle::setGlow(std::optional<AvatarGlow> glow)
{
    if (m_glow == glow)
        return;
    m_glow = glow;
    setFixedSize(sizeHint());
    update();
}

QSize AvatarCircle::sizeHint() const
{
    const double reach = m_glow ? m_glow->blur + m_glow->spread : 0;
    return QSize(px(m_diameter + 2 * reach), px(m_diameter + 2 * reach));
}

void AvatarCircle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double d = std::min<double>(pxf(m_diameter), std::min(width(), height()));
    QRectF box((width() - d) / 2, (height() - d) / 2, d, d);
    if (m_glow) {
        const double spread = pxf(m_glow->spread);
        QPainterPath glow;
        glow.addEllipse(box.adjusted(-spread, -spread, spread, spread));
        m_glowShadow.paint(p, BoxShadow{m_glow->color, QPointF(), pxf(m_glow->blur)}, glow);
    }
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
