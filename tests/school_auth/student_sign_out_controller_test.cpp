#include "app/shell/session/student_progress_upload.h"
#include "app/features/school_auth/presentation/controllers/student_sign_out_controller.h"
#include "app/core/sync/cycle_completion.h"
#include "tests/support/fake_network_info.h"
#include "tests/support/scripted_pupil_sign_out.h"
#include "tests/support/fake_time.h"
#include "tests/support/log_capture.h"
#include "tests/support/task_probe.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// ok lets the sync finish, fails makes it throw "HTTP 500", and hangs makes it wait on hang until
// complete() is called.
enum class Upload { ok, fails, hangs };

// The controller over the real 5 s upload limit, with a scripted pupil session and a holder whose end moves the
// epoch like the real one: the sync and the answer resend are the test's.
struct SignOutFixture {
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<FakeNetworkInfo> network = std::make_shared<FakeNetworkInfo>();
    // ends and told are declared after world, so they bind to members of an already constructed
    // world.
    PupilSignOutWorld world;
    Upload upload = Upload::ok;
    // What unsentRows yields, unless countThrows makes it throw.
    int pendingRows = 0;
    int unsentAnswers = 0;
    bool countThrows = false;
    bool moveEpochDuringUpload = false;
    int syncs = 0;
    bool syncFinished = false;
    const QList<std::optional<SessionEndReason>> &ends = world.end->ends;
    // What the pupil session was told of the sign-out: "confirmed" and "withdrawn".
    const QStringList &told = world.pupils->told;
    std::shared_ptr<CycleCompletion> hang = std::make_shared<CycleCompletion>();
    std::shared_ptr<StudentSignOutController> controller;

    SignOutFixture()
    {
        world.pupils->upload = [this]() -> QCoro::Task<void> {
            // The sync may outlive the upload's limit: it reads only the fixture, handed to it as an argument.
            auto syncNow = [this]() { return standInSync(this); };
            auto resend = []() -> QCoro::Task<void> { co_return; };
            QCoro::Task<void> sending = uploadStudentProgress(syncNow, resend, time);
            co_await std::move(sending);
        };
        world.pupils->unsentRows = [this]() -> QCoro::Task<int> {
            if (countThrows)
                throw std::runtime_error("database locked");
            co_return pendingRows;
        };
        world.pupils->unsentAnswers = [this] { return unsentAnswers; };
        controller = world.controller(network, time);
    }
    void moveEpoch() { world.end->epoch->bump(); }

    // Counts the call, may move the epoch, and then succeeds, throws or waits. This order lets a
    // failing or hanging sync still count as a sync.
    static QCoro::Task<void> standInSync(SignOutFixture *f)
    {
        ++f->syncs;
        if (f->moveEpochDuringUpload)
            f->moveEpoch();
        if (f->upload == Upload::fails)
            throw std::runtime_error("HTTP 500");
        if (f->upload == Upload::hangs) {
            // A local copy of the shared pointer keeps the completion alive for the whole wait.
            std::shared_ptr<CycleCompletion> hang = f->hang;
            QCoro::Task<void> wait = hang->wait();
            co_await std::move(wait);
        }
        f->syncFinished = true;
    }

    // Up to ten one-second steps. It rethrows any exception from the task and yields T{} when no
    // value was produced.
    template <typename T>
    T finish(TaskProbe<T> &probe)
    {
        for (int i = 0; i < 10 && !probe.done(); ++i)
            time->advance(1s);
        EXPECT_TRUE(probe.done());
        probe.rethrow();
        return probe.value().value_or(T{});
    }
};

