/*
 * Checks that a fake clock fires a repeating timer and resumes a suspended coroutine in due order,
 * and only when the test moves time forward explicitly.
 */
#include "app/core/utils/guarded_zone.h"
#include "tests/support/fake_time.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(FakeTimeTest, TimersFireInDueOrderAndSleepsResumeOnlyWhenAdvanced)
{
    FakeTime time;
    QStringList order;
    auto repeating = time.createTimer();
    QObject::connect(repeating.get(), &AppTimer::timeout, [&] { order << QStringLiteral("tick@%1").arg(time.elapsed().count()); });
    repeating->start(400ms);

    bool woke = false;
    spawnGuarded([&]() -> QCoro::Task<void> {
        co_await time.sleep(1000ms);
        woke = true;
        order << QStringLiteral("sleep@%1").arg(time.elapsed().count());
    });
    // At 999ms the ticks at 400 and 800 have fired but the sleep is still pending, so the last 1ms
    // alone releases it.
    time.advance(999ms);
    EXPECT_FALSE(woke);
    time.advance(1ms);
    EXPECT_TRUE(woke);
    EXPECT_EQ(order, (QStringList{"tick@400", "tick@800", "sleep@1000"}));
    EXPECT_EQ(time.now(), QDateTime(QDate(2026, 3, 2), QTime(9, 0, 1)));
    repeating->stop();
    EXPECT_EQ(time.activeTimers(), 0);
}
