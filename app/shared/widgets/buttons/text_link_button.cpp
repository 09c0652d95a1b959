/*
 * Draws a text button: a one-line label, with an optional leading icon, centred in a box 40 units
 * tall with 12 units of padding on each side. textColor() picks the theme's primary colour while
 * there is an action and the disabled colour otherwise. The label, icon, outline and press/hover
 * tint all use that colour.
 */
#include "app/shared/widgets/buttons/text_link_button.h"

#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double padH = 12, buttonHeight = 40, iconSize = 20, iconGap = 8;
}

TextLinkButton::TextLinkButton(const QString &label, std::function<void()> onTap, QWidget *parent)
    : PressableWidget(parent), m_label(new AppText(label, AppTextVariant::titleSmall, this))
{
    m_label->setFontWeight(600);
    m_label->setMaxLines(1);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(label);
    // setAction goes through setOnTap, which sets the cursor and focus policy again from whether
    // onTap is empty, and then colours the label.
    setAction(std::move(onTap));
}

QString TextLinkButton::label() const { return m_label->text(); }

void TextLinkButton::setIcon(const QString &iconName)
{
    // The icon is created on the first call and only renamed after that.
    if (!m_icon) {
        m_icon = new AppIcon(iconName, iconSize, std::nullopt, this);
        m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    } else {
        m_icon->setName(iconName);
    }
    m_icon->setColor(textColor());
    // The size hint grows by iconSize plus iconGap once an icon exists.
    updateGeometry();
    placeChildren();
}

void TextLinkButton::setOutlined(bool outlined)
{
    m_outlined = outlined;
    update();
}

void TextLinkButton::setAction(std::function<void()> onTap)
{
    setOnTap(std::move(onTap));
    m_label->setColor(textColor());
    if (m_icon)
        m_icon->setColor(textColor());
    update();
}

QColor TextLinkButton::textColor() const { return hasOnTap() ? theme().primaryColor : theme().disabledColor; }

QSize TextLinkButton::sizeHint() const
{
    const int icon = m_icon ? px(iconSize + iconGap) : 0;
    return QSize(m_label->sizeHint().width() + icon + px(2 * padH), px(buttonHeight));
}

void TextLinkButton::placeChildren()
{
    const int icon = m_icon ? px(iconSize + iconGap) : 0;
    // The text width is capped to the room left after the padding and the icon, and is never
    // negative. For example, width 100 minus 24 padding minus 28 for the icon leaves 48, so an
    // 80-wide label gets 48.
    const int textW = qMin(m_label->sizeHint().width(), qMax(0, width() - px(2 * padH) - icon));
    // x centres the icon and text together as one group.
    const int x = (width() - textW - icon) / 2;
    if (m_icon)
        m_icon->setGeometry(x, (this->height() - px(iconSize)) / 2, px(iconSize), px(iconSize));
    const int h = m_label->heightForWidth(textW);
    m_label->setGeometry(x + icon, (this->height() - h) / 2, textW, h);
}

void TextLinkButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const double border = m_outlined ? pxf(1.5) : 0;
    // The path is inset by half the border width so the 1.5-unit stroke stays inside the widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2), pxf(12), pxf(12));
    if (m_outlined) {
        p.setPen(QPen(textColor(), border));
        p.drawPath(shape);
    }
    if (isPressed() || isHovered()) {
        QColor ink = textColor();
        // The press tint is twice as strong as the hover tint.
        ink.setAlphaF(isPressed() ? 0.12 : 0.06);
        p.fillPath(shape, ink);
    }
    paintFocusRing(p, shape);
}
