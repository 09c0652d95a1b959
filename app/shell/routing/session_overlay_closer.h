#pragma once

#include "app/shared/widgets/navigation/navigator.h"
#include "app/shared/widgets/layout/pass_through_host.h"
#include "app/core/providers/session_providers.h"

#include <memory>



// Shows its child unchanged; when the session ends (the status turns unauthenticated) it closes the dialogs
// on top of the root navigator and the modal, so the sign-in screen is not covered by what the ended session
// left open.
class SessionOverlayCloser : public PassThroughHost {
    Q_OBJECT
public:
    SessionOverlayCloser(std::shared_ptr<SessionLifecycleService> session, QPointer<Navigator> rootNavigator,
                         QWidget *child = nullptr, QWidget *parent = nullptr);
    ~SessionOverlayCloser() override;

private:
    std::shared_ptr<SessionLifecycleService> m_session;
    QPointer<Navigator> m_navigator;
    SessionStatus m_lastStatus;
    QMetaObject::Connection m_connection;
    void sessionChanged();
};
