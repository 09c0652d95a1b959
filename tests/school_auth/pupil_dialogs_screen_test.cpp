/*
 * Screen tests for the pupil dialogs, driven by real Qt events. GuardFixture wraps the root
 * navigator's scale widget in IdleWarningHost, with a LabInputListener across the window that
 * forwards input to LabSessionGuard. The first test checks which inputs count as activity, the
 * warning card's text, the keys that dismiss it, the back refusal and the saving dialog after the
 * silent sign-out. The second test builds LabCloseWarningHost over LabWindowCloseGuard and closes
 * the app by mouse. Both save screenshots with saveScreen.
 */
#include "app/features/school_auth/presentation/controllers/lab_session_guard.h"
#include "app/features/school_auth/presentation/controllers/lab_window_close_guard.h"
#include "app/features/school_auth/presentation/widgets/idle_warning_host.h"
#include "app/features/school_auth/presentation/widgets/lab_close_warning_host.h"
#include "app/features/school_auth/presentation/widgets/lab_input_listener.h"
#include "app/features/school_auth/presentation/widgets/lab_notice_card.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/modals/saving_progress_dialog.h"
#include "tests/school_auth/pupil_screen_helpers.h"
#include "tests/support/fake_app_lifecycle.h"
#include "tests/support/fake_app_window.h"
#include "tests/support/fake_time.h"
#include "tests/support/run_task.h"
#include "tests/widgets/root_fixture.h"

#include <QDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// The three classroom hosts around the root navigator, outermost first. The guard reads its clocks from
// `clock` and ticks on `time`: pass() moves the clocks in one step and lets one tick run, so a quarter of an
// hour does not cost nine hundred rounds of window events.
struct GuardFixture {
    RootFixture root;
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<FakeTime> clock = std::make_shared<FakeTime>();
    std::shared_ptr<FakeAppLifecycle> lifecycle = std::make_shared<FakeAppLifecycle>();
    int silentCalls = 0;
    // A shared_ptr, so the listener can hold only a weak_ptr and ignore input once the guard is
    // gone.
    std::shared_ptr<LabSessionGuard> guard;
    QPointer<LabInputListener> listener;
    QPointer<IdleWarningHost> host;

    GuardFixture()
    {
        guard = std::make_shared<LabSessionGuard>(LabSessionGuard::Dependencies{
            clock, clock, time, lifecycle,
            [this](SessionEndReason) -> QCoro::Task<int> {
                ++silentCalls;
                co_await time->sleep(2s);
                co_return 0;
            },
            {}});
        // Re-host the scale inside the guards.
        QWidget *content = root.scale;
        // QPointer makes the lambda return null once the navigator is destroyed.
        auto nav = [n = QPointer<Navigator>(root.navigator)]() -> Navigator * { return n; };
        host = new IdleWarningHost(nav, content, guard);
        // Parented to the window and sized to its whole area, so every input event passes through
        // the listener before reaching its target.
        listener = new LabInputListener(host, [g = std::weak_ptr<LabSessionGuard>(guard)] {
            if (auto s = g.lock())
                s->recordInput();
        }, &root.window);
        listener->setGeometry(root.window.rect());
        listener->show();
        guard->update(true, SessionState{SessionStatus::ready, QStringLiteral("p-1"), true, std::nullopt});
    }

    // Because both clocks in `clock` move together, a pass is never read as sleep, only as idle
    // time.
    void pass(std::chrono::seconds by)
    {
        clock->advance(by);
        time->advance(1s);
    }
};

