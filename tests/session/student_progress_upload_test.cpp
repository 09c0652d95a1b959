#include "app/shell/session/student_progress_upload.h"
#include "app/core/sync/cycle_completion.h"
#include "tests/support/fake_time.h"
#include "tests/support/task_probe.h"

#include <gtest/gtest.h>

namespace {

// The upload gives up waiting at its limit while the sync goes on: what the sync's callable holds must stay
// until the sync ends, or the running sync reads freed memory.
TEST(StudentProgressUploadTest, EachCallableLivesAsLongAsItsWork)
{
    auto time = std::make_shared<FakeTime>();
    auto hang = std::make_shared<CycleCompletion>();
    auto held = std::make_shared<int>(7);
    const std::weak_ptr<int> watched = held;
    auto seen = std::make_shared<int>(0);
    std::function<QCoro::Task<void>()> syncNow = [held, hang, seen]() -> QCoro::Task<void> {
        QCoro::Task<void> wait = hang->wait();
        co_await std::move(wait);
        *seen = *held; // the capture, read after the limit
    };
    held.reset();
    TaskProbe<bool> upload([](QCoro::Task<void> t) -> QCoro::Task<bool> {
        co_await std::move(t);
        co_return true;
    }(uploadStudentProgress(std::move(syncNow), []() -> QCoro::Task<void> { co_return; }, time)));
    time->advance(kStudentUploadLimit);
    ASSERT_TRUE(upload.done());
    ASSERT_FALSE(watched.expired()) << "the running sync's callable was freed at the limit";
    hang->complete();
    FakeTime::flush();
    EXPECT_EQ(*seen, 7);
    EXPECT_TRUE(watched.expired()) << "and it goes once the sync ends";
}

} // namespace
