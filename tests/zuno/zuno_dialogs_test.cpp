/*
 * Checks the Zuno end-of-level and hint dialogs in two ways: first the plain mapping from a
 * finished ZunoState to the result summary, then the live dialogs on a navigator driven by a fake
 * clock. Each dialog is opened from a coroutine with a ScaledBox page as context, pushed as the
 * puzzle page. A flag set after the co_await shows when the dialog's show task has ended. The
 * fixture reads the dialog back only while the top route is a dialog, so a closed dialog reads as
 * null and its texts as empty. The result dialog must ignore outside taps and Escape, while the
 * hint dialog closes on all three ways.
 */
#include "app/features/games/zuno/presentation/controllers/zuno_controller.h"
#include "app/features/games/zuno/presentation/widgets/zuno_hint_dialog.h"
#include "app/features/games/zuno/presentation/widgets/zuno_result_dialog.h"
#include "app/features/games/zuno/presentation/widgets/zuno_result_summary.h"
#include "app/core/theme/app_colors.h"
#include "app/features/games/zuno/domain/services/zuno_interpreter.h"
#include "app/shared/widgets/typography/app_text.h"
#include "tests/support/fake_time.h"
#include "tests/widgets/root_fixture.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Builds a finished state on top of the level's initial state, with `blocks` right moves whose ids
// are their indices, so the block count and stars can be set freely; e.g. finished(1, success, 2,
// 5) gives a 5-block program with 2 stars.
ZunoState finished(int levelId, std::optional<QString> message, std::optional<int> stars, int blocks)
{
    ZunoState state = ZunoController::initialState(levelId);
    for (int i = 0; i < blocks; ++i)
        state.program.append(Block{QString::number(i), BlockType::moveRight, {}});
    state.resultMessage = std::move(message);
    state.stars = stars;
    return state;
}

// A picture of the window for review, under the build folder.
void savePicture(QWidget &window, const QString &state)
{
    saveScreen(window, screensDir() + QStringLiteral("/game-zuno-play-%1-%2.png").arg(state).arg(window.width()));
}

struct DialogFixture {
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    RootFixture root;
    // One FakeTime serves as the timer factory and as both clocks: the aliasing shared_ptr
    // constructors share its ownership while pointing at it through each interface.
    std::shared_ptr<ZunoController> controller = std::make_shared<ZunoController>(ZunoController::Dependencies{
        .timers = std::shared_ptr<TimerFactory>(time, time.get()),
        .wallClock = std::shared_ptr<WallClock>(time, time.get()),
        .monotonicClock = std::shared_ptr<AppClock>(time, time.get()),
        .progress = nullptr,
    });
    // Set in the constructor to the pushed page, whose view is the context every dialog is shown
    // from.
    Route *puzzlePage = nullptr;

    DialogFixture() { puzzlePage = root.navigator->push(new ScaledBox); }

    QWidget *dialogView() const
    {
        Route *top = root.navigator->topRoute();
        // Only a dialog route counts, so once the puzzle page is on top again this gives null.
        return top && top->kind() == Route::Kind::dialog ? top->view() : nullptr;
    }
    PressableWidget *button() const { return root.navigator->findChild<PressableWidget *>(QStringLiteral("zunoDialogButton")); }
    // Clicks near the window's top-left corner, taken as a point outside the dialog's box.
    void tapOutside() { clickInWindow(&root.window, QPoint(5, 5)); }
    void pressEscape()
    {
        // Sends Escape to the dialog itself, and does nothing when no dialog is up.
        if (QWidget *view = dialogView())
            QTest::keyClick(view, Qt::Key_Escape);
    }
    QStringList texts() const
    {
        QStringList all;
        if (QWidget *view = dialogView())
            for (auto *text : view->findChildren<AppText *>())
                all << text->text();
        return all;
    }
};

} // namespace

TEST(ZunoResultSummaryTest, Table)
{
    using A = ZunoResultSummary::Action;
    struct Case {
        const char *name;
        ZunoState state;
        QString title;
        QColor color;
        int stars;
        QStringList lines;
        QString button;
        A action;
    };
    // Both win rows use the controller's success text as the result message; failure rows show 0
    // filled stars whatever the state holds.
    const QString success = ZunoController::kSuccess;
    // The level id picks the title: 20 closes a section, 100 ends the game and turns the button
    // into HOME with the amber title; a missing message reads as Unknown error.
    const std::vector<Case> cases = {
        {"win", finished(1, success, 2, 5), "VICTORY!", AppColors::green(), 2, {"You solved it using 5 blocks!"}, "NEXT LEVEL", A::nextLevel},
        {"section end", finished(20, success, 3, 9), "SECTION COMPLETE!", AppColors::green(), 3,
         {"You solved it using 9 blocks!", "🎉 Amazing! You just unlocked a new section!"}, "NEXT LEVEL", A::nextLevel},
        {"game end", finished(100, success, 1, 30), "GAME COMPLETE!", ZunoResultSummary::amber(), 1,
         {"You solved it using 30 blocks!", "🏆 You are a coding MASTER! You finished all levels!"}, "HOME", A::home},
        {"failure", finished(20, ZunoInterpreter::kCrashedIntoWall, std::nullopt, 2), "OOPS!", AppColors::red(), 0,
         {"Crashed into a wall!"}, "TRY AGAIN", A::tryAgain},
        {"no message", finished(3, std::nullopt, std::nullopt, 0), "OOPS!", AppColors::red(), 0, {"Unknown error"}, "TRY AGAIN",
         A::tryAgain},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = ZunoResultSummary::of(c.state);
        EXPECT_EQ(s.title, c.title);
        EXPECT_EQ(s.titleColor, c.color);
        EXPECT_EQ(s.filledStars, c.stars);
        EXPECT_EQ(s.lines, c.lines);
        EXPECT_EQ(s.buttonLabel, c.button);
        EXPECT_EQ(s.action, c.action);
    }
}

