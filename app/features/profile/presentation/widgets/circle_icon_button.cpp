/*
 * Draws a round, icon-only pressable button of a fixed design diameter: a filled circle, a centred
 * icon half as wide, and the kit's focus ring along the same circle. The press state from
 * PressableWidget darkens the ground.
 */
#include "app/features/profile/presentation/widgets/circle_icon_button.h"

#include "app/shared/widgets/typography/app_icon.h"

#include <QPainter>
#include <QPainterPath>

CircleIconButton::CircleIconButton(const QString &icon, const QString &accessibleName, double diameter, QColor ground,
                                   QColor iconColor, std::function<void()> onTap, QWidget *parent)
    : PressableWidget(parent), m_icon(icon), m_diameter(diameter), m_ground(ground), m_iconColor(iconColor)
{
    setAccessibleName(accessibleName);
    setToolTip(accessibleName);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setOnTap(std::move(onTap));
}

QSize CircleIconButton::sizeHint() const { return QSize(px(m_diameter), px(m_diameter)); }

void CircleIconButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    // The circle is inset by one pixel on every side so its antialiased edge stays inside the
    // widget.
    circle.addEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    p.fillPath(circle, isPressed() ? m_ground.darker(110) : m_ground);
    AppIcon::paint(p, rect(), m_icon, pxf(m_diameter * 0.5), m_iconColor, IconStyle::filled);
    paintFocusRing(p, circle);
}
