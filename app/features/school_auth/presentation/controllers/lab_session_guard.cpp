/*
 * Tracks pupil idleness on a classroom workstation as a Notifier state machine driven by update.
 * While active, a one-second ticker and app resume both run check. check measures idle time on the
 * monotonic clock plus any sleep detected by comparing it with the wall clock. It raises the
 * warning at 840 s and starts the silent sign-out at 900 s. recordInput restarts the count only
 * while no warning shows, and stay dismisses the warning.
 */
#include "app/features/school_auth/presentation/controllers/lab_session_guard.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"

LabSessionGuard::LabSessionGuard(Dependencies dependencies, QObject *parent) : Notifier(LabGuardState{}, parent), d_(std::move(dependencies)) {}

// Stops the ticker and the lifecycle observer so neither outlives the guard.
LabSessionGuard::~LabSessionGuard() { deactivate(); }

void LabSessionGuard::update(bool isWorkstation, const SessionState &session)
{
    // Repeating the same inputs returns early, so frequent session updates do not reset the idle
    // count.
    const auto inputs = std::make_tuple(isWorkstation, session.status, session.isStudent);
    if (inputs_ == inputs)
        return;
    inputs_ = inputs;
    // Tearing down first ensures at most one ticker, one observer and one keep-alive exist after a
    // rebuild.
    deactivate();
    const bool pupilPlaying = session.isStudent &&
        (session.status == SessionStatus::ready || session.status == SessionStatus::needsStudentOnboarding);
    if (!isWorkstation || !pupilPlaying) {
        setState(LabGuardState{});
        return;
    }
    restart();
    if (d_.keepSignOutAlive)
        signOutKeepAlive_ = d_.keepSignOutAlive();
    ticker_ = d_.timers->createTimer();
    connect(ticker_.get(), &AppTimer::timeout, this, &LabSessionGuard::check);
    ticker_->start(std::chrono::seconds(1));
    if (d_.lifecycle) {
        d_.lifecycle->addObserver(this);
        observing_ = true;
    }
    setState(LabGuardState{true, std::nullopt, false});
}

void LabSessionGuard::deactivate()
{
    if (ticker_) {
        ticker_->stop();
        // The timer is released and deleted later rather than destroyed at once, since this may
        // run while its own timeout is being delivered.
        ticker_.release()->deleteLater(); // may be the timer being delivered now
    }
    if (observing_ && d_.lifecycle)
        d_.lifecycle->removeObserver(this);
    observing_ = false;
    signOutKeepAlive_.reset();
}

void LabSessionGuard::didChangeAppLifecycleState(AppLifecycleState state)
{
    if (state == AppLifecycleState::resumed)
        check();
}

void LabSessionGuard::restart()
{
    idleStart_ = d_.clock->elapsed();
    countedSleep_ = std::chrono::milliseconds(0);
    lastSample_ = Sample{d_.clock->elapsed(), d_.wallClock->now()};
}

void LabSessionGuard::countSleep()
{
    const Sample sample{d_.clock->elapsed(), d_.wallClock->now()};
    const Sample last = lastSample_.value_or(sample);
    const auto wallGap = std::chrono::milliseconds(last.wall.msecsTo(sample.wall));
    // Sleep shows as the wall clock running ahead of the monotonic one. For example, a 600 s wall
    // advance against 1 s monotonic gives 599 s, which is counted. Drifts up to 30 s are ignored.
    const auto gap = wallGap - (sample.elapsed - last.elapsed);
    if (gap > sleepGapThreshold)
        countedSleep_ += gap;
    lastSample_ = sample;
}

void LabSessionGuard::check()
{
    if (!state().active)
        return;
    countSleep();
    const auto idle = d_.clock->elapsed() - idleStart_ + countedSleep_;
    if (idle >= signOutAfter) {
        // Going inactive makes later ticks return early, so the sign-out is started only once.
        setState(LabGuardState{false, std::nullopt, true});
        auto silent = d_.silentSignOut;
        spawnGuarded([silent]() -> QCoro::Task<void> {
            std::exception_ptr failure;
            try {
                QCoro::Task<int> signOut = silent(SessionEndReason::idle);
                co_await std::move(signOut);
            } catch (...) {
                failure = std::current_exception();
            }
            if (failure)
                AppLogger::w(QStringLiteral("LabSessionGuard: idle sign-out failed: ") + exceptionText(failure));
        });
    } else if (idle >= warningAfter) {
        // duration_cast truncates: at 845.7 s idle, 54.3 s remain and 54 is shown.
        const auto left = std::chrono::duration_cast<std::chrono::seconds>(signOutAfter - idle);
        LabGuardState next = state();
        next.warningSecondsLeft = static_cast<int>(left.count());
        setState(next);
    }
}

void LabSessionGuard::recordInput()
{
    // While the warning is up only its own button, Escape or a back request count.
    if (!state().active || state().warningSecondsLeft)
        return;
    // Checking before restarting means input after a long sleep still lets that sleep trigger the
    // warning or sign-out instead of being wiped.
    check();
    if (state().active && !state().warningSecondsLeft)
        restart();
}

// The warning's own "stay" action: it restarts the count and clears the seconds left while keeping
// the guard active.
void LabSessionGuard::stay()
{
    if (!state().active)
        return;
    restart();
    LabGuardState next = state();
    next.warningSecondsLeft.reset();
    setState(next);
}
