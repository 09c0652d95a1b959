/*
 * Tests AuthController's sign-in on a fake clock. The harness injects a sign-in call that returns
 * a scripted result and a session status that changes with fake time. The tests then check how
 * often the controller polls the status, that it ends without an error or a live timer, and what
 * happens on a failed sign-in and on a second call while one is running.
 */
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "tests/support/fake_time.h"
#include "tests/support/task_probe.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// The sign-in's wait for the session, on the fake clock; the session status is scripted by time.
struct AuthControllerHarness {
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    int checks = 0;
    // By default the status never leaves authenticating, so the wait can only end by the
    // controller giving up on its own.
    std::function<SessionStatus()> status = [] { return SessionStatus::authenticating; };
    VoidResult outcome{};
    int signIns = 0;
    std::unique_ptr<AuthController> controller;

    AuthControllerHarness()
    {
        AuthController::Dependencies d;
        // signIn() passes its own lambda to authenticate, and it bumps the same signIns counter,
        // so both paths count as one sign-in each.
        d.signInWithEmail = [this](QString, QString) -> QCoro::Task<VoidResult> {
            ++signIns;
            co_return outcome;
        };
        d.sessionStatus = [this]() {
            ++checks;
            return status();
        };
        // Aliasing shared_ptr: it shares ownership of the FakeTime but hands the controller the
        // TimerFactory view of it, so both use one clock.
        d.timers = std::shared_ptr<TimerFactory>(time, time.get());
        controller = std::make_unique<AuthController>(std::move(d));
    }
    QCoro::Task<bool> signIn()
    {
        return controller->authenticate([this]() -> QCoro::Task<VoidResult> {
            ++signIns;
            co_return outcome;
        });
    }
};

TEST(AuthController, WaitsForTheSessionToSettle)
{
    struct Case {
        const char *name;
        std::chrono::milliseconds settlesAfter; // needsBasicInfo from then on
        int checks;
    };
    for (const Case &c : {Case{"needsBasicInfo at 300 ms", 300ms, 3}, Case{"stuck authenticating", 1h, 100}}) {
        AuthControllerHarness h;
        const auto start = h.time->elapsed();
        // Time is measured from the start of this sign-in, so settlesAfter counts from the call
        // and not from the harness's creation.
        h.status = [&h, &c, start]() {
            return h.time->elapsed() - start >= c.settlesAfter ? SessionStatus::needsBasicInfo : SessionStatus::authenticating;
        };
        TaskProbe<bool> probe(h.signIn());
        EXPECT_TRUE(h.controller->isBusy()) << c.name;
        // 20 s covers both cases. In the stuck case the test expects exactly 100 checks and still
        // a true result with no error, so the controller stops polling on its own.
        h.time->advance(20s);
        EXPECT_EQ(probe.value(), true) << c.name;
        EXPECT_EQ(h.checks, c.checks) << c.name;
        EXPECT_FALSE(h.controller->isBusy()) << c.name;
        EXPECT_FALSE(h.controller->state().hasError()) << c.name;
        // No timer may stay armed once the wait has ended.
        EXPECT_EQ(h.time->activeTimers(), 0) << c.name;
    }
}

TEST(AuthController, AFailureMakesNoCheckAndASecondCallWhileBusyDoesNothing)
{
    AuthControllerHarness h;
    h.outcome = std::unexpected(Failure::auth(QStringLiteral("Incorrect email or password. Please try again.")));
    TaskProbe<bool> probe(h.signIn());
    EXPECT_EQ(probe.value(), false);
    // A failed sign-in returns false before any session check.
    EXPECT_EQ(h.checks, 0);
    EXPECT_EQ(h.controller->state().errorMessage(), QStringLiteral("Incorrect email or password. Please try again."));

    h.outcome = {};
    TaskProbe<bool> first(h.signIn());
    // The second call comes while the first is still waiting and returns false at once. signIns
    // stays at 2 (the failed call and the running one), so it never reached the sign-in.
    TaskProbe<bool> second(h.signIn());
    EXPECT_EQ(second.value(), false);
    EXPECT_EQ(h.signIns, 2) << "one failed, one running";
    // The status here stays authenticating, yet the first call ends true within 11 s.
    h.time->advance(11s);
    EXPECT_EQ(first.value(), true);
}

} // namespace
