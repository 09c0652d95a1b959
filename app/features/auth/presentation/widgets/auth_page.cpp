#include "app/features/auth/presentation/widgets/auth_page.h"

#include "app/shared/widgets/layout/page_scroll.h"

#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/onboarding/onboarding_theme.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>

namespace {
constexpr double maxWidth = 500;
}

AuthPage::AuthPage(QWidget *parent)
    : ScaledWidget(parent), m_scroll(new QScrollArea), m_page(new QWidget), m_column(new QWidget)
{
    m_box = new DesignBox(QBoxLayout::TopToBottom, m_column);
    m_pageBox = new DesignBox(QBoxLayout::TopToBottom, m_page);
    m_scroll->setWidget(m_page);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    setUpPageScroll(m_scroll);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_page->setAutoFillBackground(false);
    // A page that grows (a notice shown in the form) asks its viewport for room; the scroll area is told, so it
    // gives the page its new height instead of leaving the form squeezed into the old one.
    followLayoutRequests(m_scroll->viewport(), LayoutAnswer::toScrollArea);
    auto *outer = new DesignBox(QBoxLayout::TopToBottom, this);
    outer->addWidget(m_scroll);
    arrange();
}

void AuthPage::addBottomGap()
{
    if (!isTablet())
        m_box->addStretch(1);
}

void AuthPage::arrange()
{
    while (QLayoutItem *item = m_pageBox->takeAt(0))
        delete item;
    m_pageBox->setDesignMargins(24, isTablet() ? 24 : 32, 24, 24);
    if (isTablet())
        m_pageBox->addStretch(1);
    // Centred by a row rather than by alignment: a row asks the column's height at the width it really
    // gets (at most 500), so a line that wraps there makes the page taller instead of squeezing the column.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(0);
    row->addWidget(m_column, 1);
    row->addStretch(0);
    m_pageBox->addLayout(row, isTablet() ? 0 : 1);
    if (isTablet())
        m_pageBox->addStretch(1);
    m_column->setMaximumWidth(px(maxWidth));
    m_column->setMinimumWidth(qMin(px(maxWidth), qMax(0, width() - px(48))));
}

void AuthPage::scaleChanged()
{
    ScaledWidget::scaleChanged();
    arrange();
}

void AuthPage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), OnboardingTheme::standard().grey100);
}

AuthHeader::AuthHeader(const QString &title, const QString &subtitle, QWidget *parent)
    : ScaledWidget(parent), m_title(new AppText(title, AppTextVariant::headlineLarge)),
      m_subtitle(new AppText(subtitle, AppTextVariant::bodyLarge))
{
    m_title->setFontFamily(QStringLiteral("din_rounded"));
    m_title->setFontWeight(700);
    m_title->setTextAlign(Qt::AlignHCenter);
    m_subtitle->setTextAlign(Qt::AlignHCenter);
    m_subtitle->setColor(OnboardingTheme::standard().grey600);
    auto *box = new DesignBox(QBoxLayout::TopToBottom, this);
    box->setDesignMargins(0, 0, 0, 24);
    box->addWidget(m_title);
    box->addDesignSpacing(12);
    box->addWidget(m_subtitle);
    scaleChanged();
}

void AuthHeader::setSubtitle(const QString &subtitle) { m_subtitle->setText(subtitle); }

void AuthHeader::scaleChanged()
{
    ScaledWidget::scaleChanged();
    m_title->setFontSize(pick(36, 28));
}
