/*
 * Builds and paints a pressable button whose label is an AppText child inside horizontal padding.
 * Colours, sizes and radius come from the theme's appButton component each time they are needed. A
 * button without an action counts as disabled, and the variant picks fill and border: filled takes
 * a solid background, outlined a stroked border, text neither. The label colour is set at
 * construction and again on every paint, so it follows a later change of action.
 */
#include "app/shared/widgets/buttons/app_button.h"

#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>
#include <QPainterPath>

AppButton::AppButton(const QString &label, std::function<void()> onPressed, AppButtonVariant variant, QWidget *parent)
    : PressableWidget(parent), m_variant(variant), m_label(new AppText(label, AppTextVariant::titleLarge, this))
{
    // The label is a title-large text, but its size and weight are overridden from the button
    // theme.
    const AppTextStyle &labelStyle = look().label;
    m_label->setFontSize(labelStyle.fontSize);
    m_label->setFontWeight(labelStyle.fontWeight);
    m_label->setMaxLines(1);
    m_label->setTextAlign(Qt::AlignHCenter);
    // Presses go through the label to the button itself.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Stretches across the width; its height is fixed at the theme height.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setOnTap(std::move(onPressed));
    // Set before the first paint; paintEvent sets it again.
    m_label->setColor(foregroundColor());
    setAccessibleName(label);
}

const AppComponentThemes::KitButton &AppButton::look() const { return theme().components.appButton; }

AppButton *AppButton::primary(const QString &label, std::function<void()> onPressed, QWidget *parent)
{
    return new AppButton(label, std::move(onPressed), AppButtonVariant::filled, parent);
}

QString AppButton::label() const { return m_label->text(); }

// Only the filled variant has a fill; outlined and text are transparent.
QColor AppButton::backgroundColor() const
{
    if (m_variant != AppButtonVariant::filled)
        return Qt::transparent;
    return isDisabled() ? look().disabledBackground : look().background;
}

QColor AppButton::foregroundColor() const
{
    if (isDisabled())
        return look().disabledForeground;
    // Without a fill the label stands on the page, so it takes the accent instead of the on-fill colour.
    return m_variant == AppButtonVariant::filled ? look().foreground : look().outline;
}

// For example, a label hint 80 px wide with paddingH 16 at scale 1 gives 112 px.
QSize AppButton::sizeHint() const
{
    return QSize(m_label->sizeHint().width() + px(2 * look().paddingH), px(look().height));
}

// The label may shrink to nothing; only the padding is required.
QSize AppButton::minimumSizeHint() const { return QSize(px(2 * look().paddingH), px(look().height)); }

void AppButton::placeChildren()
{
    const int padH = px(look().paddingH);
    // The label is as tall as it needs at the padded width and is centred vertically. qMax keeps
    // its width from going negative when the button is narrower than its padding.
    const int h = m_label->heightForWidth(width() - 2 * padH);
    m_label->setGeometry(padH, (height() - h) / 2, qMax(0, width() - 2 * padH), h);
}

void AppButton::paintEvent(QPaintEvent *)
{
    m_label->setColor(foregroundColor());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const auto &look = this->look();
    // Only outlined buttons stroke a border. The rectangle is inset by half the stroke so the line
    // stays inside; a 2 px border insets it by 1 px.
    const double border = m_variant == AppButtonVariant::outlined ? pxf(look.outlineWidth) : 0;
    const QRectF r = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    shape.addRoundedRect(r, pxf(look.radius), pxf(look.radius));
    p.setPen(border > 0 ? QPen(isDisabled() ? look.disabledForeground : look.outline, border) : Qt::NoPen);
    p.setBrush(backgroundColor());
    p.drawPath(shape);
    // Pressed ink is laid over the fill in the same rounded shape.
    if (isPressed()) // the ink of a pressed button
        p.fillPath(shape, look.pressedInk);
    paintFocusRing(p, shape);
}
