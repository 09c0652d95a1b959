/*
 * Lays out a prompt and a tappable link in one of two forms. In the link form, a local LinkButton
 * holds an AppText label padded 8 units left and right and 16 above and below. placeChildren sets
 * them side by side and centred when both fit, or else wraps the prompt across the full width with
 * the link centred under it. heightForWidth makes the same fit test, so the height it reports
 * matches that placement. In the footer form, a DesignBox row holds a TextLinkButton, and m_footer
 * makes the sizing, styling and placing methods defer to ScaledWidget.
 */
#include "app/shared/widgets/buttons/prompt_link_row.h"

#include "app/shared/widgets/modals/snack_bar_messenger.h"

#include "app/core/theme/app_colors.h"
#include "app/shared/widgets/buttons/text_link_button.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/onboarding/onboarding_theme.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// The text button around the link: 8 units left and right, 16 above and below.
class LinkButton : public PressableWidget {
public:
    using PressableWidget::PressableWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The rounded rect is inset by 1 pixel so the antialiased edge and the focus ring stay
        // inside the widget.
        shape.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), pxf(8), pxf(8));
        if (isPressed())
            p.fillPath(shape, AppColors::withOpacity(AppColors::blue(), 0.12));
        paintFocusRing(p, shape);
    }
};
} // namespace

// The space appended to the prompt separates it from the link text when the two sit side by side.
PromptLinkRow::PromptLinkRow(const QString &prompt, const QString &linkText, std::function<void()> onTap, QWidget *parent)
    : ScaledWidget(parent), m_prompt(new AppText(prompt + QLatin1Char(' '), AppTextVariant::bodyLarge, this)),
      m_link(new LinkButton(this)), m_linkLabel(new AppText(linkText, AppTextVariant::bodyLarge, m_link))
{
    m_link->setOnTap(std::move(onTap));
    // A page's way on (to sign up, to sign in) stays in sight under a snack bar.
    SnackBarMessenger::keepClear(this);
    // Pointer events pass through the label, so presses reach the link button under it.
    m_linkLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_linkLabel->setFontWeight(600);
    m_prompt->setColor(AppColors::grey600());
    applyStyle();
}

PromptLinkRow::PromptLinkRow(const QString &prompt, TextLinkButton *link, QWidget *parent)
    : ScaledWidget(parent), m_prompt(new AppText(prompt + QLatin1Char(' '), AppTextVariant::bodyMedium)), m_link(link),
      m_linkLabel(link->labelView()), m_footer(true)
{
    m_prompt->setColor(OnboardingTheme::standard().grey600);
    SnackBarMessenger::keepClear(this);
    // The stretches on both sides centre the prompt and link in the row.
    auto *box = new DesignBox(QBoxLayout::LeftToRight, this);
    box->addStretch();
    box->addWidget(m_prompt, 0, Qt::AlignVCenter);
    box->addWidget(m_link, 0, Qt::AlignVCenter);
    box->addStretch();
}

QColor PromptLinkRow::linkColor() const
{
    // In the footer form, the TextLinkButton chooses its own colour from its current action.
    if (m_footer)
        return static_cast<TextLinkButton *>(m_link)->textColor();
    // In the link form, the link is blue while it has an action and grey otherwise.
    return m_link->hasOnTap() ? AppColors::blue() : AppColors::grey500();
}

void PromptLinkRow::applyStyle()
{
    if (m_footer)
        return;
    const double size = pick(16, 14);
    m_prompt->setFontSize(size);
    m_linkLabel->setFontSize(size);
    m_linkLabel->setColor(linkColor());
}

QSize PromptLinkRow::linkSize() const
{
    const QSize t = m_linkLabel->sizeHint();
    // Adds 16 for the 8 on each side and 32 for the 16 above and below; a label 80×20 gives 96×52
    // in design units.
    return QSize(t.width() + px(16), t.height() + px(32));
}

QSize PromptLinkRow::sizeHint() const
{
    if (m_footer)
        return ScaledWidget::sizeHint();
    const QSize p = m_prompt->sizeHint(), l = linkSize();
    return QSize(p.width() + l.width(), qMax(p.height(), l.height()));
}

int PromptLinkRow::heightForWidth(int width) const
{
    if (m_footer)
        return ScaledWidget::heightForWidth(width);
    const QSize p = m_prompt->sizeHint(), l = linkSize();
    // This is the same fit test as placeChildren. For example, a prompt 200 wide and a link 96
    // wide need 296, so a width of 250 stacks them: the prompt's height at 250 plus the link's
    // height.
    if (p.width() + l.width() <= width)
        return qMax(p.height(), l.height());
    return m_prompt->heightForWidth(width) + l.height();
}

void PromptLinkRow::placeChildren()
{
    if (m_footer)
        return; // the box lays the footer form out
    const QSize p = m_prompt->sizeHint(), l = linkSize();
    const QSize label = m_linkLabel->sizeHint();
    if (p.width() + l.width() <= width()) {
        const int h = qMax(p.height(), l.height());
        // x centres the pair horizontally, and top centres the taller of the two vertically, with
        // the shorter one centred within it.
        const int x = (width() - p.width() - l.width()) / 2;
        const int top = (height() - h) / 2;
        m_prompt->setGeometry(x, top + (h - p.height()) / 2, p.width(), p.height());
        m_link->setGeometry(x + p.width(), top + (h - l.height()) / 2, l.width(), l.height());
    } else {
        const int ph = m_prompt->heightForWidth(width());
        m_prompt->setGeometry(0, 0, width(), ph);
        m_prompt->setTextAlign(Qt::AlignHCenter);
        // The link's width is capped at the row's width, and the link sits right under the wrapped
        // prompt.
        m_link->setGeometry((width() - l.width()) / 2, ph, qMin(width(), l.width()), l.height());
    }
    // The label keeps the same padding offset inside the link in both placements.
    m_linkLabel->setGeometry(px(8), px(16), label.width(), label.height());
}

void PromptLinkRow::scaleChanged()
{
    // The fonts and colours are restyled before the base class handles the scale change.
    applyStyle();
    ScaledWidget::scaleChanged();
}
