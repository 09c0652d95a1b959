/*
 * Drives the Zuno screens end to end through ZunoScreenHarness: from the list or the home card
 * into a puzzle, building programs by drop and by chip taps, running them on fake time, and
 * checking dialogs, counters, stored progress and layout. The Puzzle helper wraps the shown
 * ZunoScreen and asks the test solver for a winning program, so no level's solution is written
 * into a test. Each interaction goes through the harness's tap or advance, which settle
 * animations, database jobs and queued events before the next check. Screenshots are saved at each
 * stage of the flow.
 */
#include "app/features/games/zuno/domain/services/level_data.h"
#include "app/features/home/presentation/widgets/game_card.h"
#include "app/features/games/zuno/presentation/controllers/zuno_controller.h"
#include "app/features/games/zuno/presentation/theme/zuno_palette.h"
#include "app/features/games/zuno/presentation/widgets/block_drop_zone.h"
#include "app/features/games/zuno/presentation/widgets/block_palette.h"
#include "app/features/games/zuno/presentation/widgets/block_widget.h"
#include "app/features/games/zuno/presentation/widgets/program_area.h"
#include "app/features/games/zuno/presentation/widgets/zuno_board.h"
#include "app/features/games/zuno/presentation/widgets/zuno_control_bar.h"
#include "app/features/games/zuno/presentation/widgets/zuno_section_card.h"
#include "app/features/games/zuno/presentation/widgets/zuno_top_bar.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/navigation/app_header_button.h"
#include "app/shared/widgets/typography/app_text.h"
#include "tests/support/zuno_level_solver.h"
#include "tests/support/accessible_tree_check.h"
#include "tests/zuno/zuno_screen_harness.h"

#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// One landscape size and one portrait size; the flow test runs under each and expects isWide to
// match width > height.
const QList<QSize> kSizes = {QSize(1280, 720), QSize(540, 960)};

// Returns an empty string when there is no dialog or no title, so a mismatch fails the comparison
// instead of crashing.
QString titleOf(QWidget *dialog)
{
    if (!dialog)
        return QString();
    auto *title = dialog->findChild<AppText *>(QStringLiteral("zunoDialogTitle"));
    return title ? title->text() : QString();
}

// The texts of the modal shown now.
QStringList modalTexts()
{
    // Empty when no modal is shown.
    QStringList texts;
    if (QWidget *modal = ContextExtensions::currentModal())
        for (auto *text : modal->findChildren<AppText *>())
            texts << text->text();
    return texts;
}

// Build one only after the puzzle route is on top, because the screen is captured at construction.
struct Puzzle {
    ZunoScreenHarness &h;
    // A QPointer turns null once the screen is deleted, which is how the flow test sees Quit close
    // the puzzle.
    QPointer<ZunoScreen> shown = h.puzzle();

    ZunoScreen *screen() const { return shown; }
    // Dereferences the screen, so it needs the puzzle still shown.
    ZunoState state() const { return screen()->controller()->state(); }
    void tapChip(BlockType type)
    {
        // Taps the inner chip widget of the first palette entry of that type. A missing type fails
        // the test but does not stop it.
        for (DraggableBlock *chip : screen()->palette()->chips())
            if (chip->type() == type) {
                h.tap(chip->chip());
                return;
            }
        ADD_FAILURE() << "no chip " << blockTypeName(type).toStdString();
    }
    void dropOnProgram(BlockType type)
    {
        // Aims 4 px inside the zone's bottom-right corner, mapped into window coordinates, and the
        // drop must be accepted.
        QWidget *zone = screen()->programArea()->dropZone();
        // dropAt only borrows the mime data, so it is owned here for the duration of the call.
        const std::unique_ptr<QMimeData> data(BlockDragData::encode(type));
        EXPECT_TRUE(dropAt(h.window, zone->mapTo(&h.window, QPoint(zone->width() - 4, zone->height() - 4)), *data));
        h.settle();
    }
    // The first block by a drop, the others by tapping their chips.
    void build(const QList<Block> &program)
    {
        // Dropping the first block and tapping the rest covers both ways of adding blocks.
        for (int i = 0; i < program.size(); ++i) {
            if (i == 0)
                dropOnProgram(program.at(i).type);
            else
                tapChip(program.at(i).type);
        }
    }
    QList<Block> winning() const
    {
        // Returns an empty program after recording a failure if the solver finds no win.
        const auto program = findWinningProgram(state().level);
        EXPECT_TRUE(program.has_value());
        return program.value_or(QList<Block>{});
    }
    // Runs to the end on fake time, 300 ms a step.
    void finishRun()
    {
        // Capped at 200 steps of 300 ms, which is 60 s of fake time. The loop stops early if the
        // run ends or the screen goes away.
        for (int i = 0; i < 200 && screen() && state().isRunning; ++i)
            h.advance(300ms);
        EXPECT_FALSE(state().isRunning);
    }
    QString counter() const { return screen()->programArea()->counter()->text(); }
    QColor counterColor() const { return screen()->programArea()->counter()->resolvedStyle().color; }
};

