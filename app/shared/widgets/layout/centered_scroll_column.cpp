/*
 * Scrolls one column of a DesignBox inside a page widget that it sizes itself, since the scroll
 * area does not resize its widget. A viewport resize reruns placeChildren, which sets the column's
 * width from the viewport, asks the box for the height at that width and makes the page that
 * height plus the vertical padding.
 */
#include "app/shared/widgets/layout/centered_scroll_column.h"

#include "app/shared/widgets/layout/page_scroll.h"

#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/layout/responsive_layout.h"

#include <QScrollArea>
#include <QEvent>
#include <QScrollBar>

CenteredScrollColumn::CenteredScrollColumn(double maxWidth, double sidePadding, QWidget *parent)
    : ScaledWidget(parent), m_scroll(new QScrollArea(this)), m_page(new QWidget), m_columnWidget(new QWidget(m_page)),
      m_maxWidth(maxWidth), m_side(sidePadding)
{
    m_box = new DesignBox(QBoxLayout::TopToBottom, m_columnWidget);
    m_scroll->setWidget(m_page);
    m_scroll->setWidgetResizable(false);
    m_scroll->setFrameShape(QFrame::NoFrame);
    setUpPageScroll(m_scroll);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_page->setAutoFillBackground(false);
    // A part that grows or shrinks (a folding answer, a longer name) asks for a new layout here.
    followLayoutRequests(m_columnWidget);
    m_scroll->viewport()->installEventFilter(this);
}

bool CenteredScrollColumn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        placeChildren();
    return ScaledWidget::eventFilter(watched, event);
}

void CenteredScrollColumn::setVerticalPadding(double top, double bottom)
{
    m_top = top;
    m_bottom = bottom;
    placeChildren();
}

void CenteredScrollColumn::setMaxWidth(double maxWidth)
{
    m_maxWidth = maxWidth;
    placeChildren();
}

void CenteredScrollColumn::placeChildren()
{
    // m_arranging stops reentry, as resizing the page can resize the viewport, whose resize event
    // calls back in here.
    if (m_arranging)
        return;
    m_arranging = true;
    m_scroll->setGeometry(rect());
    const int viewW = m_scroll->viewport()->width();
    // Side padding comes off both sides; the maximum width caps the column only from the tablet
    // width on. Viewport 800, side 16: column 768.
    int columnW = qMax(0, viewW - 2 * px(m_side));
    if (ResponsiveLayout::isTablet(this))
        columnW = qMin(columnW, px(m_maxWidth));
    // Activated first so the box's hints take in children added or changed since the last pass.
    m_box->activate();
    const int columnH = m_box->hasHeightForWidth() ? m_box->heightForWidth(columnW) : m_box->sizeHint().height();
    const int pageH = px(m_top) + columnH + px(m_bottom);
    m_page->resize(viewW, pageH);
    m_columnWidget->setGeometry((viewW - columnW) / 2, px(m_top), columnW, columnH);
    m_arranging = false;
}
