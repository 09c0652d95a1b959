#pragma once

#include "app/core/services/app_clock.h"
#include "app/core/session/session_state.h"
#include "app/core/utils/notifier.h"
#include "app/core/utils/wall_clock.h"
#include "app/features/school_auth/domain/models/lab_guard_state.h"
#include "app/platform/app_lifecycle.h"
#include "app/platform/timer_factory.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// Signs an idle pupil out of a classroom workstation: a warning from 14 minutes without input, the silent
// sign-out at 15. Time during which the computer slept (the wall clock ran ahead of the monotonic clock by
// more than 30 s) counts as idle.
class LabSessionGuard : public Notifier<LabGuardState>, private AppLifecycleObserver {
public:
    struct Dependencies {
        std::shared_ptr<AppClock> clock;
        std::shared_ptr<WallClock> wallClock;
        std::shared_ptr<TimerFactory> timers;
        std::shared_ptr<AppLifecycle> lifecycle;
        // The pupil sign-out's silent variant; yields the unsent count.
        std::function<QCoro::Task<int>(SessionEndReason)> silentSignOut;
        // Keeps the sign-out controller alive while the guard is active (released with the returned value).
        std::function<std::shared_ptr<void>()> keepSignOutAlive;
    };

    static constexpr std::chrono::seconds warningAfter{840};
    static constexpr std::chrono::seconds signOutAfter{900};
    static constexpr std::chrono::seconds sleepGapThreshold{30};

    explicit LabSessionGuard(Dependencies dependencies, QObject *parent = nullptr);
    ~LabSessionGuard() override;

    // Rebuilds the state from the workstation flag and the session (on every change of either).
    void update(bool isWorkstation, const SessionState &session);
    void recordInput();
    void stay();
    // Runs the idle check now (also run every second and on resume).
    void check();

private:
    struct Sample {
        std::chrono::milliseconds elapsed;
        QDateTime wall;
    };
    void didChangeAppLifecycleState(AppLifecycleState state) override;
    void restart();
    void countSleep();
    void deactivate();

    Dependencies d_;
    std::optional<std::tuple<bool, SessionStatus, bool>> inputs_;
    std::chrono::milliseconds idleStart_{0};
    std::chrono::milliseconds countedSleep_{0};
    std::optional<Sample> lastSample_;
    std::unique_ptr<AppTimer> ticker_;
    std::shared_ptr<void> signOutKeepAlive_;
    bool observing_ = false;
};
