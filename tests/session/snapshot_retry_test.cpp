/*
 * Drives SnapshotRetry with fake time and a fake network report. The attempt callable records the
 * fake-clock time of each call, may throw once, and then returns the fixture's success flag. The
 * tests pin the backoff schedule and check that an online report brings an immediate attempt. They
 * check that the first success stops everything, leaving no timers or listener. They also check
 * that no second attempt starts while one runs or after a cancel.
 */
#include "app/shell/session/snapshot_retry.h"
#include "tests/support/fake_network_info.h"
#include "tests/support/fake_time.h"
#include "tests/support/task_probe.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace std::chrono_literals;

// A retrier whose attempts the test answers: each attempt waits until the test settles it.
struct RetryFixture {
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<FakeNetworkInfo> network = std::make_shared<FakeNetworkInfo>();
    QList<std::chrono::milliseconds> attemptTimes;
    bool succeed = false;
    bool throwOnce = false;
    std::unique_ptr<SnapshotRetry> retry;

    RetryFixture()
    {
        retry = std::make_unique<SnapshotRetry>(network, [this]() -> QCoro::Task<bool> {
            attemptTimes.append(time->elapsed());
            if (std::exchange(throwOnce, false))
                throw std::runtime_error("offline");
            co_return succeed;
        }, time);
    }
};

TEST(SnapshotRetryTest, BacksOffThirtySixtyOneTwentyThenEveryFiveMinutes)
{
    RetryFixture f;
    f.retry->start();
    f.throwOnce = true; // an exception counts as a failed attempt
    f.time->advance(std::chrono::minutes(20));
    // The gaps are 30, 60 and 120 s, then 300 s each: 30, 30+60=90, 90+120=210, then 510, 810 and
    // 1110. The next would come at 1410 s, past the 1200 s advanced.
    const QList<std::chrono::milliseconds> expected{30s, 90s, 210s, 510s, 810s, 1110s};
    ASSERT_GE(f.attemptTimes.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(f.attemptTimes[i], expected[i]) << i;
    EXPECT_TRUE(f.retry->isActive());
}

TEST(SnapshotRetryTest, OnlineReportTriesAtOnceAndSuccessStopsEverything)
{
    RetryFixture f;
    f.retry->start();
    f.time->advance(10s);
    f.network->report(true);
    FakeTime::flush();
    ASSERT_EQ(f.attemptTimes.size(), 1);
    // The report's attempt runs at the report time itself, not on the backoff schedule.
    EXPECT_EQ(f.attemptTimes[0], 10s);
    f.network->report(false); // an offline report tries nothing
    FakeTime::flush();
    EXPECT_EQ(f.attemptTimes.size(), 1);

    f.succeed = true;
    // The online attempt at 10 s did not move the first scheduled attempt, which still comes at 30
    // s.
    f.time->advance(20s); // the 30 s attempt succeeds
    EXPECT_EQ(f.attemptTimes.size(), 2);
    EXPECT_FALSE(f.retry->isActive());
    EXPECT_EQ(f.network->listenerCount(), 0);
    EXPECT_EQ(f.time->activeTimers(), 0);
    f.network->report(true);
    f.time->advance(std::chrono::hours(1));
    EXPECT_EQ(f.attemptTimes.size(), 2);
}

TEST(SnapshotRetryTest, NeverRunsTwoAttemptsAtOnceAndCancelStopsALateOne)
{
    auto time = std::make_shared<FakeTime>();
    auto network = std::make_shared<FakeNetworkInfo>();
    int started = 0;
    // Each attempt takes 60 s of fake time.
    SnapshotRetry retry(network, [&]() -> QCoro::Task<bool> {
        ++started;
        co_await time->sleep(60s);
        co_return true;
    }, time);
    retry.start();
    // The attempt begun here sleeps 60 s, so the online report below arrives while it is still
    // running.
    time->advance(30s); // attempt 1 starts
    network->report(true);
    FakeTime::flush();
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(retry.isBusy());
    retry.cancel(); // a sign-out while the attempt runs
    time->advance(std::chrono::minutes(30));
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(retry.isActive());
}

} // namespace
