#include "app/shared/widgets/buttons/app_button.h"

#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>
#include <QPainterPath>

AppButton::AppButton(const QString &label, std::function<void()> onPressed, AppButtonVariant variant, QWidget *parent)
    : PressableWidget(parent), m_variant(variant), m_label(new AppText(label, AppTextVariant::titleLarge, this))
{
    m_label->setFontSize(16);
    m_label->setFontWeight(600);
    m_label->setMaxLines(1);
    m_label->setTextAlign(Qt::AlignHCenter);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setOnTap(std::move(onPressed));
    m_label->setColor(foregroundColor());
}

AppButton *AppButton::primary(const QString &label, std::function<void()> onPressed, QWidget *parent)
{
    return new AppButton(label, std::move(onPressed), AppButtonVariant::filled, parent);
}

QString AppButton::label() const { return m_label->text(); }

QColor AppButton::backgroundColor() const
{
    if (m_variant != AppButtonVariant::filled)
        return Qt::transparent;
    return isDisabled() ? AppColors::withOpacity(theme().disabledColor, 0.12) : theme().primaryColor;
}

QColor AppButton::foregroundColor() const
{
    if (isDisabled())
        return theme().disabledColor;
    // Only the filled button has a background for a white label.
    return m_variant == AppButtonVariant::filled ? AppColors::white() : theme().primaryColor;
}

QSize AppButton::sizeHint() const
{
    return QSize(m_label->sizeHint().width() + px(48), px(buttonHeight));
}

QSize AppButton::minimumSizeHint() const { return QSize(px(48), px(buttonHeight)); }

void AppButton::scaleChanged()
{
    PressableWidget::scaleChanged();
    placeLabel();
}

void AppButton::resizeEvent(QResizeEvent *event)
{
    PressableWidget::resizeEvent(event);
    placeLabel();
}

void AppButton::placeLabel()
{
    const int padH = px(24);
    const int h = m_label->heightForWidth(width() - 2 * padH);
    m_label->setGeometry(padH, (height() - h) / 2, qMax(0, width() - 2 * padH), h);
}

void AppButton::paintEvent(QPaintEvent *)
{
    m_label->setColor(foregroundColor());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const double border = m_variant == AppButtonVariant::outlined ? pxf(1.5) : 0;
    const QRectF r = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    shape.addRoundedRect(r, pxf(cornerRadius), pxf(cornerRadius));
    p.setPen(border > 0 ? QPen(isDisabled() ? theme().disabledColor : theme().primaryColor, border) : Qt::NoPen);
    p.setBrush(backgroundColor());
    p.drawPath(shape);
    if (isPressed()) // the ink of a pressed button
        p.fillPath(shape, AppColors::withOpacity(AppColors::white(), 0.12));
    paintFocusRing(p, shape);
}