ZunoSectionCard *card(ZunoHomeScreen *list, int section)
{
    for (ZunoSectionCard *c : list->cards())
        if (c->sectionId() == section)
            return c;
    return nullptr;
}

} // namespace

TEST(ZunoScreenFlow, FromTheListThroughAWinAFailureAndBackOut)
{
    for (QSize size : kSizes) {
        SCOPED_TRACE(size.width());
        ZunoScreenHarness h(size);
        h.router->go(QStringLiteral("/game/zuno"));
        h.settle();
        ZunoHomeScreen *list = h.list();
        ASSERT_TRUE(list);
        // There are five section cards, and only section 1 starts unlocked.
        ASSERT_EQ(list->cards().size(), 5);
        for (int s = 1; s <= 5; ++s)
            EXPECT_EQ(card(list, s)->isUnlocked(), s == 1) << s;
        h.save(QStringLiteral("game-zuno-list"));

        h.tap(card(list, 1)->playButton());
        // Playing section 1 starts at its first level.
        EXPECT_EQ(h.router->currentLocation(), QStringLiteral("/game/zuno/play?section=1&level=1"));
        Puzzle p{h};
        ASSERT_TRUE(p.screen());
        // One controller of each kind: the screen's own is the container's.
        EXPECT_EQ(h.context.container->read(zunoControllerProvider), p.screen()->controller());
        EXPECT_EQ(p.screen()->controller()->state().level.id, 1);
        EXPECT_EQ(p.screen()->isWide(), size.width() > size.height());
        EXPECT_EQ(p.state().level.id, 1);
        EXPECT_EQ(p.screen()->topBar()->levelText()->text(), QStringLiteral("Level 1"));
        h.save(QStringLiteral("game-zuno-play-empty"));

        // Run with nothing to run: nothing happens.
        h.tap(p.screen()->controlBar()->runButton());
        EXPECT_FALSE(p.state().isRunning);

        const QList<Block> winning = p.winning();
        p.build(winning);
        ASSERT_EQ(p.state().program.size(), winning.size());
        for (int i = 0; i < winning.size(); ++i)
            EXPECT_EQ(p.state().program.at(i).type, winning.at(i).type) << i;
        const int max = p.state().level.maxBlocks;
        // The counter reads blocks used over the level's limit, for example "4/10".
        EXPECT_EQ(p.counter(), QStringLiteral("%1/%2").arg(winning.size()).arg(max));
        h.save(QStringLiteral("game-zuno-play-built"));

        // Kept to show that one step moves the robot away from its start.
        const AvatarState start = p.state().avatar;
        h.tap(p.screen()->controlBar()->runButton());
        EXPECT_TRUE(p.state().isRunning);
        // While running, the label changes, and both run and reset are disabled.
        EXPECT_EQ(p.screen()->controlBar()->runLabel()->text(), QStringLiteral("RUNNING..."));
        EXPECT_FALSE(p.screen()->controlBar()->runButton()->isEnabled());
        EXPECT_FALSE(p.screen()->controlBar()->resetButton()->isEnabled());
        h.save(QStringLiteral("game-zuno-play-running"));
        h.advance(300ms);
        EXPECT_NE(p.screen()->board()->avatar(), start) << "the robot walks";
        // The board's slide animation ends where the state puts the avatar.
        EXPECT_EQ(p.screen()->board()->slideAnimation()->endValue().toPointF(),
                  QPointF(p.state().avatar.x, p.state().avatar.y));
        p.finishRun();
        EXPECT_EQ(titleOf(h.dialog()), QStringLiteral("VICTORY!"));
        ASSERT_TRUE(p.state().stars.has_value());
        // The number of filled star widgets matches the stars earned.
        EXPECT_EQ(h.dialog()->findChildren<QWidget *>(QStringLiteral("zunoStarFilled")).size(), *p.state().stars);
        EXPECT_EQ(h.recorder->plays, 1);
        // This is the first win in a fresh store, so the total out of 300 equals this level's
        // stars.
        EXPECT_EQ(p.screen()->topBar()->starsText()->text(), QStringLiteral("%1/300").arg(*p.state().stars));
        EXPECT_EQ(accessibleNameOf(p.screen()->topBar()->starsText()), QStringLiteral("Stars: %1 of 300").arg(*p.state().stars));
        EXPECT_EQ(accessibleNameOf(h.dialog()->findChild<QWidget *>(QStringLiteral("zunoResultStars"))),
                  QStringLiteral("%1 of 3 stars").arg(*p.state().stars));
        h.save(QStringLiteral("game-zuno-play-victory-dialog"));

        // The victory button moves on to level 2 with an empty program.
        h.tap(h.dialog()->findChild<QWidget *>(QStringLiteral("zunoDialogButton")));
        EXPECT_EQ(h.dialog(), nullptr);
        EXPECT_EQ(p.state().level.id, 2);
        EXPECT_EQ(p.screen()->topBar()->levelText()->text(), QStringLiteral("Level 2"));
        EXPECT_TRUE(p.state().program.isEmpty());

        // One block past the limit turns the counter red.
        const int max2 = p.state().level.maxBlocks;
        // Blocks are added through the controller rather than the palette, so the count can go
        // past the limit: max2 + 1 blocks.
        for (int i = 0; i < max2 + 1; ++i)
            p.screen()->controller()->addBlock(BlockType::moveRight);
        h.settle();
        EXPECT_EQ(p.counter(), QStringLiteral("%1/%2").arg(max2 + 1).arg(max2));
        EXPECT_EQ(p.counterColor(), ZunoPalette::red());
        h.save(QStringLiteral("game-zuno-play-over-limit"));
        h.tap(p.screen()->controlBar()->resetButton());
        EXPECT_TRUE(p.state().program.isEmpty());
        // Reset empties the program and turns the counter back to green.
        EXPECT_EQ(p.counterColor(), ZunoPalette::green());

        // A program one block short of the shortest win fails.
        QList<Block> failing = p.winning();
        failing.removeLast();
        // If the winning program was a single block, removing it leaves nothing, so one left move
        // is used instead.
        if (failing.isEmpty())
            failing = {block(BlockType::moveLeft)};
        p.build(failing);
        h.tap(p.screen()->controlBar()->runButton());
        p.finishRun();
        EXPECT_EQ(titleOf(h.dialog()), QStringLiteral("OOPS!"));
        h.save(QStringLiteral("game-zuno-play-failure-dialog"));
        // Only its button closes it.
        QTest::keyClick(h.dialog(), Qt::Key_Escape);
        h.settle();
        // Escape leaves the failure dialog open.
        ASSERT_NE(h.dialog(), nullptr);
        h.tap(h.dialog()->findChild<QWidget *>(QStringLiteral("zunoDialogButton")));
        EXPECT_EQ(h.dialog(), nullptr);
        EXPECT_TRUE(p.state().program.isEmpty()) << "TRY AGAIN empties the program";
        EXPECT_EQ(p.state().level.id, 2);

        h.tap(p.screen()->topBar()->hintButton());
        ASSERT_NE(h.dialog(), nullptr);
        h.save(QStringLiteral("game-zuno-play-hint-dialog"));
        // Unlike the result dialogs, the hint dialog closes on Escape.
        QTest::keyClick(h.dialog(), Qt::Key_Escape);
        h.settle();
        EXPECT_EQ(h.dialog(), nullptr);

        // Back asks first; Resume keeps the puzzle as it was.
        p.tapChip(BlockType::moveRight);
        // Snapshot taken so Resume can be shown to leave the program unchanged.
        const ZunoState before = p.state();
        h.tap(p.screen()->topBar()->backButton());
        EXPECT_TRUE(modalTexts().contains(QStringLiteral("Quit Level?")));
        EXPECT_TRUE(modalTexts().contains(QStringLiteral("Are you sure you want to quit?")));
        h.save(QStringLiteral("game-zuno-play-quit-dialog"));
        h.tap(ContextExtensions::currentModal()->findChild<QWidget *>(QStringLiteral("zunoQuitResume")));
        EXPECT_EQ(ContextExtensions::currentModal(), nullptr);
        ASSERT_TRUE(p.screen());
        EXPECT_EQ(p.state().program, before.program);
        EXPECT_EQ(p.state().level.id, 2);

        // A back request (the system's back) is refused and asks too; Quit returns to the list.
        EXPECT_FALSE(h.router->back());
        h.settle();
        ASSERT_TRUE(p.screen());
        ASSERT_TRUE(modalTexts().contains(QStringLiteral("Quit Level?")));
        h.tap(ContextExtensions::currentModal()->findChild<QWidget *>(QStringLiteral("zunoQuitQuit")));
        EXPECT_EQ(ContextExtensions::currentModal(), nullptr);
        EXPECT_FALSE(p.screen());
        ASSERT_TRUE(h.list());
        // Quitting removes the puzzle's controller from the container along with the screen.
        EXPECT_FALSE(h.context.container->exists(zunoControllerProvider)) << "the puzzle's controller went with it";
        // Level 1 won: section 1 now resumes at level 2.
        EXPECT_EQ(h.list()->playLocation(1), QStringLiteral("/game/zuno/play?section=1&level=2"));
        h.router->go(QStringLiteral("/"));
        h.settle();
        // After leaving for the home route, no fake-time timers may remain active.
        EXPECT_EQ(h.context.time->activeTimers(), 0);
    }
}