TEST(PupilDialogsScreenTest, IdleWarningCountsDownStaysByKeyboardAndSignsOutWithTheSavingDialog)
{
    GuardFixture f;
    // Real input counts and still reaches its target.
    f.pass(800s);
    clickInWindow(&f.root.window, f.root.pageButtonCentre());
    // The click counted as activity and also reached the page button.
    EXPECT_EQ(f.root.pageTaps, 1);
    f.pass(800s);
    const QPointF inside(5, 5);
    QWheelEvent wheel(inside, f.root.pageButton->mapToGlobal(inside), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.root.pageButton, &wheel);
    f.pass(800s);
    f.root.pageButton->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.root.pageButton, Qt::Key_Space);
    EXPECT_EQ(f.root.pageTaps, 2);
    f.pass(800s);
    // 800 s after the key press, with no warning yet.
    EXPECT_FALSE(f.host->isWarningOpen());
    // Mouse movement does not count.
    moveInWindow(&f.root.window, QPoint(10, 10));
    moveInWindow(&f.root.window, QPoint(200, 300));
    f.pass(40s); // 840 s since the key press
    ASSERT_TRUE(f.host->isWarningOpen());
    LabNoticeCard *card = f.host->warningCard();
    ASSERT_TRUE(card);
    // Opening at 840 s leaves 900 − 840 = 60 seconds.
    EXPECT_EQ(card->message(), QStringLiteral("Still there? Signing out in 60 seconds"));
    EXPECT_EQ(card->button()->accessibleName(), QStringLiteral("Stay signed in"));
    f.pass(5s);
    EXPECT_EQ(card->message(), QStringLiteral("Still there? Signing out in 55 seconds"));
    saveScreen(f.root.window, screenFile(QStringLiteral("idle"), QStringLiteral("warning"), f.root.window));
    // Typing does not close it; Space on the focused "Stay signed in" does.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    EXPECT_TRUE(f.host->isWarningOpen());
    // Opening the warning moved focus to its "Stay signed in" button.
    EXPECT_EQ(QApplication::focusWidget(), card->button());
    QTest::keyClick(card->button(), Qt::Key_Space);
    EXPECT_FALSE(f.host->isWarningOpen());
    // After staying, the warning reopens at exactly 840 s, so stay restarted the full count.
    f.pass(839s);
    EXPECT_FALSE(f.host->isWarningOpen());
    f.pass(1s);
    ASSERT_TRUE(f.host->isWarningOpen());
    // Escape dismisses the warning as well.
    QTest::keyClick(f.host->warningCard()->button(), Qt::Key_Escape);
    EXPECT_FALSE(f.host->isWarningOpen());
    // A back request is refused and answers the warning too.
    f.pass(840s);
    ASSERT_TRUE(f.host->isWarningOpen());
    // maybePop() is refused while the warning is open, and it counts as an answer to it.
    EXPECT_EQ(f.root.navigator->maybePop(), Navigator::PopAttempt::refused);
    EXPECT_FALSE(f.host->isWarningOpen());
    // 839 s later there is no warning, so the refusal restarted the count too.
    f.pass(839s);
    EXPECT_FALSE(f.host->isWarningOpen());

    // 900 s in one pass goes straight to the sign-out, whose two-second sleep keeps the saving
    // dialog up.
    f.pass(900s);
    EXPECT_TRUE(f.host->isSavingOpen());
    EXPECT_FALSE(f.host->isWarningOpen());
    saveScreen(f.root.window, screenFile(QStringLiteral("idle"), QStringLiteral("saving"), f.root.window));
    EXPECT_EQ(f.silentCalls, 1);
    // The session end closes the saving dialog and leaves only one route.
    f.guard->update(true, SessionState::unauthenticated());
    EXPECT_FALSE(f.host->isSavingOpen());
    EXPECT_EQ(f.root.navigator->routeCount(), 1);
}

TEST(PupilDialogsScreenTest, CloseWarningShowsAndClosesTheAppByMouse)
{
    RootFixture root;
    auto window = std::make_shared<FakeAppWindow>();
    auto guard = std::make_shared<LabWindowCloseGuard>(LabWindowCloseGuard::Dependencies{
        window, [](SessionEndReason) -> QCoro::Task<int> { co_return 2; }, {}});
    auto nav = [n = QPointer<Navigator>(root.navigator)]() -> Navigator * { return n; };
    auto *host = new LabCloseWarningHost(nav, root.scale, guard, &root.window);
    host->setGeometry(root.window.rect());
    host->show();
    guard->update(true, true, SessionState{SessionStatus::ready, QStringLiteral("p-1"), true, std::nullopt});
    FakeTime::flush();
    EXPECT_TRUE(window->preventClose);
    window->requests.add(std::monostate{});
    // The request is handled asynchronously, so the test waits for the warning.
    ASSERT_TRUE(waitUntil([&] { return host->isWarningOpen(); }));
    auto *card = shown<LabNoticeCard>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->message(), QStringLiteral("Some progress isn't saved yet. It will be lost when the app closes."));
    saveScreen(root.window, screenFile(QStringLiteral("close"), QStringLiteral("unsaved-warning"), root.window));
    // A tap outside does not close it.
    clickInWindow(&root.window, QPoint(5, 5));
    EXPECT_TRUE(host->isWarningOpen());
    EXPECT_EQ(window->destroyed, 0);
    // Only the card's button closes the app, and the warning goes with it.
    clickInWindow(&root.window, centreIn(&root.window, card->button()));
    ASSERT_TRUE(waitUntil([&] { return window->destroyed == 1; }));
    EXPECT_FALSE(host->isWarningOpen());
}

} // namespace
