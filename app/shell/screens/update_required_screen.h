#pragma once

#include "app/shared/widgets/layout/app_scaffold.h"

#include <memory>

class AppButton;
class AppText;
class AppUpdateGate;
class DesktopUpdater;
class ProviderContainer;

// Shown while the backend refuses this version: what to do, "Update now" (when this application drives
// updates) and "Try again", which lowers the gate so the learner goes back through the splash.
class UpdateRequiredScreen : public AppScaffold {
    Q_OBJECT
public:
    explicit UpdateRequiredScreen(ProviderContainer &container, QWidget *parent = nullptr);

    static QString messageFor(const std::optional<QString> &minVersion);
    QString message() const;
    AppButton *updateNowButton() const { return m_updateNow; }
    AppButton *tryAgainButton() const { return m_tryAgain; }

private:
    std::shared_ptr<AppUpdateGate> m_gate;
    std::shared_ptr<DesktopUpdater> m_updater;
    AppText *m_message;
    AppButton *m_updateNow = nullptr;
    AppButton *m_tryAgain;
    void showGate();
};