TEST(ZunoScreenFlow, WinningTheSectionsLastLevelOpensTheNextSection)
{
    ZunoScreenHarness h;
    h.router->go(QStringLiteral("/game/zuno"));
    h.settle();
    // Pushed directly on top of the list so the test starts at section 1's level 20.
    h.router->push(QStringLiteral("/game/zuno/play?section=1&level=20"));
    h.settle();
    Puzzle p{h};
    ASSERT_TRUE(p.screen());
    ASSERT_EQ(p.state().level.id, 20);
    // The blocks are added through the controller without building through the widgets, since only
    // the result dialog matters here.
    for (const Block &b : p.winning())
        p.screen()->controller()->addBlock(b.type);
    h.settle();
    h.tap(p.screen()->controlBar()->runButton());
    p.finishRun();
    EXPECT_EQ(titleOf(h.dialog()), QStringLiteral("SECTION COMPLETE!"));
    h.save(QStringLiteral("game-zuno-play-section-complete-dialog"));
    h.tap(h.dialog()->findChild<QWidget *>(QStringLiteral("zunoDialogButton")));
    // The section-complete button moves on to level 21.
    EXPECT_EQ(p.state().level.id, 21);
    EXPECT_EQ(p.screen()->topBar()->levelText()->text(), QStringLiteral("Level 21"));

    h.tap(p.screen()->topBar()->backButton());
    h.tap(ContextExtensions::currentModal()->findChild<QWidget *>(QStringLiteral("zunoQuitQuit")));
    ZunoHomeScreen *list = h.list();
    ASSERT_TRUE(list);
    // Winning level 20 unlocks section 2 only, and section 2 resumes at level 21.
    EXPECT_TRUE(card(list, 2)->isUnlocked());
    EXPECT_FALSE(card(list, 3)->isUnlocked());
    EXPECT_EQ(list->playLocation(2), QStringLiteral("/game/zuno/play?section=2&level=21"));
    h.save(QStringLiteral("game-zuno-list-section-2-open"));
    // A lock does nothing.
    const int routes = h.router->navigator()->routeCount();
    // Tapping a locked card's play button must push no route.
    h.tap(card(list, 3)->playButton());
    EXPECT_EQ(h.router->navigator()->routeCount(), routes);
}

