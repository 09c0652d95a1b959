/*
 * Lays out the bar over a registration step. A back button sits at the left edge of the content
 * width, and the title is centred in that width, both vertically centred on the page colour. The
 * back icon is dimmed when there is no back action. scaleChanged switches the title between the
 * tablet and phone type styles before handing on to the base class.
 */
#include "app/shared/widgets/onboarding/registration_header.h"

#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/accessibility/kit_accessibility.h"
#include "app/shared/widgets/navigation/app_header_button.h"
#include "app/shared/widgets/onboarding/onboarding_theme.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>

namespace {
constexpr double titleInset = 64;
constexpr double verticalPadding = 16;
} // namespace

RegistrationHeader::RegistrationHeader(const QString &title, std::function<void()> onBack, QWidget *parent)
    : ScaledWidget(parent), m_title(new AppText(title, AppTextVariant::headlineMedium, this))
{
    const OnboardingTheme &t = OnboardingTheme::standard();
    // Read before onBack is moved into the button.
    const bool hasBack = static_cast<bool>(onBack);
    m_back = new AppHeaderButton(QStringLiteral("arrow_back"), std::move(onBack), hasBack ? Qt::black : t.black26, this);
    m_back->setToolTip(QStringLiteral("Back"));
    m_back->setAccessibleName(QStringLiteral("Back"));
    KitAccessibility::readFirst(m_back); // read as drawn: back, then the title
    m_title->setTextAlign(Qt::AlignHCenter);
    m_title->setMaxLines(2);
    // The height is fixed at sizeHint; the width follows the parent's geometry.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RegistrationHeader::scaleChanged()
{
    const OnboardingTheme &t = OnboardingTheme::standard();
    if (isTablet()) {
        m_title->setFontWeight(500);
        m_title->setColor(QColor(Qt::black));
        m_title->setFontSize(26);
        m_title->setFontFamily(theme().fontFamily);
    } else {
        m_title->setFontWeight(600);
        m_title->setColor(t.black87);
        m_title->setFontSize(22);
        m_title->setFontFamily(QStringLiteral("din_rounded"));
    }
    // Called after the title is restyled for the new scale.
    ScaledWidget::scaleChanged();
}

QSize RegistrationHeader::sizeHint() const
{
    // The height is the taller of the button and the title, plus 16 units above and below. The 400
    // unit width is only a hint.
    const int inner = qMax(m_back->sizeHint().height(), m_title->sizeHint().height());
    return QSize(px(400), inner + 2 * px(verticalPadding));
}

void RegistrationHeader::placeChildren()
{
    const double side = pick(48, 24);
    const double avail = width() - 2 * pxf(side);
    const double w = qMin(avail, pxf(OnboardingMetrics::contentWidthLimit(this)));
    const double left = (width() - w) / 2;
    const QSize b = m_back->sizeHint();
    m_back->setGeometry(qRound(left), (height() - b.height()) / 2, b.width(), b.height());
    // The title keeps 64 units clear on each side so it never runs under the back button, and it
    // is at least 1 px wide. For example, a 500 px content width at scale 1 gives a 372 px title
    // starting 64 px right of the button's left edge.
    const int titleW = qMax(1, qRound(w - 2 * pxf(titleInset)));
    const int titleH = m_title->heightForWidth(titleW);
    m_title->setGeometry(qRound(left + pxf(titleInset)), (height() - titleH) / 2, titleW, titleH);
}

void RegistrationHeader::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), OnboardingTheme::standard().page);
}
