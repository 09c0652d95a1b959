/*
 * Builds an onboarding step from a header at the top, a scroll area in the middle and a bottom bar
 * holding the action button. The content goes into a CentredColumn, which the scroll area resizes
 * to the viewport width. placeChildren stacks the header, the scroll area and the bar, and sizes
 * the bar from the button's size hint. setAction passes the new state to the button and then
 * places the children again. The layout, the header and the bar each paint the page colour, so the
 * step reads as one surface.
 */
#include "app/shared/widgets/onboarding/onboarding_step_layout.h"

#include "app/shared/widgets/layout/page_scroll.h"

#include "app/shared/widgets/layout/hosted_child.h"
#include "app/shared/widgets/onboarding/onboarding_action_button.h"
#include "app/shared/widgets/onboarding/onboarding_theme.h"
#include "app/shared/widgets/onboarding/registration_header.h"
#include "app/shared/widgets/painting/box_shadow.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScroller>
#include <QScrollerProperties>

namespace {
// Centres the content in the scrolling area, within the content width and the side margins.
class CentredColumn : public ScaledWidget {
public:
    // The column has no parent here: the scroll area takes it over in setWidget.
    explicit CentredColumn(QWidget *content) : ScaledWidget(nullptr)
    {
        HostedChild::replace(this, m_content, content);
        followLayoutRequests(m_content, LayoutAnswer::grow | LayoutAnswer::place);
    }
    bool hasHeightForWidth() const override { return true; }
    // The column's height is the content's height at the clamped content width, so the scroll area
    // scrolls exactly over the content.
    int heightForWidth(int w) const override
    {
        if (!m_content)
            return 0;
        const int cw = contentWidth(w);
        return m_content->hasHeightForWidth() ? m_content->heightForWidth(cw) : m_content->sizeHint().height();
    }
    QSize sizeHint() const override { return QSize(px(320), heightForWidth(width())); }

private:
    QPointer<QWidget> m_content;
    // Leaves pick(48, 24) units of margin on each side and takes the smaller of the rest and the
    // limit, never below zero. For example, 400 px at scale 1 with 24 per side leaves 352, which
    // is under the 500 phone limit.
    int contentWidth(int w) const
    {
        const double avail = w - 2 * pxf(pick(48, 24));
        return qMax(0, qRound(qMin(avail, pxf(OnboardingMetrics::contentWidthLimit(this)))));
    }
    void placeChildren() override
    {
        if (!m_content)
            return;
        const int cw = contentWidth(width());
        m_content->setGeometry((width() - cw) / 2, 0, cw, heightForWidth(width()));
    }
};

// The bottom bar: page colour, a soft shadow cast upwards.
class BottomBar : public ScaledWidget {
public:
    using ScaledWidget::ScaledWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const OnboardingTheme &t = OnboardingTheme::standard();
        QPainter p(this);
        QPainterPath bar;
        bar.addRect(QRectF(rect()).adjusted(-pxf(20), 0, pxf(20), pxf(20)));
        BoxShadow{t.barShadow, QPointF(0, -pxf(4)), pxf(12)}.paint(p, bar);
        p.fillRect(rect(), t.page);
    }
};
} // namespace

OnboardingStepLayout::OnboardingStepLayout(Config config, QWidget *parent)
    : ScaledWidget(parent), m_header(new RegistrationHeader(config.title, std::move(config.onBack), this)),
      m_scroll(new QScrollArea(this)), m_content(config.content), m_bar(new BottomBar(this))
{
    // With setWidgetResizable the scroll area sizes the holder to the viewport, and the holder
    // then centres the content within it.
    m_holder = new CentredColumn(m_content);
    m_scroll->setWidget(m_holder);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    setUpPageScroll(m_scroll);
    // The viewport and the holder are left unfilled, so the page colour this layout paints shows
    // behind the content.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_holder->setAutoFillBackground(false);
    // Drag gestures overshoot and bounce back at the ends; wheel scrolling simply stops there.
    QScroller::grabGesture(m_scroll->viewport(), QScroller::TouchGesture);
    QScrollerProperties props = QScroller::scroller(m_scroll->viewport())->scrollerProperties();
    props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, QScrollerProperties::OvershootAlwaysOn);
    props.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy, QScrollerProperties::OvershootAlwaysOff);
    QScroller::scroller(m_scroll->viewport())->setScrollerProperties(props);

    // The button is a child of the bar, so placeChildren gives its position in the bar's
    // coordinates.
    m_button = new OnboardingActionButton(config.actionLabel, std::move(config.onAction), config.isLoading, m_bar);
    // Keeps the bar stacked above the scroll area, which lies next to it.
    m_bar->raise();
}

void OnboardingStepLayout::setAction(std::function<void()> onAction, bool isLoading)
{
    m_button->setState(std::move(onAction), isLoading);
    // The children are placed again because the bar's height follows the button's size hint, and
    // the new state may change that hint.
    placeChildren();
}

void OnboardingStepLayout::placeChildren()
{
    // The header takes its hinted height at the top. The bar takes the button's height plus 16
    // units above and below at the bottom, and the scroll area fills the gap, never below zero.
    // For example, at 800 px with a 72 px header and a 48 px button, the bar is 80 px at y 720 and
    // the scroll area 648 px at y 72.
    const int headerH = m_header->sizeHint().height();
    m_header->setGeometry(0, 0, width(), headerH);
    const double side = pxf(pick(48, 24));
    // This is the same width the column gives the content, so the button lines up with the content
    // and the header.
    const double w = qMin(width() - 2 * side, pxf(OnboardingMetrics::contentWidthLimit(this)));
    const int buttonH = m_button->sizeHint().height();
    const int barPad = px(16);
    const int barH = buttonH + 2 * barPad;
    m_bar->setGeometry(0, height() - barH, width(), barH);
    m_button->setGeometry(qRound((width() - w) / 2), barPad, qRound(qMax(0.0, w)), buttonH);
    m_scroll->setGeometry(0, headerH, width(), qMax(0, height() - headerH - barH));
}

void OnboardingStepLayout::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), OnboardingTheme::standard().page);
}
