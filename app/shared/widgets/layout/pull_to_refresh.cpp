#include "app/shared/widgets/layout/pull_to_refresh.h"

#include "app/shared/widgets/animations/circular_progress.h"
#include "app/shared/widgets/layout/scale_context.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

PullToRefresh::PullToRefresh(QAbstractScrollArea *area, QColor spinnerColor)
    : QObject(area), m_area(area), m_spinner(new CircularProgress(28, 2.5, spinnerColor, area->viewport()))
{
    m_spinner->setObjectName(QStringLiteral("pullToRefreshSpinner"));
    m_spinner->hide();
    area->viewport()->installEventFilter(this);
}

bool PullToRefresh::atTop() const { return m_area && m_area->verticalScrollBar()->value() == 0; }

void PullToRefresh::pull(double designUnits)
{
    if (m_refreshing)
        return;
    m_pulled = std::max(0.0, m_pulled + designUnits);
    if (m_pulled < kThreshold)
        return;
    m_pulled = 0;
    m_refreshing = true;
    placeSpinner();
    m_spinner->show();
    m_spinner->raise();
    emit refreshRequested();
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
    if (!m_area)
        return;
    const QSize size = m_spinner->sizeHint();
    m_spinner->setGeometry((m_area->viewport()->width() - size.width()) / 2, size.height() / 2, size.width(), size.height());
}

bool PullToRefresh::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_area || watched != m_area->viewport())
        return QObject::eventFilter(watched, event);
    const double scale = std::max(ScaleContext::scaleOf(m_area->viewport()), 0.01);
    switch (event->type()) {
    case QEvent::Wheel: {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const int delta = wheel->angleDelta().y();
        if (delta > 0 && atTop()) {
            pull(delta / 120.0 * kPullPerNotch);
            return true;
        }
        if (delta < 0)
            release(); // turning back down ends the pull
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
            m_dragFrom = static_cast<QMouseEvent *>(event)->position().toPoint();
            if (atTop())
                pull(down / scale);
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
    return QObject::eventFilter(watched, event);
}
