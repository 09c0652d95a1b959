#pragma once

#include "app/core/desktop/app_window.h"
#include "app/core/session/session_state.h"
#include "app/core/utils/notifier.h"
#include "app/core/utils/subscription.h"
#include "app/features/school_auth/domain/models/lab_guard_state.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// On a classroom workstation with a pupil signed in, closing the window first uploads what it can and signs
// the pupil out; the window then closes at once, or after a warning when progress would be lost. Each
// intercepted close that left something unsaved is also an effect carrying the count (also when it repeats).
class LabWindowCloseGuard : public Notifier<LabCloseState, int> {
public:
    struct Dependencies {
        std::shared_ptr<AppWindow> window;
        std::function<QCoro::Task<int>(SessionEndReason)> silentSignOut;
        std::function<std::shared_ptr<void>()> keepSignOutAlive;
    };

    explicit LabWindowCloseGuard(Dependencies dependencies, QObject *parent = nullptr);
    ~LabWindowCloseGuard() override;

    bool isHandlingClose() const { return handling_; }
    // Rebuilds from the desktop flag, the workstation flag and whether a pupil session is open.
    void update(bool isDesktop, bool isWorkstation, const SessionState &session);
    // Destroys the window.
    void closeNow();

private:
    void onCloseRequest();
    void publishUnsaved(int count);

    Dependencies d_;
    std::optional<std::tuple<bool, bool, bool>> inputs_;
    std::optional<int> keptUnsaved_;
    bool handling_ = false;
    std::shared_ptr<void> signOutKeepAlive_;
    Subscription closeRequests_;
};