TEST(ZunoDialogsTest, ResultDialogClosesOnlyThroughItsButton)
{
    struct Case {
        const char *name;
        int level;
        bool win;
        int routesAfter; // 2: back on the puzzle page, 1: the puzzle page left
        int levelAfter;
    };
    const std::vector<Case> cases = {
        {"failure: try again", 5, false, 2, 5},
        {"win: next level", 5, true, 2, 6},
        {"section end: next level", 20, true, 2, 21},
        {"game end: home", 100, true, 1, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DialogFixture f;
        f.controller->loadLevel(c.level);
        // A block in the controller's own program, so the emptiness check after closing shows that
        // the button's action restarted the level rather than leaving it as it was.
        f.controller->addBlock(BlockType::pickUp);
        // The dialog gets this separate state, not the controller's; its level and result decide
        // the summary shown.
        const ZunoState state = finished(c.level, c.win ? std::optional(ZunoController::kSuccess) : std::optional(ZunoInterpreter::kFellIntoGap),
                                         c.win ? std::optional(3) : std::nullopt, 1);
        bool closed = false;
        // Started at once: the coroutine runs until the dialog's show task suspends, and `closed`
        // is set only when that task ends.
        [](QWidget *ctx, ZunoState s, std::shared_ptr<ZunoController> controller, bool *out) -> QCoro::Task<void> {
            co_await ZunoResultDialog::show(ctx, std::move(s), std::move(controller));
            *out = true;
        }(f.puzzlePage->view(), state, f.controller, &closed);
        ASSERT_NE(f.dialogView(), nullptr);
        EXPECT_TRUE(f.texts().contains(ZunoResultSummary::of(state).title));
        EXPECT_EQ(f.dialogView()->findChildren<QWidget *>(QStringLiteral("zunoStarFilled")).size(), c.win ? 3 : 0);
        // The file name is the case name's part before the colon with spaces turned into
        // underscores, e.g. "section end: next level" gives section_end-dialog.
        savePicture(f.root.window, QString::fromLatin1(c.name).section(u':', 0, 0).replace(u' ', u'_') + QStringLiteral("-dialog"));

        // Neither an outside tap nor Escape may close the result dialog: it stays on top and the
        // show task is still pending.
        f.tapOutside();
        f.pressEscape();
        EXPECT_NE(f.dialogView(), nullptr);
        EXPECT_FALSE(closed);

        ASSERT_NE(f.button(), nullptr);
        f.button()->activate();
        // Lets the coroutine resume after the button's action, so `closed` and the route count can
        // be read.
        QCoreApplication::processEvents();
        EXPECT_TRUE(closed);
        EXPECT_EQ(f.dialogView(), nullptr);
        EXPECT_EQ(f.root.navigator->routeCount(), c.routesAfter);
        // A win moves the controller to the next id (5 to 6, 20 to 21), a failure keeps it, and
        // the game end stays at 100 while leaving the puzzle page.
        EXPECT_EQ(f.controller->state().level.id, c.levelAfter);
        if (c.routesAfter == 2) { // try again and next level both start afresh
            EXPECT_TRUE(f.controller->state().program.isEmpty());
        }
    }
}

TEST(ZunoDialogsTest, HintDialogClosesOnTapOutsideEscapeAndItsButton)
{
    // way 0 taps outside, 1 presses Escape and 2 uses the dialog's button; each way gets a fresh
    // fixture.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        DialogFixture f;
        const ZunoState state = ZunoController::initialState(1);
        bool closed = false;
        [](QWidget *ctx, ZunoState s, bool *out) -> QCoro::Task<void> {
            co_await ZunoHintDialog::show(ctx, std::move(s));
            *out = true;
        }(f.puzzlePage->view(), state, &closed);
        ASSERT_NE(f.dialogView(), nullptr);
        EXPECT_TRUE(f.texts().contains(QStringLiteral("HINT")));
        // The dialog shows the level's own hint text under a HINT heading.
        EXPECT_TRUE(f.texts().contains(state.level.hint));
        if (way == 0)
            savePicture(f.root.window, QStringLiteral("hint-dialog"));
        if (way == 0)
            f.tapOutside();
        else if (way == 1)
            f.pressEscape();
        else
            f.button()->activate();
        QCoreApplication::processEvents();
        EXPECT_TRUE(closed);
        // Closing the hint leaves the same route count the result test expects for being back on
        // the puzzle page.
        EXPECT_EQ(f.root.navigator->routeCount(), 2);
    }
}
