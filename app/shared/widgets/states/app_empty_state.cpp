/*
 * Builds an empty or offline state from a picture, a message and, only when a retry action is
 * given, a tappable button, then stacks them as one centred column. scaleChanged picks the tablet
 * or phone sizes for the picture and message, and placeChildren measures that column at the
 * current width and lays it out top to bottom.
 */
#include "app/shared/widgets/states/app_empty_state.h"

#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/images/asset_image.h"
#include "app/shared/widgets/typography/app_text.h"

AppEmptyState::AppEmptyState(const QString &message, const QString &image, std::function<void()> onRetry,
                             QWidget *parent, AppEmptyStateTheme look)
    : ScaledWidget(parent), m_look(look), m_image(new AssetImage(image, look.image, this)),
      m_message(new AppText(message, AppTextVariant::titleMedium, this))
{
    m_message->setColor(m_look.message);
    m_message->setTextAlign(Qt::AlignHCenter);
    if (onRetry) {
        auto *label = new AppText(QStringLiteral("Try again"), AppTextVariant::titleLarge);
        label->setColor(m_look.buttonLabel);
        label->setFontWeight(700);
        label->setTextAlign(Qt::AlignHCenter);
        m_button = new AppPressedContainer(label, m_look.button, this);
        m_button->setShadowColor(m_look.buttonEdge);
        m_button->setRadius(m_look.buttonRadius);
        m_button->setDepth(m_look.buttonDepth);
        m_button->setPadding(QMarginsF(0, m_look.buttonPaddingV, 0, m_look.buttonPaddingV));
        m_button->setEnableHover(false);
        m_button->setOnTap(std::move(onRetry));
        m_button->setAccessibleName(QStringLiteral("Try again"));
    }
}

void AppEmptyState::scaleChanged()
{
    m_image->setDesignHeight(pick(m_look.imageTablet, m_look.image));
    if (isTablet())
        m_message->setFontSize(m_look.messageSizeTablet);
    else
        m_message->setFontSize(std::nullopt);
    ScaledWidget::scaleChanged();
}

void AppEmptyState::placeChildren()
{
    const int pad = px(pick(m_look.paddingTablet, m_look.padding));
    // The inner width never drops below 1, so heightForWidth is never asked about a zero or
    // negative width when the widget is narrower than its padding.
    const int inner = qMax(1, width() - 2 * pad);
    const QSize img = m_image->sizeHint();
    const int msgH = m_message->heightForWidth(inner);
    int total = img.height() + px(pick(m_look.gapTablet, m_look.gap)) + msgH;
    const int buttonW = px(m_look.buttonWidth);
    const int buttonH = m_button ? m_button->heightForWidth(buttonW) : 0;
    // The total is the picture, the gap and the message, plus the button gap and the button's
    // height when there is a button; the placement below steps down in the same order.
    if (m_button)
        total += px(m_look.buttonGap) + buttonH;
    // The free height is split evenly above and below. For example, a height of 600 and a total of
    // 400 put the top at 100. When the column is taller than the widget, y stays 0 and the column
    // runs off the bottom.
    int y = qMax(0, (height() - total) / 2);
    m_image->setGeometry((width() - img.width()) / 2, y, img.width(), img.height());
    y += img.height() + px(pick(m_look.gapTablet, m_look.gap));
    m_message->setGeometry(pad, y, inner, msgH);
    y += msgH;
    if (m_button)
        m_button->setGeometry((width() - buttonW) / 2, y + px(m_look.buttonGap), buttonW, buttonH);
}
