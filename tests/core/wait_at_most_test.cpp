/*
 * Checks that waitAtMost stops waiting after the limit while the awaited work goes on. It returns
 * false on timeout and true on completion, passes a failure through, and leaves no timer running.
 * FakeTime drives the clock by hand, so each advance decides exactly when the sleep and the limit
 * fire.
 */
#include "app/core/utils/wait_at_most.h"
#include "tests/support/fake_time.h"
#include "tests/support/run_task.h"
#include "tests/support/task_probe.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(WaitAtMostTest, StopsTheWaitingNotTheWork)
{
    auto time = std::make_shared<FakeTime>();
    bool finished = false;
    auto work = [](std::shared_ptr<FakeTime> t, bool *flag) -> QCoro::Task<void> {
        co_await t->sleep(8s);
        *flag = true;
    };
    // The limit is 5s and the work sleeps 8s, so the timeout wins.
    TaskProbe<bool> probe(waitAtMost(work(time, &finished), 5s, time));
    time->advance(4999ms);
    EXPECT_FALSE(probe.done());
    time->advance(1ms);
    // At exactly 5000ms the wait ends with false, and the work's flag is still unset.
    ASSERT_TRUE(probe.done());
    EXPECT_EQ(probe.value(), false);
    EXPECT_FALSE(finished);
    // Another 3s brings the clock to 8s in total, and the abandoned work finishes by itself.
    time->advance(3s);
    EXPECT_TRUE(finished);

    auto failing = []() -> QCoro::Task<void> {
        throw std::runtime_error("boom");
        co_return;
    };
    // An exception from the work is rethrown, not turned into false.
    EXPECT_THROW(runTask(waitAtMost(failing(), 5s, time)), std::runtime_error);
    auto quick = []() -> QCoro::Task<void> { co_return; };
    EXPECT_TRUE(runTask(waitAtMost(quick(), 5s, time)));
    // Neither the finished wait nor the failed one leaves its 5s timer pending.
    EXPECT_EQ(time->activeTimers(), 0);
}

} // namespace
