#pragma once

#include "app/shell/startup/startup_error_screen.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class AppStartupService;
class ProviderContainer;
class SessionLifecycleService;


// The start-up gate: runs the start-up once it exists and shows the normal content in every phase but
// `error`, when the failure screen covers it (the content stays alive underneath, so the pages come back as
// they were once "Retry" succeeds). Every session change also runs the background update check rule.
class AppStartupWidget : public QWidget {
    Q_OBJECT
public:
    AppStartupWidget(ProviderContainer &container, std::function<QWidget *()> builder, QWidget *parent = nullptr);
    ~AppStartupWidget() override;

    QWidget *content() const { return m_content; }
    StartupErrorScreen *errorScreen() const { return m_error; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    ProviderContainer &m_container;
    std::shared_ptr<AppStartupService> m_service;
    std::shared_ptr<SessionLifecycleService> m_session;
    QPointer<QWidget> m_content;
    QPointer<StartupErrorScreen> m_error;
    QMetaObject::Connection m_sessionConnection;
    void phaseChanged();
    void startService();
};
