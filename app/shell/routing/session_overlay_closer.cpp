/*
 * Closes dialog routes and the open modal when the session turns unauthenticated.
 */
#include "app/shell/routing/session_overlay_closer.h"

#include "app/shared/widgets/navigation/navigator.h"
#include "app/shared/widgets/modals/context_extensions.h"

SessionOverlayCloser::SessionOverlayCloser(std::shared_ptr<SessionLifecycleService> session, QPointer<Navigator> rootNavigator,
                                           QWidget *child, QWidget *parent)
    : PassThroughHost(child, parent), m_session(std::move(session)), m_navigator(rootNavigator),
      m_lastStatus(m_session->state().status)
{
    m_connection = connect(m_session.get(), &SessionLifecycleService::stateChanged, this, &SessionOverlayCloser::sessionChanged);
}

SessionOverlayCloser::~SessionOverlayCloser() { disconnect(m_connection); }

void SessionOverlayCloser::sessionChanged()
{
    const SessionStatus previous = m_lastStatus;
    m_lastStatus = m_session->state().status;
    // m_lastStatus is updated on every change, but closing happens only on a change into
    // unauthenticated, not while it stays so.
    if (m_lastStatus != SessionStatus::unauthenticated || previous == SessionStatus::unauthenticated)
        return;
    if (m_navigator) {
        // Removes routes from the top while each is a dialog and removeRoute succeeds; the first
        // other route or a refusal stops it.
        while (Route *top = m_navigator->topRoute()) {
            if (top->kind() != Route::Kind::dialog || !m_navigator->removeRoute(top))
                break;
        }
    }
    ContextExtensions::removeModal();
}