TEST(ZunoScreenLayout, TwoColumnsOnlyOnAWideLandscapeWindow)
{
    // Wide needs landscape and enough width: 800x600 is wide, while 500x400 is landscape but not
    // wide, and 700x900 is portrait.
    const QList<std::pair<QSize, bool>> cases = {
        {QSize(1280, 720), true}, {QSize(800, 600), true}, {QSize(500, 400), false}, {QSize(700, 900), false},
    };
    for (const auto &[size, wide] : cases) {
        ZunoScreenHarness h(size);
        // Level 85 is opened without a section parameter.
        h.router->go(QStringLiteral("/game/zuno/play?level=85"));
        h.settle();
        ASSERT_TRUE(h.puzzle());
        h.save(QStringLiteral("game-zuno-play-level-85"));
        EXPECT_EQ(h.puzzle()->isWide(), wide) << size.width() << "x" << size.height();
        const ZunoBoard *board = h.puzzle()->board();
        // The board's rectangle spans exactly the level's width in tiles.
        EXPECT_NEAR(board->boardRect().width() / board->tileSize(), h.puzzle()->controller()->state().level.width(), 1e-6);
        const BlockDropZone *zone = h.puzzle()->programArea()->dropZone();
        // Divided by its scale, the drop zone's height must be at least about 200 at every size.
        EXPECT_GE(zone->height() / zone->scale(), 199.5) << "the drop area at " << size.width() << "x" << size.height();
    }
}

TEST(ZunoScreenFlow, TheHomeTabsGameCardOpensTheList)
{
    ZunoScreenHarness h;
    h.router->go(QStringLiteral("/"));
    // Lets the home tab's timed work run before its cards are searched.
    h.advance(2s);
    GameCard *zuno = nullptr;
    // Picks a visible card routed to the puzzle list; if several match, the last one found wins.
    for (GameCard *c : h.window.findChildren<GameCard *>())
        if (c->info().route == QStringLiteral("/game/zuno") && c->isVisible())
            zuno = c;
    ASSERT_TRUE(zuno) << "the home tab shows the puzzle game's card";
    h.tap(zuno);
    EXPECT_EQ(h.router->currentLocation(), QStringLiteral("/game/zuno"));
    ASSERT_TRUE(h.list());
    h.tap(card(h.list(), 1)->playButton());
    ASSERT_TRUE(h.puzzle());
    // Entering through the home card still starts section 1 at level 1.
    EXPECT_EQ(h.puzzle()->controller()->state().level.id, 1);
}
