/*
 * Drives a pupil's "Log Out" through the session exit action on the root window. The flow shows a
 * first confirm dialog, then a saving dialog while the scripted upload waits 3 s of fake time. If
 * rows are still unsent, a second confirm asks whether to sign out anyway. SignOutFixture wires
 * the action to a scripted world whose upload and unsent count are lambdas over fixture fields, so
 * each test sets unsent before starting the flow. Results are read from the flow's task, the
 * recorded session ends and the number of sign-in navigations.
 */
#include "app/core/session/session_lifecycle_service.h"
#include "app/features/school_auth/presentation/controllers/student_sign_out_controller.h"
#include "app/shell/session/session_exit_action.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/modals/confirm_dialog.h"
#include "app/shared/widgets/modals/saving_progress_dialog.h"
#include "app/shared/widgets/typography/app_text.h"
#include "tests/school_auth/pupil_screen_helpers.h"
#include "tests/support/fake_network_info.h"
#include "tests/support/scripted_pupil_sign_out.h"
#include "tests/support/fake_time.h"
#include "tests/support/run_task.h"
#include "tests/support/task_probe.h"
#include "tests/widgets/root_fixture.h"

#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// A pupil's "Log Out" through the session exit on the root stack; the upload takes 3 s of fake time and leaves
// `unsent` items.
struct SignOutFixture {
    RootFixture root;
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<FakeNetworkInfo> network = std::make_shared<FakeNetworkInfo>();
    PupilSignOutWorld world;
    int unsent = 0;
    // Members are initialized in declaration order, so this reference binds to the world's end
    // list only after world is built.
    const QList<std::optional<SessionEndReason>> &ends = world.end->ends;
    int signInPages = 0;
    std::shared_ptr<StudentSignOutController> controller;
    std::unique_ptr<SessionExitAction> exit;

    SignOutFixture()
    {
        // The upload only sleeps on fake time, so it finishes only when a test advances the clock
        // by 3 s.
        world.pupils->upload = [this]() -> QCoro::Task<void> { co_await time->sleep(3s); };
        // Reads unsent at call time, so a test may set it after the fixture is built.
        world.pupils->unsentRows = [this]() -> QCoro::Task<int> { co_return unsent; };
        controller = world.controller(network, time);
        SessionExitAction::Dependencies exitNeeds;
        exitNeeds.session = world.session;
        exitNeeds.timers = time;
        // Built on each call, so the flow always gets the fixture's current controller.
        exitNeeds.pupilSignOut = [this]() { return SessionExitAction::PupilSignOut{controller, {}}; };
        // Each completed sign-out navigates to sign-in once; the count lets tests tell results
        // apart.
        exitNeeds.toSignIn = [this]() { ++signInPages; };
        exit = std::make_unique<SessionExitAction>(std::move(exitNeeds));
    }
    // Bumping the end's epoch stands for the session changing while the flow is still running.
    void moveEpoch() { world.end->epoch->bump(); }
};

TEST(SessionExitActionTest, FlowConfirmsSavesAndAsksBeforeLosingProgress)
{
    SignOutFixture f;
    f.unsent = 2;
    // The probe holds the flow's task, so its bool result can be read once the flow is done.
    TaskProbe<bool> flow(f.exit->signOut(f.root.pageButton));
    auto *confirm = shown<ConfirmDialog>();
    ASSERT_TRUE(confirm);
    saveScreen(f.root.window, screenFile(QStringLiteral("sign-out"), QStringLiteral("confirm"), f.root.window));
    clickInWindow(&f.root.window, centreIn(&f.root.window, confirm->confirmButton()));
    ASSERT_TRUE(waitUntil([] { return shown<SavingProgressDialog>() != nullptr; }));
    saveScreen(f.root.window, screenFile(QStringLiteral("sign-out"), QStringLiteral("saving"), f.root.window));
    // Escape goes to the focused widget, or to the window when nothing has focus, and must not
    // close the saving dialog.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f.root.window, Qt::Key_Escape);
    EXPECT_TRUE(shown<SavingProgressDialog>()); // cannot be dismissed
    f.time->advance(3s);
    ASSERT_TRUE(waitUntil([] {
        auto *d = shown<ConfirmDialog>();
        return d && !shown<SavingProgressDialog>();
    }));
    saveScreen(f.root.window, screenFile(QStringLiteral("sign-out"), QStringLiteral("progress-not-saved"), f.root.window));
    // "Stay signed in" by keyboard: the cancel button.
    auto *second = shown<ConfirmDialog>();
    second->cancelButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(second->cancelButton(), Qt::Key_Space);
    // A pupil who stays gives false, no session end and no new route.
    ASSERT_TRUE(waitUntil([&] { return flow.done(); }));
    EXPECT_EQ(flow.value(), false);
    EXPECT_TRUE(f.ends.isEmpty());
    EXPECT_EQ(f.root.navigator->routeCount(), 1);
}

