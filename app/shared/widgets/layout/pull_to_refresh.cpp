/*
 * Turns pulls past the top of a scroll area into refresh requests by filtering its viewport's
 * events. Wheel notches and left-button drags feed pull(), which adds up design units; passing
 * kThreshold clears the sum, shows the spinner and emits refreshRequested once, and pulls are
 * ignored until endRefresh().
 */
#include "app/shared/widgets/layout/pull_to_refresh.h"

#include "app/core/services/app_clock.h"
#include "app/shared/widgets/animations/circular_progress.h"
#include "app/shared/widgets/layout/scale_context.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

// Parented to the area so it goes with it; the spinner lives in the viewport, hidden until a
// refresh.
PullToRefresh::PullToRefresh(QAbstractScrollArea *area, QColor spinnerColor, std::shared_ptr<AppClock> clock)
    : QObject(area), m_area(area), m_areaAlive(area), m_viewport(area->viewport()), m_clock(std::move(clock)),
      m_spinner(new CircularProgress(28, 2.5, spinnerColor, m_viewport))
{
    m_spinner->setObjectName(QStringLiteral("pullToRefreshSpinner"));
    m_spinner->hide();
    m_viewport->installEventFilter(this);
}

bool PullToRefresh::atTop() const { return area() && m_area->verticalScrollBar()->value() == 0; }

void PullToRefresh::pull(double designUnits)
{
    if (m_refreshing)
        return;
    m_pulled = std::max(0.0, m_pulled + designUnits);
    // Three notches give 30, 60, then 90, and only the third passes 80 and starts the refresh.
    if (m_pulled < kThreshold)
        return;
    m_pulled = 0;
    m_refreshing = true;
    placeSpinner();
    m_spinner->show();
    m_spinner->raise();
    emit refreshRequested();
}

void PullToRefresh::wheelNotches(double notches)
{
    const std::chrono::milliseconds now = m_clock->elapsed();
    // A turn starts with the first notch or after a rest of at least kWheelRest; a drag under way
    // keeps its pull.
    if (!m_lastNotch || now - *m_lastNotch >= kWheelRest) {
        // A new turn of the wheel: what an earlier turn pulled is gone.
        m_turnSpent = false;
        if (!m_refreshing && !m_dragFrom)
            m_pulled = 0;
    }
    m_lastNotch = now;
    if (m_turnSpent || m_refreshing)
        return;
    pull(notches * kPullPerNotch);
    // Spent only when this notch started the refresh, so one turn asks only once.
    m_turnSpent = m_refreshing;
}

void PullToRefresh::release()
{
    m_dragFrom.reset();
    if (!m_refreshing)
        m_pulled = 0;
}

void PullToRefresh::endRefresh()
{
    m_refreshing = false;
    m_pulled = 0;
    m_spinner->hide();
}

void PullToRefresh::placeSpinner()
{
    if (!area())
        return;
    const QSize size = m_spinner->sizeHint();
    // Centred across, half its own height below the viewport's top.
    m_spinner->setGeometry((m_viewport->width() - size.width()) / 2, size.height() / 2, size.width(), size.height());
}

bool PullToRefresh::eventFilter(QObject *watched, QEvent *event)
{
    // While the area is being destroyed its viewport still sends events, and the area is no longer whole.
    if (watched != m_viewport || event->type() == QEvent::Destroy || !area())
        return false;
    switch (event->type()) {
    case QEvent::Wheel: {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const int delta = wheel->angleDelta().y();
        if (delta > 0 && atTop()) {
            // angleDelta is in eighths of a degree; 120 is one standard notch.
            wheelNotches(delta / 120.0);
            return true;
        }
        if (delta < 0) {
            release(); // turning back down ends the pull
            m_lastNotch.reset();
        }
        break;
    }
    case QEvent::MouseButtonPress: {
        const auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() == Qt::LeftButton && atTop())
            m_dragFrom = press->position().toPoint();
        break;
    }
    case QEvent::MouseMove:
        if (m_dragFrom) {
            const int down = static_cast<QMouseEvent *>(event)->position().toPoint().y() - m_dragFrom->y();
            // The origin follows each move, so each event pulls by its own step.
            m_dragFrom = static_cast<QMouseEvent *>(event)->position().toPoint();
            // Pixels become design units by the viewport's scale, floored at 0.01 so it never
            // divides by zero: at scale 2 a 40 px step pulls 20.
            if (atTop())
                pull(down / std::max(ScaleContext::scaleOf(m_viewport), 0.01));
        }
        break;
    case QEvent::MouseButtonRelease:
        release();
        break;
    case QEvent::Resize:
        placeSpinner();
        break;
    default:
        break;
    }
    return false;
}
