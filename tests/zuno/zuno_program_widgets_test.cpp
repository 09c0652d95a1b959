/*
 * Tests the parts of the Zuno programming screen: which level a section resumes at, how drops
 * reach the program area or a path test's nested zone, block deletion and the block counter,
 * dragging palette chips, and the board's accessible name. Screen tests run on ZunoScreenHarness.
 * They route to a play URL and call settle after each change, so the widgets match the
 * controller's state before they are read. Drops are judged by their effect on the controller's
 * program.
 */
#include "app/features/games/zuno/domain/services/level_data.h"
#include "app/features/games/zuno/domain/services/level_to_resume.h"
#include "app/features/games/zuno/presentation/controllers/zuno_controller.h"
#include "app/features/games/zuno/presentation/widgets/block_drop_zone.h"
#include "app/features/games/zuno/presentation/widgets/block_palette.h"
#include "app/features/games/zuno/presentation/widgets/block_widget.h"
#include "app/features/games/zuno/presentation/widgets/program_area.h"
#include "app/features/games/zuno/presentation/widgets/zuno_board.h"
#include "app/shared/widgets/typography/app_text.h"
#include "tests/support/accessible_tree_check.h"
#include "tests/support/zuno_level_solver.h"
#include "tests/zuno/zuno_screen_harness.h"

#include <QDrag>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(ZunoLevelToResume, FirstLevelNotWonOrTheFirstWhenAllAre)
{
    // The second section's first level is 21, as the last row's expected result shows.
    const ZunoSection &first = LevelData::sections().at(0);
    const ZunoSection &second = LevelData::sections().at(1);
    auto won = [](std::initializer_list<int> ids) {
        ZunoProgressState s;
        for (int id : ids)
            s.levelStars.insert(id, 2);
        return s;
    };
    // One star on each of levels 1 to 20 is enough for them to count as won.
    ZunoProgressState all;
    for (int id = 1; id <= 20; ++id)
        all.levelStars.insert(id, 1);
    const QList<std::tuple<const char *, const ZunoSection *, ZunoProgressState, int>> cases = {
        {"nothing won", &first, ZunoProgressState{}, 1},
        {"levels 1 to 4 won", &first, won({1, 2, 3, 4}), 5},
        {"a gap resumes at the gap", &first, won({1, 2, 4, 5}), 3},
        {"all won: first again", &first, all, 1},
        {"next section after moving on", &second, all, 21},
    };
    // E.g. levels 1, 2, 4 and 5 won resumes at 3, the first gap, not after the highest win.
    for (const auto &[name, section, progress, expected] : cases)
        EXPECT_EQ(getLevelToResume(*section, progress), expected) << name;
}

// A puzzle on its own page with an "if path ahead" block at index 0 and a move at index 1.
struct DropFixture {
    ZunoScreenHarness h;
    QPointer<ZunoScreen> screen;

    DropFixture()
    {
        // settle lets the screen build, and settles again after the two added blocks so their
        // widgets exist.
        h.router->go(QStringLiteral("/game/zuno/play?level=61"));
        h.settle();
        screen = h.puzzle();
        controller()->addBlock(BlockType::ifPathAhead);
        controller()->addBlock(BlockType::moveRight);
        h.settle();
    }
    std::shared_ptr<ZunoController> controller() const { return screen->controller(); }
    ProgramArea *area() const { return screen->programArea(); }
    // Both helpers return window coordinates, the form dropAt takes.
    QPoint centreOf(QWidget *w) const { return w->mapTo(&h.window, w->rect().center()); }
    // A point 3 px inside the zone's bottom-right corner, used for top-level drops instead of the
    // centre.
    QPoint cornerOf(QWidget *w) const { return w->mapTo(&h.window, QPoint(w->width() - 3, w->height() - 3)); }
};