TEST(SessionExitActionTest, FlowTable)
{
    struct Case {
        const char *name;
        bool online;
        int unsent;
        bool answerSignOutAnyway;
        bool moveEpochDuringUpload;
        bool result;
        int ends;
    };
    // The moved-epoch case expects true with no end, because the session changed during the upload
    // and nothing is left for this flow to end.
    const QList<Case> cases = {
        {"online, all uploaded", true, 0, false, false, true, 1},
        {"offline, nothing unsent", false, 0, false, false, true, 1},
        {"unsent, sign out anyway", true, 2, true, false, true, 1},
        {"unsent, stay", true, 2, false, false, false, 0},
        {"session moved meanwhile", true, 2, false, true, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SignOutFixture f;
        f.network->online = c.online;
        f.unsent = c.unsent;
        TaskProbe<bool> flow(f.exit->signOut(f.root.pageButton));
        auto *confirm = shown<ConfirmDialog>();
        ASSERT_TRUE(confirm);
        QTest::keyClick(confirm->confirmButton(), Qt::Key_Space);
        // Flushing first lets the upload start, so the epoch bump lands while it is still waiting.
        FakeTime::flush();
        if (c.moveEpochDuringUpload)
            f.moveEpoch();
        f.time->advance(3s);
        FakeTime::flush();
        // A flow still running after the upload means the second confirm is showing and needs an
        // answer.
        if (!flow.done()) {
            auto *second = shown<ConfirmDialog>();
            ASSERT_TRUE(second);
            EXPECT_EQ(second->findChildren<AppText *>().size() > 0, true);
            QTest::keyClick(c.answerSignOutAnyway ? second->confirmButton() : second->cancelButton(), Qt::Key_Space);
        }
        ASSERT_TRUE(waitUntil([&] { return flow.done(); }));
        EXPECT_EQ(flow.value(), c.result);
        EXPECT_EQ(f.ends.size(), c.ends);
        // Navigation to sign-in happens exactly when the flow returns true.
        EXPECT_EQ(f.signInPages, c.result ? 1 : 0);
        EXPECT_FALSE(shown<SavingProgressDialog>());
    }
}

TEST(SessionExitActionTest, FlowWithTheViewGoneCancelsThePendingConfirmation)
{
    SignOutFixture f;
    f.unsent = 1;
    // The flow is anchored to a pushed screen, which the test deletes while the upload is still
    // waiting.
    auto *screen = new QLabel(QStringLiteral("profile"));
    f.root.navigator->push(screen);
    TaskProbe<bool> flow(f.exit->signOut(screen));
    QTest::keyClick(shown<ConfirmDialog>()->confirmButton(), Qt::Key_Space);
    FakeTime::flush();
    delete screen;
    f.time->advance(3s);
    ASSERT_TRUE(waitUntil([&] { return flow.done(); }));
    EXPECT_EQ(flow.value(), false);
    // Losing the view cancels the pending question on the controller, so no confirmation is left
    // behind.
    EXPECT_FALSE(f.controller->hasPendingConfirmation());
    EXPECT_TRUE(f.ends.isEmpty());
}

} // namespace
