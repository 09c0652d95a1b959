#include "app/features/games/maths_challenge/presentation/widgets/maths_close_button.h"

#include "app/features/games/maths_challenge/presentation/widgets/maths_palette.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_icons.h"

#include <QPainter>
#include <QPainterPath>

MathsCloseButton::MathsCloseButton(double size, QWidget *parent) : PressableWidget(parent), m_size(size)
{
    setAccessibleName(QStringLiteral("Close"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize MathsCloseButton::sizeHint() const { return QSize(px(m_size), px(m_size)); }

void MathsCloseButton::scaleChanged()
{
    PressableWidget::scaleChanged();
    updateGeometry();
}

void MathsCloseButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double d = qMin(width(), height());
    const QRectF box((width() - d) / 2 + 1, (height() - d) / 2 + 1, d - 2, d - 2);
    QPainterPath circle;
    circle.addEllipse(box);
    p.fillPath(circle, isPressed() ? MathsPalette::grey300() : MathsPalette::grey200());
    AppIcon::paint(p, box, AppIcons::close.name, d * 0.55, MathsPalette::grey800());
    paintFocusRing(p, circle);
}