TEST(ZunoDropRouting, EachZoneTakesItsOwnDrops)
{
    const std::unique_ptr<QMimeData> ours(BlockDragData::encode(BlockType::moveDown));
    QMimeData foreign;
    // The right type name, but as plain text rather than the block mime type.
    foreign.setText(QStringLiteral("moveDown"));
    QMimeData damaged;
    // The block mime type with a payload that names no block type.
    damaged.setData(BlockDragData::mimeType, "teleport");

    struct Case {
        const char *name;
        bool nested;
        const QMimeData *data;
        bool running;
        int topLevel;
        int nestedChildren;
    };
    const std::vector<Case> cases = {
        {"nested zone: the child only", true, ours.get(), false, 2, 1},
        {"program area: the top level", false, ours.get(), false, 3, 0},
        {"foreign data refused", false, &foreign, false, 2, 0},
        {"damaged data refused", true, &damaged, false, 2, 0},
        {"during a run nothing changes", true, ours.get(), true, 2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DropFixture f;
        ASSERT_TRUE(f.screen);
        // Only the path test at index 0 has a nested zone; the move at index 1 has none.
        ASSERT_TRUE(f.area()->nestedZone(0));
        EXPECT_EQ(f.area()->nestedZone(1), nullptr);
        if (c.running) {
            // Starts a run, so isRunning is set when the drop arrives.
            spawnGuarded(f.controller()->runProgram());
            ASSERT_TRUE(f.controller()->state().isRunning);
        }
        QWidget *target = c.nested ? static_cast<QWidget *>(f.area()->nestedZone(0)) : f.area()->dropZone();
        // Nested drops aim at the zone's centre, top-level ones near the program area's corner.
        dropAt(f.h.window, c.nested ? f.centreOf(target) : f.cornerOf(target), *c.data);
        f.h.settle();
        const ZunoState s = f.controller()->state();
        EXPECT_EQ(s.program.size(), c.topLevel);
        // A top-level drop appends at index 2 and leaves the path test's children empty.
        EXPECT_EQ(s.program.at(0).children.size(), c.nestedChildren);
        if (c.topLevel == 3) {
            EXPECT_EQ(s.program.at(2).type, BlockType::moveDown);
        }
        // Plays the started run out on the fake clock before the fixture is destroyed.
        if (c.running)
            f.h.advance(10s);
    }
}

TEST(ZunoDropRouting, TheZoneUnderADragSurvivesTheClockAndHighlights)
{
    DropFixture f;
    const std::unique_ptr<QMimeData> data(BlockDragData::encode(BlockType::pickUp));
    QPointer<BlockDropZone> zone = f.area()->nestedZone(0);
    ASSERT_TRUE(zone);
    const QPoint local = zone->rect().center();
    // The events are sent straight to the zone, so no real drag is needed.
    QDragEnterEvent enter(local, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(zone->isHovered());
    const int before = f.controller()->state().elapsedSeconds;
    f.h.advance(5s);
    // Elapsed seconds rise during the hover, and the QPointer still being set afterwards shows
    // this state change did not delete the zone.
    EXPECT_GT(f.controller()->state().elapsedSeconds, before) << "the idle clock ran";
    ASSERT_TRUE(zone) << "the zone under the drag was not rebuilt";
    EXPECT_TRUE(zone->isHovered());
    QDropEvent drop(QPointF(local), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &drop);
    EXPECT_EQ(f.controller()->state().program.at(0).children.size(), 1);
    // A cancelled drag (left without a drop) adds nothing.
    QDragEnterEvent again(local, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // This enter and leave pair goes to the top-level drop zone; only a drop would add a block.
    QApplication::sendEvent(f.area()->dropZone(), &again);
    QDragLeaveEvent leave;
    QApplication::sendEvent(f.area()->dropZone(), &leave);
    EXPECT_FALSE(f.area()->dropZone()->isHovered());
    EXPECT_EQ(f.controller()->state().program.size(), 2);
}

TEST(ZunoDropRouting, DeletingABlockRemovesItsNestedBlocksAndTheCounterIgnoresThem)
{
    DropFixture f;
    // With index 0 these two go into the path test's children, and the counter stays at 2 because
    // it counts only top-level blocks.
    f.controller()->addBlock(BlockType::moveLeft, 0);
    f.controller()->addBlock(BlockType::moveDown, 0);
    f.h.settle();
    EXPECT_TRUE(f.area()->counter()->text().startsWith(QStringLiteral("2/")));
    // Each block's cross reads "Delete block" as it shows, and says which block it removes.
    {
        const QStringList faults = accessibleTreeFaults(&f.h.window);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
    BlockWidget *chip = nullptr;
    // Keeps the last path-test widget that has a delete button.
    for (BlockWidget *w : f.area()->findChildren<BlockWidget *>())
        if (w->type() == BlockType::ifPathAhead && w->deleteButton())
            chip = w;
    ASSERT_TRUE(chip);
    // Deleting the path test takes its two nested blocks with it, leaving only moveRight.
    f.h.tap(chip->deleteButton());
    ASSERT_EQ(f.controller()->state().program.size(), 1);
    EXPECT_EQ(f.controller()->state().program.at(0).type, BlockType::moveRight);
    EXPECT_TRUE(f.area()->counter()->text().startsWith(QStringLiteral("1/")));
}

TEST(ZunoPaletteDrag, TheDragCarriesTheTypeAndTheFadedChipPicture)
{
    ZunoScreenHarness h;
    h.router->go(QStringLiteral("/game/zuno/play?level=1"));
    h.settle();
    DraggableBlock *chip = h.puzzle()->palette()->chips().value(0);
    ASSERT_TRUE(chip);
    const QPoint grab(5, 7);
    // The grab point becomes the drag's hot spot.
    QDrag *drag = chip->createDrag(grab);
    EXPECT_EQ(BlockDragData::decode(drag->mimeData()), chip->type());
    EXPECT_EQ(drag->hotSpot(), grab);
    const QImage picture = drag->pixmap().toImage();
    EXPECT_EQ(picture.size(), chip->chip()->grab().size());
    const QColor centre = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    // The drag picture is the chip drawn at kDragImageOpacity, read at its centre within 0.02.
    EXPECT_NEAR(centre.alphaF(), DraggableBlock::kDragImageOpacity, 0.02);
    // Deleted without being run; the chip's own opacity is still 1 afterwards.
    delete drag;
    EXPECT_DOUBLE_EQ(chip->chipOpacity(), 1.0);
    // setDragging alone switches the chip between full opacity and kDraggedSourceOpacity.
    chip->setDragging(true);
    EXPECT_DOUBLE_EQ(chip->chipOpacity(), DraggableBlock::kDraggedSourceOpacity);
    chip->setDragging(false);
    EXPECT_DOUBLE_EQ(chip->chipOpacity(), 1.0);
    // Read out by what the symbol means, not the code's name.
    EXPECT_EQ(chip->chip()->accessibleName(), QStringLiteral("Move Forward"));
    // Tapping a chip adds its block at the top level.
    h.tap(chip->chip());
    ASSERT_EQ(h.puzzle()->controller()->state().program.size(), 1);
    EXPECT_EQ(h.puzzle()->controller()->state().program.at(0).type, chip->type());
}

} // namespace

// The board is painted, so its name carries what the picture shows: the robot, the goal and the stars taken,
// following each move.
TEST(ZunoBoardName, SaysWhereTheRobotAndGoalAreAndTheStarsTaken)
{
    using T = TileType;
    // 3 columns by 2 rows, with stars at {1,0} and {1,1} and the goal at {2,0}, which the name
    // gives 1-based as column 3, row 1.
    const TileGrid grid{{T::start, T::coin, T::goal}, {T::wall, T::coin, T::empty}};
    // The name follows each setAvatar, turning x and y into a 1-based column and row.
    ZunoBoard board(grid, AvatarState{}, 0.5);
    const QString head = QStringLiteral("Puzzle board, 3 columns by 2 rows. ");
    const QString goal = QStringLiteral("Goal at column 3, row 1. ");
    struct Step {
        AvatarState avatar;
        QString name;
    };
    const QList<Step> steps{
        {AvatarState{}, head + "Robot at column 1, row 1, facing right. " + goal + "Stars collected: 0 of 2."},
        {AvatarState{1, 0, Direction::right, {Position{1, 0}}},
         head + "Robot at column 2, row 1, facing right. " + goal + "Stars collected: 1 of 2."},
        {AvatarState{1, 1, Direction::down, {Position{1, 0}, Position{1, 1}}},
         head + "Robot at column 2, row 2, facing down. " + goal + "Stars collected: 2 of 2."},
    };
    for (const Step &s : steps) {
        board.setAvatar(s.avatar);
        // E.g. {1,1} facing down reads column 2, row 2, and the star count compares the avatar's
        // collected set with the grid's two stars.
        EXPECT_EQ(accessibleNameOf(&board), s.name);
    }
    // A level without stars says nothing of them; a new grid is read at once.
    board.setGrid({{T::goal, T::start}}, AvatarState{1, 0, Direction::left, {}});
    // A single row is named in the singular.
    EXPECT_EQ(accessibleNameOf(&board),
              QStringLiteral("Puzzle board, 2 columns by 1 row. Robot at column 2, row 1, facing left. Goal at column 1, row 1."));
}
