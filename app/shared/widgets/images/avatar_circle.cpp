/*
 * Paints an avatar circle over an optional glow. The glow is drawn on every paint through a kept
 * shadow, while the circle (halo, white ground, clipped picture, ring) is drawn by the static
 * paintCircle into a kept image, redrawn only when the size, the fitted diameter or the pixel
 * ratio changes. setDiameter and setGlow refix the widget's size from sizeHint.
 */
#include "app/shared/widgets/images/avatar_circle.h"

#include "app/core/config/asset_images.h"
#include "app/shared/widgets/painting/box_shadow.h"

#include <QPainter>
#include <QPainterPath>

AvatarCircle::AvatarCircle(const QString &assetPath, double diameter, Look look, QWidget *parent)
    : ScaledWidget(parent), m_path(assetPath), m_picture(assetPath.isEmpty() ? QPixmap() : AssetImages::pixmap(assetPath)), m_diameter(diameter), m_look(look)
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
    // Reach is blur plus spread on each side: diameter 48, blur 8 and spread 4 give a 72-unit
    // square.
    const double reach = m_glow ? m_glow->blur + m_glow->spread : 0;
    return QSize(px(m_diameter + 2 * reach), px(m_diameter + 2 * reach));
}

void AvatarCircle::paintCircle(QPainter &p, QRectF box, const QPixmap &picture, const Look &look, double haloInset)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (look.halo) {
        p.setPen(Qt::NoPen);
        p.setBrush(*look.halo);
        p.drawEllipse(box);
        // The picture and ring sit inside the halo, leaving a halo band haloInset wide.
        box = box.adjusted(haloInset, haloInset, -haloInset, -haloInset);
    }
    QPainterPath circle;
    circle.addEllipse(box);
    p.save();
    p.setClipPath(circle);
    p.fillPath(circle, Qt::white);
    if (!picture.isNull())
        p.drawPixmap(box, picture, QRectF(picture.rect()));
    p.restore();
    if (look.ring) {
        const double w = look.ringWidth;
        p.setPen(QPen(*look.ring, w));
        p.setBrush(Qt::NoBrush);
        // Inset by half the pen width so the stroke stays inside the circle's box.
        p.drawEllipse(box.adjusted(w / 2, w / 2, -w / 2, -w / 2));
    }
    p.restore();
}

void AvatarCircle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The circle never grows past the widget's shorter side and is centred, leaving the margin for
    // the glow.
    const double d = std::min<double>(pxf(m_diameter), std::min(width(), height()));
    const QRectF box((width() - d) / 2, (height() - d) / 2, d, d);
    if (m_glow) {
        const double spread = pxf(m_glow->spread);
        QPainterPath glow;
        glow.addEllipse(box.adjusted(-spread, -spread, spread, spread));
        m_glowShadow.paint(p, BoxShadow{m_glow->color, QPointF(), pxf(m_glow->blur)}, glow);
    }
    const qreal dpr = devicePixelRatioF();
    // The look and picture have no setter, so only size, diameter and pixel ratio can make the
    // kept image stale.
    if (m_circle.isNull() || m_circleSize != size() || m_circleDiameter != d || m_circle.devicePixelRatio() != dpr) {
        m_circle = QImage(size() * dpr, QImage::Format_ARGB32_Premultiplied);
        m_circle.setDevicePixelRatio(dpr);
        m_circle.fill(Qt::transparent);
        m_circleSize = size();
        m_circleDiameter = d;
        ++m_circlePaints;
        QPainter q(&m_circle);
        paintCircle(q, box, m_picture, m_look, pxf(4));
    }
    p.drawImage(0, 0, m_circle);
}
