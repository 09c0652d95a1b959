/*
 * Tests LockoutCountdown, which emits the whole seconds left until an end time, rounded up, and
 * releases its timer at zero. It also tests lockoutSecondsLeftProvider, which a ProviderContainer
 * builds with FakeTime standing in for both the wall clock and the timer factory. Tests call
 * flush() so the first value is delivered, then advance time and compare the emitted sequence and
 * the count of live timers.
 */
#include "app/features/school_auth/presentation/controllers/lockout_countdown.h"
#include "tests/support/fake_time.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(LockoutCountdownTest, FromNinetyPointTwoSecondsGivesNinetyOneDownToZeroAndStops)
{
    auto time = std::make_shared<FakeTime>();
    // 90.2 s rounds up to 91, so the values run 91, 90, …, 0: ninety-two emissions.
    LockoutCountdown countdown(time->now().addMSecs(90200), time, time);
    QList<qint64> values;
    Subscription sub = countdown.listen([&](const qint64 &v) { values.append(v); });
    FakeTime::flush();
    // 120 s is more than needed. No value follows 0, because the timer stops there.
    time->advance(120s);
    QList<qint64> expected;
    for (qint64 v = 91; v >= 0; --v)
        expected.append(v);
    EXPECT_EQ(values, expected);
    // Both the ticking flag and the timer count confirm the countdown stopped.
    EXPECT_FALSE(countdown.isTicking());
    EXPECT_EQ(time->activeTimers(), 0);
}

TEST(LockoutCountdownTest, WallClockSetBackNeverRaisesItAndPastEndsGiveZeroOnce)
{
    auto time = std::make_shared<FakeTime>();
    LockoutCountdown countdown(time->now().addSecs(10), time, time);
    QList<qint64> values;
    Subscription sub = countdown.listen([&](const qint64 &v) { values.append(v); });
    FakeTime::flush();
    time->advance(2s);
    // Setting the wall clock back an hour after 10, 9, 8 gives 8 again on the next tick, not 3608.
    time->setWallClock(time->now().addSecs(-3600));
    time->advance(1s);
    EXPECT_EQ(values, (QList<qint64>{10, 9, 8, 8}));

    // An end already five seconds past emits 0 once and never starts ticking.
    LockoutCountdown past(time->now().addSecs(-5), time, time);
    QList<qint64> pastValues;
    Subscription pastSub = past.listen([&](const qint64 &v) { pastValues.append(v); });
    FakeTime::flush();
    EXPECT_EQ(pastValues, QList<qint64>{0});
    EXPECT_FALSE(past.isTicking());

    // The first argument is the end. An end 1 ms in the past gives 0, and 1 ms still to go rounds
    // up to 1.
    EXPECT_EQ(LockoutCountdown::secondsLeft(time->now(), time->now().addMSecs(1)), 0);
    EXPECT_EQ(LockoutCountdown::secondsLeft(time->now().addMSecs(1), time->now()), 1);
    // 2^40 seconds is clamped to maxSeconds.
    LockoutCountdown huge(time->now().addSecs(qint64(1) << 40), time, time);
    EXPECT_EQ(huge.current(), LockoutCountdown::maxSeconds);
    // After dispose() no timer remains, and huge, which has no listener, adds none either.
    countdown.dispose();
    EXPECT_EQ(time->activeTimers(), 0);
}

} // namespace

#include "app/core/providers/clock_providers.h"
#include "app/features/school_auth/presentation/providers/lockout_seconds_left_provider.h"

namespace {

TEST(LockoutSecondsLeftProviderTest, CountsDownForItsListenerAndStopsWhenNobodyListens)
{
    auto time = std::make_shared<FakeTime>();
    // Both providers are overridden with the same FakeTime, so the countdown reads and ticks on
    // it.
    ProviderContainer container({overrideWithValue(wallClockProvider, std::shared_ptr<WallClock>(time)),
                                 overrideWithValue(timerFactoryProvider, std::shared_ptr<TimerFactory>(time))});
    const QDateTime end = time->now().addSecs(5);
    QList<qint64> values;
    Subscription sub = container.listen(lockoutSecondsLeftProvider(end), std::function<void(const AsyncValue<qint64> &)>(
                                                                              [&](const AsyncValue<qint64> &v) {
                                                                                  // Loading states are skipped, so only data values
                                                                                  // are recorded.
                                                                                  if (v.hasData())
                                                                                      values.append(v.value());
                                                                              }));
    FakeTime::flush();
    // Two flushes are needed before the first value, 5, arrives.
    FakeTime::flush();
    time->advance(std::chrono::seconds(2));
    // Two seconds give 4 and 3 after the initial 5.
    EXPECT_EQ(values, (QList<qint64>{5, 4, 3}));
    // One timer runs while the listener is subscribed, and cancelling the subscription frees it.
    EXPECT_EQ(time->activeTimers(), 1);
    sub.cancel();
    EXPECT_EQ(time->activeTimers(), 0);
}

} // namespace