TEST(StudentSignOutControllerTest, PrepareTable)
{
    struct Case {
        const char *name;
        bool online;
        Upload upload;
        int rows;
        int answers;
        bool moveEpoch;
        SignOutResult result;
        int ends;
        int syncs;
    };
    // A row reads as a scenario. For example, offline with 3 rows means no sync, no end and
    // needsConfirm. When the session moved during the upload, the result is signedOut, yet nothing
    // is ended.
    const QList<Case> cases = {
        {"online, uploaded, nothing left", true, Upload::ok, 0, 0, false, SignOutResult::signedOut, 1, 1},
        {"online, upload fails, nothing left", true, Upload::fails, 0, 0, false, SignOutResult::signedOut, 1, 1},
        {"online, upload times out, one answer left", true, Upload::hangs, 0, 1, false, SignOutResult::needsConfirm, 0, 1},
        {"online, rows left", true, Upload::ok, 2, 0, false, SignOutResult::needsConfirm, 0, 1},
        {"offline: no upload, rows counted", false, Upload::ok, 3, 0, false, SignOutResult::needsConfirm, 0, 0},
        {"offline, nothing left", false, Upload::ok, 0, 0, false, SignOutResult::signedOut, 1, 0},
        {"session moved during the upload", true, Upload::ok, 2, 0, true, SignOutResult::signedOut, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SignOutFixture f;
        f.network->online = c.online;
        f.upload = c.upload;
        f.pendingRows = c.rows;
        f.unsentAnswers = c.answers;
        f.moveEpochDuringUpload = c.moveEpoch;
        TaskProbe<SignOutResult> prepare(f.controller->prepare());
        EXPECT_EQ(f.finish(prepare), c.result);
        EXPECT_EQ(f.ends.size(), c.ends);
        EXPECT_EQ(f.syncs, c.syncs);
        EXPECT_FALSE(f.controller->uploading());
        EXPECT_EQ(f.controller->hasPendingConfirmation(), c.result == SignOutResult::needsConfirm);
        // Kept from the start, so a window closed during the upload or the question cannot lose it.
        EXPECT_EQ(f.told, QStringList{"confirmed"});
    }
}

// The upload limit ends prepare at exactly 5 s, with uploading() reported true then false, while
// the sync itself keeps waiting.
TEST(StudentSignOutControllerTest, UploadLimitLeavesTheSyncRunningAndTheStateTrueOnlyMeanwhile)
{
    SignOutFixture f;
    f.upload = Upload::hangs;
    QList<bool> states;
    QObject::connect(f.controller.get(), &NotifierBase::stateChanged, [&] { states.append(f.controller->uploading()); });
    TaskProbe<SignOutResult> prepare(f.controller->prepare());
    f.time->advance(4s);
    EXPECT_FALSE(prepare.done());
    f.time->advance(1s);
    ASSERT_TRUE(prepare.done());
    EXPECT_EQ(states, (QList<bool>{true, false}));
    EXPECT_FALSE(f.syncFinished);
    // Completing the hang afterwards lets the abandoned sync finish on its own once queued work is
    // flushed.
    f.hang->complete(); // the sync goes on by itself and still finishes
    FakeTime::flush();
    EXPECT_TRUE(f.syncFinished);
}

// With reachability checks held unanswered, prepare treats the device as offline after 2 s: no
// sync, and needsConfirm because of the pending row.
TEST(StudentSignOutControllerTest, UnansweredReachabilityCountsAsOfflineAfterTwoSeconds)
{
    SignOutFixture f;
    f.network->holdChecks();
    f.pendingRows = 1;
    TaskProbe<SignOutResult> prepare(f.controller->prepare());
    f.time->advance(2s);
    ASSERT_TRUE(prepare.done());
    EXPECT_EQ(*prepare.value(), SignOutResult::needsConfirm);
    EXPECT_EQ(f.syncs, 0);
    f.network->releaseChecks();
}

// Confirm after needsConfirm ends the session with signOut. Cancel, forget, or a moved epoch
// before confirm end nothing.
TEST(StudentSignOutControllerTest, ConfirmEndsOnlyTheSessionThatAskedStayingWithdrawsAndNoAnswerKeepsTheConfirmation)
{
    {
        SignOutFixture f;
        f.pendingRows = 1;
        TaskProbe<SignOutResult> prepare(f.controller->prepare());
        ASSERT_EQ(f.finish(prepare), SignOutResult::needsConfirm);
        // Wraps confirm in a coroutine that yields true, so a TaskProbe<bool> and finish can drive
        // it.
        TaskProbe<bool> confirm([](StudentSignOutController &c) -> QCoro::Task<bool> {
            co_await c.confirm();
            co_return true;
        }(*f.controller));
        f.finish(confirm);
        EXPECT_EQ(f.ends, (QList<std::optional<SessionEndReason>>{SessionEndReason::signOut}));
        EXPECT_FALSE(f.controller->hasPendingConfirmation());
    }
    enum class Then { stay, noAnswer, sessionMoved };
    for (const Then then : {Then::stay, Then::noAnswer, Then::sessionMoved}) {
        SignOutFixture f;
        f.pendingRows = 1;
        TaskProbe<SignOutResult> prepare(f.controller->prepare());
        ASSERT_EQ(f.finish(prepare), SignOutResult::needsConfirm);
        if (then == Then::stay)
            f.controller->cancel();
        else if (then == Then::noAnswer)
            f.controller->forget();
        else
            f.moveEpoch(); // the idle guard ended the session meanwhile
        TaskProbe<bool> confirm([](StudentSignOutController &c) -> QCoro::Task<bool> {
            co_await c.confirm();
            co_return true;
        }(*f.controller));
        f.finish(confirm);
        EXPECT_TRUE(f.ends.isEmpty());
        // Only the pupil's own "Stay signed in" withdraws the sign-out the next start would finish.
        EXPECT_EQ(f.told, then == Then::stay ? QStringList({"confirmed", "withdrawn"}) : QStringList{"confirmed"});
    }
}

// silent always returns the unsent count and ends the session with the given reason, unless the
// epoch moved.
TEST(StudentSignOutControllerTest, SilentEndsTheSessionWhateverIsUnsentAndYieldsTheCount)
{
    struct Case {
        const char *name;
        bool online;
        int rows;
        int answers;
        bool countThrows;
        bool moveEpoch;
        int count;
        int ends;
    };
    const QList<Case> cases = {
        {"two unsent answers offline", false, 0, 2, false, false, 2, 1},
        {"all uploaded", true, 0, 0, false, false, 0, 1},
        {"count fails: one", true, 0, 0, true, false, 1, 1},
        {"session moved meanwhile", true, 1, 0, false, true, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SignOutFixture f;
        f.network->online = c.online;
        f.pendingRows = c.rows;
        f.unsentAnswers = c.answers;
        f.countThrows = c.countThrows;
        f.moveEpochDuringUpload = c.moveEpoch;
        TaskProbe<int> silent(f.controller->silent(SessionEndReason::idle));
        EXPECT_EQ(f.finish(silent), c.count);
        EXPECT_EQ(f.ends.size(), c.ends);
        if (c.ends) {
            EXPECT_EQ(f.ends.first(), SessionEndReason::idle);
        }
        // The log is cleared after each row, so each row's check sees only its own messages.
        EXPECT_EQ(LogCapture::contains(QStringLiteral("StudentSessionFlow: upload check failed: ")), c.countThrows);
        LogCapture::clear();
    }
}

} // namespace
