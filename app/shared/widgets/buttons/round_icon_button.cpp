/*
 * Draws a fixed-size circular icon button. The circle is inset 1 pixel and gets an optional ground
 * fill, then a shade while pressed (or while hovered when the look asks for it), then the icon
 * centred at iconSize, and last the focus ring around the circle.
 */
#include "app/shared/widgets/buttons/round_icon_button.h"

#include "app/shared/widgets/typography/app_icon.h"

#include <QPainter>
#include <QPainterPath>

RoundIconButton::RoundIconButton(const QString &icon, const QString &accessibleName, Look look, std::function<void()> onTap,
                                 QWidget *parent)
    : PressableWidget(parent), m_icon(icon), m_look(std::move(look))
{
    setAccessibleName(accessibleName); // an icon alone says nothing to a screen reader
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Without an action, setOnTap is never called, so the button stays as the base constructor
    // left it: inert and reported as a disabled button.
    if (onTap)
        setOnTap(std::move(onTap));
}

QSize RoundIconButton::sizeHint() const { return QSize(px(m_look.diameter), px(m_look.diameter)); }

void RoundIconButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    if (m_look.ground.isValid())
        p.fillPath(shape, m_look.ground);
    if (isPressed() || (m_look.shadeOnHover && isHovered()))
        p.fillPath(shape, m_look.shade);
    const double icon = pxf(m_look.iconSize);
    // The icon box is iconSize square, centred on the widget's centre.
    const QRectF box(QRectF(rect()).center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon));
    AppIcon::paint(p, box, m_icon, icon, m_look.ink);
    paintFocusRing(p, shape);
}
