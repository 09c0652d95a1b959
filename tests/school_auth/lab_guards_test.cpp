/*
 * Tests the two classroom guards against fake clocks, a fake app lifecycle and a fake window. The
 * idle guard signs a pupil out after fifteen idle minutes, with a warning counting down over the
 * last sixty seconds. The close guard holds back window closes and signs out first. IdleFixture
 * gives each test a guard that is already active, plus a record of every sign-out reason. Tests
 * move fake time with advance(), and call FakeTime::flush() before checking anything the sign-out
 * coroutine produces.
 */
#include "app/features/school_auth/presentation/controllers/lab_session_guard.h"
#include "app/features/school_auth/presentation/controllers/lab_window_close_guard.h"
#include "tests/support/fake_app_lifecycle.h"
#include "tests/support/fake_app_window.h"
#include "tests/support/fake_time.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// A ready session for "p-1" whose third field is true. The case table below shows that the same
// status with false leaves the guard inactive, so this is the pupil case.
const SessionState kPupilReady{SessionStatus::ready, QStringLiteral("p-1"), true, std::nullopt};

// The idle guard on one FakeTime; the silent sign-out is recorded.
struct IdleFixture {
    // One FakeTime serves as both clocks and as the timer source, so wall time and monotonic time
    // move together unless a test calls setWallClock().
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<FakeAppLifecycle> lifecycle = std::make_shared<FakeAppLifecycle>();
    // Reasons are appended in call order, so a single-element list proves there was exactly one
    // sign-out.
    QList<SessionEndReason> signOuts;
    // The reason is appended before the throw, so a failing sign-out is still counted.
    bool signOutThrows = false;
    std::unique_ptr<LabSessionGuard> guard;

    IdleFixture()
    {
        // The dependencies are the two clocks, the timers, the lifecycle, the sign-out callback
        // and a last member left empty.
        LabSessionGuard::Dependencies d{time, time, time, lifecycle,
                                        [this](SessionEndReason reason) -> QCoro::Task<int> {
                                            signOuts.append(reason);
                                            if (signOutThrows)
                                                throw std::runtime_error("offline");
                                            co_return 0;
                                        },
                                        {}};
        guard = std::make_unique<LabSessionGuard>(std::move(d));
        // The guard starts active with one timer. Tests that need another session or context call
        // update() again, and it replaces this state.
        guard->update(true, kPupilReady);
    }
};

TEST(LabSessionGuardTest, ActiveOnlyForAPupilOnAWorkstation)
{
    struct Case {
        bool workstation;
        SessionState session;
        bool active;
    };
    // Onboarding still counts as active, while authenticating does not. A session whose third
    // field is false, or any session on a non-workstation, is inactive.
    const QList<Case> cases = {
        {true, kPupilReady, true},
        {true, SessionState{SessionStatus::needsStudentOnboarding, QStringLiteral("p"), true, std::nullopt}, true},
        {true, SessionState{SessionStatus::authenticating, QStringLiteral("p"), true, std::nullopt}, false},
        {true, SessionState{SessionStatus::ready, QStringLiteral("u"), false, std::nullopt}, false},
        {false, kPupilReady, false},
    };
    for (const Case &c : cases) {
        // A new fixture per case, so that each update() starts from the same active guard.
        IdleFixture f;
        f.guard->update(c.workstation, c.session);
        EXPECT_EQ(f.guard->state().active, c.active);
        // An active guard holds exactly one timer and an inactive one holds none.
        EXPECT_EQ(f.time->activeTimers(), c.active ? 1 : 0);
    }
}

TEST(LabSessionGuardTest, WarnsAtFourteenMinutesAndSignsOutOnceAtFifteen)
{
    IdleFixture f;
    // 839 s is one second short of the warning at 900 − 60 = 840 s.
    f.time->advance(839s);
    EXPECT_FALSE(f.guard->state().warningSecondsLeft);
    f.time->advance(1s);
    EXPECT_EQ(f.guard->state().warningSecondsLeft, 60);
    // If this input restarted the count, the next check would show no warning instead of 59.
    f.guard->recordInput(); // ignored while the warning is up
    f.time->advance(1s);
    EXPECT_EQ(f.guard->state().warningSecondsLeft, 59);
    // 841 + 59 = 900 s, the sign-out point.
    f.time->advance(59s);
    FakeTime::flush();
    // After the sign-out the guard is inactive, no warning is shown, and the third field is true.
    EXPECT_EQ(f.guard->state(), (LabGuardState{false, std::nullopt, true}));
    EXPECT_EQ(f.signOuts, QList<SessionEndReason>{SessionEndReason::idle});
    // Ten more minutes of ticks bring no second sign-out, because the guard went inactive.
    f.time->advance(10min);
    EXPECT_EQ(f.signOuts.size(), 1);
    // The session end rebuilds the guard to inactive.
    f.guard->update(true, SessionState::unauthenticated());
    EXPECT_EQ(f.guard->state(), LabGuardState{});
    EXPECT_EQ(f.time->activeTimers(), 0);
}

