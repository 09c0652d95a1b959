#include "app/features/home/presentation/screens/home_reveal.h"

#include "app/platform/timer_factory.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// Turns of the event loop the layout may keep moving after the content is in before the page shows anyway (a
// layout that never comes to rest must not keep the learner from the home).
constexpr int homeRevealMaxTurns = 32;

} // namespace

HomeReveal::HomeReveal(QWidget *page, std::shared_ptr<TimerFactory> timers, std::function<bool()> contentKnown,
                       std::function<void()> reveal)
    : QObject(page), m_page(page), m_contentKnown(std::move(contentKnown)), m_reveal(std::move(reveal))
{
    // Watches the page's layout only while it is held back.
    QCoreApplication::instance()->installEventFilter(this);
    if (timers) {
        m_limit = timers->createTimer();
        m_limit->setSingleShot(true);
        connect(m_limit.get(), &AppTimer::timeout, this, &HomeReveal::release);
        m_limit->start(limit);
    }
    contentChanged();
}

HomeReveal::~HomeReveal()
{
    if (m_held)
        QCoreApplication::instance()->removeEventFilter(this);
}

void HomeReveal::contentChanged()
{
    if (m_held && !m_checkPosted && m_contentKnown())
        postCheck();
}

void HomeReveal::postCheck()
{
    m_checkPosted = true;
    m_layoutEvents = 0;
    QMetaObject::invokeMethod(this, [this] { check(); }, Qt::QueuedConnection);
}

void HomeReveal::check()
{
    m_checkPosted = false;
    if (!m_held || !m_contentKnown())
        return;
    // A turn with a layout request, a resize or a move inside the page: its layout is still settling.
    if (m_layoutEvents > 0 && ++m_turns < homeRevealMaxTurns) {
        postCheck();
        return;
    }
    release();
}

void HomeReveal::release()
{
    if (!m_held)
        return;
    m_held = false;
    QCoreApplication::instance()->removeEventFilter(this);
    dropTimerLater(m_limit);
    if (m_reveal)
        m_reveal();
}

bool HomeReveal::eventFilter(QObject *watched, QEvent *event)
{
    if (isPlacingEvent(event->type()) && watched->isWidgetType() && m_page) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget == m_page || m_page->isAncestorOf(widget))
            ++m_layoutEvents;
    }
    return false;
}
