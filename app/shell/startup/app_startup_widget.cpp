/*
 * Hosts the built content and runs the start-up service on the next event-loop turn, then follows
 * its phase. Entering error lays a StartupErrorScreen over the hidden content, and leaving error
 * discards the screen and shows the content again. Each session state change, and the first paint
 * once, runs the background update rule.
 */
#include "app/shell/startup/app_startup_widget.h"

#include "app/shared/widgets/layout/widget_disposal.h"
#include "app/shell/startup/app_startup_provider.h"
#include "app/shell/startup/background_update_rule.h"
#include "app/core/utils/guarded_zone.h"
#include "app/shell/startup/startup_error_screen.h"
#include "app/core/providers/session_providers.h"
#include "app/core/utils/event_dispatch.h"
#include "app/shared/widgets/layout/after_first_paint.h"
#include "app/shared/widgets/layout/scale_context.h"

AppStartupWidget::AppStartupWidget(ProviderContainer &container, std::function<QWidget *()> builder, QWidget *parent)
    : QWidget(parent), m_container(container), m_service(container.read(appStartupServiceProvider)),
      m_session(container.read(sessionLifecycleServiceProvider))
{
    // builder may return null, and every use of m_content checks for it.
    m_content = builder();
    if (m_content) {
        m_content->setParent(this);
        m_content->show();
    }
    connect(m_service.get(), &AppStartupService::stateChanged, this, &AppStartupWidget::phaseChanged);
    QPointer<AppStartupWidget> self(this);
    // Posted rather than called directly so construction finishes first; the QPointer skips the
    // call if the widget is already gone.
    postToEventLoop([self] {
        if (self)
            self->startService();
    });
    m_sessionConnection = connect(m_session.get(), &SessionLifecycleService::stateChanged, this,
                                  [this] { runBackgroundUpdateRule(m_container, m_session->state()); });
    // The first check waits for the first frame: its request readies the secure-socket library, which that
    // frame does not need.
    runAfterFirstPaint(this, [this] { runBackgroundUpdateRule(m_container, m_session->state()); });
    // Applies the phase the service already holds, since stateChanged reports only later changes.
    phaseChanged();
}

AppStartupWidget::~AppStartupWidget() { disconnect(m_sessionConnection); }

void AppStartupWidget::startService()
{
    const std::shared_ptr<AppStartupService> service = m_service;
    // The shared_ptr copy keeps the service alive for the task even if the widget goes away.
    spawnGuarded([service]() { return service->start(); });
}

void AppStartupWidget::phaseChanged()
{
    const bool failed = m_service->state().phase == StartupPhase::error;
    // The m_error checks make a repeated error or non-error notification do nothing.
    if (failed && !m_error) {
        QPointer<AppStartupWidget> self(this);
        m_error = new StartupErrorScreen([self] {
            if (self)
                self->startService();
        }, this);
        m_error->setGeometry(rect());
        ScaleContext::broadcast(m_error);
        m_error->show();
        m_error->raise();
        if (m_content)
            m_content->hide();
    } else if (!failed && m_error) {
        discardWidget(m_error);
        m_error = nullptr;
        if (m_content)
            m_content->show();
    }
}

void AppStartupWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_content)
        m_content->setGeometry(rect());
    if (m_error)
        m_error->setGeometry(rect());
}