// Both stay() and input while no warning is shown reset the idle count to zero instead of
// continuing it.
TEST(LabSessionGuardTest, StayAndInputRestartTheFullFifteenMinutes)
{
    IdleFixture f;
    // 850 s is inside the warning window, so 50 seconds are left.
    f.time->advance(850s);
    ASSERT_TRUE(f.guard->state().warningSecondsLeft);
    f.guard->stay();
    EXPECT_FALSE(f.guard->state().warningSecondsLeft);
    // Had stay() not reset the count, 850 + 839 s would already be past 900.
    f.time->advance(839s);
    EXPECT_FALSE(f.guard->state().warningSecondsLeft);
    f.guard->recordInput();
    // This check lands 1678 s after stay() but only 839 s after the input.
    f.time->advance(839s);
    EXPECT_FALSE(f.guard->state().warningSecondsLeft);
    EXPECT_TRUE(f.signOuts.isEmpty());
}

TEST(LabSessionGuardTest, SleepIsCountedOnlyForWallClockJumpsOverThirtySeconds)
{
    {
        IdleFixture f;
        // 1200 s is past 900, so the guard signs out at once without ever showing a warning.
        f.time->setWallClock(f.time->now().addSecs(20 * 60)); // slept 20 minutes: monotonic clock stood still
        f.time->advance(1s);
        FakeTime::flush();
        EXPECT_EQ(f.signOuts, QList<SessionEndReason>{SessionEndReason::idle});
        EXPECT_FALSE(f.guard->state().warningSecondsLeft);
    }
    {
        IdleFixture f;
        f.time->advance(800s);
        // A 20 s jump is under the threshold and is not added.
        f.time->setWallClock(f.time->now().addSecs(20));
        f.time->advance(1s);
        EXPECT_FALSE(f.guard->state().warningSecondsLeft); // 801 s
        f.time->setWallClock(f.time->now().addSecs(40));
        f.time->advance(1s);
        // The 40 s jump is added: 802 + 40 = 842 s idle, leaving 900 − 842 = 58.
        EXPECT_EQ(f.guard->state().warningSecondsLeft, 900 - 842); // 802 s + 40 s
    }
    {
        // A pupil returning after a long sleep is signed out by the first input, not restarted.
        IdleFixture f;
        // 960 s of sleep with no tick in between. The input itself must notice the jump and sign
        // out.
        f.time->setWallClock(f.time->now().addSecs(16 * 60));
        f.guard->recordInput();
        FakeTime::flush();
        EXPECT_EQ(f.signOuts.size(), 1);
    }
}

TEST(LabSessionGuardTest, FailingIdleSignOutIsOnlyLogged)
{
    IdleFixture f;
    f.signOutThrows = true;
    // 900 s reaches the sign-out, whose callback throws. The test expects only a log line and no
    // escaping exception.
    f.time->advance(900s);
    FakeTime::flush();
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("LabSessionGuard: idle sign-out failed: ")));
}

TEST(LabWindowCloseGuardTest, CloseMatrix)
{
    // Each row is one close scenario: whether the app is on a workstation, what the sign-out
    // returns, how many close requests arrive, and what the window, the guard state, the warnings
    // and the sign-out count should show.
    struct Case {
        const char *name;
        bool workstation;
        std::optional<int> count; // none: the sign-out throws
        int requests;
        bool intercepting;
        int destroyed;
        std::optional<int> unsaved;
        int signOuts;
    };
    // With nothing unsaved or a failed sign-out, the window is destroyed. With two unsaved items
    // it stays and one warning is shown. A second close request does not start a second sign-out.
    const QList<Case> cases = {
        {"home", false, 0, 1, false, 0, std::nullopt, 0},
        {"count 0", true, 0, 1, true, 1, std::nullopt, 1},
        {"count 2", true, 2, 1, true, 0, 2, 1},
        {"failure", true, std::nullopt, 1, true, 1, std::nullopt, 1},
        {"double close", true, 2, 2, true, 0, 2, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto window = std::make_shared<FakeAppWindow>();
        auto time = std::make_shared<FakeTime>();
        int signOuts = 0;
        LabWindowCloseGuard::Dependencies d{window,
                                            [&, c](SessionEndReason reason) -> QCoro::Task<int> {
                                                EXPECT_EQ(reason, SessionEndReason::appClosed);
                                                ++signOuts;
                                                co_await time->sleep(1s); // the upload takes a while
                                                if (!c.count)
                                                    throw std::runtime_error("boom");
                                                co_return *c.count;
                                            },
                                            {}};
        LabWindowCloseGuard guard(std::move(d));
        QList<int> warnings;
        Subscription warningSub = guard.effects().listen([&](const int &n) { warnings.append(n); });
        // The first argument is true in every case. Only the workstation flag and the session
        // vary.
        guard.update(true, c.workstation, kPupilReady);
        // Interception is checked only after pending work is flushed.
        FakeTime::flush();
        EXPECT_EQ(window->preventClose, c.intercepting);
        for (int i = 0; i < c.requests; ++i)
            window->requests.add(std::monostate{});
        FakeTime::flush();
        // The one second finishes the sign-out's sleep, so the results below are taken after it
        // has returned or thrown.
        time->advance(1s);
        FakeTime::flush();
        EXPECT_EQ(signOuts, c.signOuts);
        EXPECT_EQ(window->destroyed, c.destroyed);
        EXPECT_EQ(guard.state().unsavedCount, c.unsaved);
        // Exactly one warning is shown whenever something is unsaved, even after two requests.
        EXPECT_EQ(warnings.size(), c.unsaved ? 1 : 0);
        // The session end stops the interception.
        guard.update(true, c.workstation, SessionState::unauthenticated());
        FakeTime::flush();
        EXPECT_FALSE(window->preventClose);
        EXPECT_EQ(guard.state().unsavedCount, c.unsaved); // kept across the rebuild
    }
}

} // namespace
