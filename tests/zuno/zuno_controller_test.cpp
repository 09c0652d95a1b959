/*
 * Drives the Zuno game controller through its provider in a fixture that has fake time, a database
 * and a play and sync recorder. It covers loading levels, editing the block program, step-by-step
 * runs with result and stars, section unlocks, the idle clock and closing during a run.
 * openController keeps a provider subscription open, so the same controller lives until
 * closeController cancels it. Runs are coroutine tasks that move only when the fake clock
 * advances, and finish steps it by the interpreter's pause until the task is ready. Winning
 * programs come from the breadth-first solver and are built with addBlock.
 */
#include "app/features/games/zuno/domain/services/level_data.h"
#include "app/features/games/zuno/domain/services/zuno_interpreter.h"
#include "app/features/games/zuno/domain/services/zuno_star_rule.h"
#include "tests/support/zuno_level_solver.h"
#include "tests/zuno/zuno_test_fixture.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

class ZunoControllerTest : public ZunoFixture {
protected:
    std::shared_ptr<ZunoController> openController(int levelId = 1)
    {
        // The listener does nothing; the subscription is held only so the controller read next
        // stays alive until closeController cancels it.
        subscription_ = container().listen<std::shared_ptr<ZunoController>>(zunoControllerProvider, [](const auto &) {});
        auto controller = container().read(zunoControllerProvider);
        controller->loadLevel(levelId);
        settle();
        return controller;
    }
    void closeController() { subscription_.cancel(); }

    // Advances the fake time in pause steps until `task` ends.
    void finish(QCoro::Task<void> &task)
    {
        // Stops after at most 1000 pauses, so a run that never ends fails the assertion instead of
        // hanging the test.
        for (int i = 0; i < 1000 && !task.isReady(); ++i)
            time->advance(ZunoInterpreter::kStepPause);
        ASSERT_TRUE(task.isReady());
    }

    QList<Block> winningProgram(int levelId)
    {
        // Solves the level from the controller's initial state for that id. If no solution is
        // found, the expectation fails and an empty program is returned, which the first run test
        // asserts against.
        const auto found = findWinningProgram(ZunoController::initialState(levelId).level);
        EXPECT_TRUE(found.has_value());
        return found.value_or(QList<Block>{});
    }

    // Builds `blocks` on the controller through its editing operation.
    static void build(ZunoController &controller, const QList<Block> &blocks)
    {
        // Only block types are passed on, so the controller assigns fresh ids and the solver
        // blocks' children are not added.
        for (const Block &b : blocks)
            controller.addBlock(b.type);
    }

    Subscription subscription_;
};

// Scans rows top to bottom for the start tile and returns (0, 0) if the level has none.
Position startOf(const Level &level)
{
    for (int y = 0; y < level.height(); ++y)
        for (int x = 0; x < level.width(); ++x)
            if (level.grid[y][x] == TileType::start)
                return {x, y};
    return {0, 0};
}

} // namespace

TEST_F(ZunoControllerTest, LoadsLevelsWithTheRobotOnTheStart)
{
    auto controller = openController();
    // Ids outside 1 to 100, such as 250, 0 and -3, load level 1. Every load resets the robot, its
    // direction, the program and the result.
    for (int id : {1, 21, 100, 250, 0, -3}) {
        SCOPED_TRACE(id);
        controller->loadLevel(id);
        const int expected = (id >= 1 && id <= 100) ? id : 1;
        const ZunoState &s = controller->state();
        EXPECT_EQ(s.level.id, expected);
        EXPECT_EQ(s.avatar.position(), startOf(s.level));
        EXPECT_EQ(s.avatar.direction, Direction::right);
        EXPECT_TRUE(s.program.isEmpty());
        EXPECT_FALSE(s.isRunning);
        EXPECT_FALSE(s.resultMessage);
        EXPECT_FALSE(s.stars);
    }
}

TEST_F(ZunoControllerTest, EditingTable)
{
    auto controller = openController();
    const qint64 ms = time->now().toMSecsSinceEpoch();
    controller->addBlock(BlockType::moveRight);
    // A second id in the same millisecond gets the suffix -2. The counter runs across types and
    // nesting, so the nested block below gets -3.
    controller->addBlock(BlockType::moveRight); // same millisecond
    controller->addBlock(BlockType::ifPathAhead);
    // Index 2 is the ifPathAhead, which takes the new block as its child.
    controller->addBlock(BlockType::moveRight, 2); // nested, same millisecond again
    auto program = controller->state().program;
    ASSERT_EQ(program.size(), 3);
    EXPECT_EQ(program[0].id, QStringLiteral("%1moveRight").arg(ms));
    EXPECT_EQ(program[1].id, QStringLiteral("%1moveRight-2").arg(ms));
    EXPECT_EQ(program[2].id, QStringLiteral("%1ifPathAhead").arg(ms));
    ASSERT_EQ(program[2].children.size(), 1);
    EXPECT_EQ(program[2].children[0].id, QStringLiteral("%1moveRight-3").arg(ms));

    // One millisecond later the id is the new timestamp plus the type, with no suffix.
    time->advance(1ms);
    controller->addBlock(BlockType::moveRight);
    EXPECT_EQ(controller->state().program.last().id, QStringLiteral("%1moveRight").arg(ms + 1));

    // Indexes outside the program change nothing.
    const auto before = controller->state().program;
    // The program now holds four top-level blocks, so parent 7, index 4 and negative indexes are
    // all out of range.
    controller->addBlock(BlockType::pickUp, 7);
    controller->addBlock(BlockType::pickUp, -1);
    controller->deleteBlock(4);
    controller->deleteBlock(-1);
    EXPECT_EQ(controller->state().program, before);

    // Index 4 in a list of four moves the first block to the end: the order becomes -2,
    // ifPathAhead, ms+1, first.
    controller->reorderBlocks(0, 4); // to the end
    EXPECT_EQ(controller->state().program.last().id, before[0].id);
    // After that move the ifPathAhead is at index 1, and deleting it takes its child too, leaving
    // three blocks.
    controller->deleteBlock(1); // the ifPathAhead goes with its child
    EXPECT_EQ(controller->state().program.size(), 3);
    for (const Block &b : controller->state().program)
        EXPECT_NE(b.type, BlockType::ifPathAhead);
}

TEST_F(ZunoControllerTest, RunOfAWinningProgramReportsStepsAndStars)
{
    auto controller = openController(1);
    const QList<Block> solution = winningProgram(1);
    ASSERT_FALSE(solution.isEmpty());
    build(*controller, solution);

    std::vector<qint64> stepTimes;
    // Records the fake elapsed time at each avatar change, comparing with a copy of the last
    // avatar held in the lambda.
    QObject::connect(controller.get(), &NotifierBase::stateChanged, controller.get(), [&, last = controller->state().avatar]() mutable {
        if (controller->state().avatar != last) {
            last = controller->state().avatar;
            stepTimes.push_back(time->elapsed().count());
        }
    });
    const qint64 startedAt = time->elapsed().count();
    auto task = controller->runProgram();
    // The run is marked running before its first pause, so the edits below meet the running guard.
    EXPECT_TRUE(controller->state().isRunning);
    // Edits and a second run are ignored while running.
    controller->addBlock(BlockType::pickUp);
    controller->deleteBlock(0);
    auto second = controller->runProgram();
    // A second run while one is active returns a task that is already finished.
    EXPECT_TRUE(second.isReady());
    EXPECT_EQ(controller->state().program.size(), solution.size());
    finish(task);

    for (size_t i = 1; i < stepTimes.size(); ++i)
        EXPECT_EQ(stepTimes[i] - stepTimes[i - 1], 300);
    EXPECT_EQ(stepTimes.front(), startedAt);
    const ZunoState &s = controller->state();
    EXPECT_FALSE(s.isRunning);
    EXPECT_EQ(s.resultMessage, QStringLiteral("Success!"));
    EXPECT_EQ(s.stars, 3);
    // The progress sync happens later, so the test waits until one sync is recorded; the win
    // counts one play and stores 3 stars for level 1.
    EXPECT_TRUE(waitUntil([&]() { return recorder->syncs == 1; }));
    EXPECT_EQ(recorder->plays, 1);
    EXPECT_EQ(container().read(zunoProgressControllerProvider)->state().levelStars.value(1), 3);
}

TEST_F(ZunoControllerTest, OneBlockOverTheLimitEarnsTwoStars)
{
    auto controller = openController(1);
    const QList<Block> solution = winningProgram(1);
    const int limit = controller->state().level.maxBlocks;
    ASSERT_LE(solution.size(), limit);
    // Pick-ups on the start (which holds no star) change nothing but the count.
    for (qsizetype i = solution.size(); i < limit + 1; ++i)
        controller->addBlock(BlockType::pickUp);
    build(*controller, solution);
    ASSERT_EQ(controller->state().program.size(), limit + 1);
    auto task = controller->runProgram();
    finish(task);
    EXPECT_EQ(controller->state().resultMessage, QStringLiteral("Success!"));
    EXPECT_EQ(controller->state().stars, ZunoStarRule::calculateStars(limit + 1, limit));
    EXPECT_EQ(controller->state().stars, 2);
}

TEST_F(ZunoControllerTest, FailureThenResetAndEmptyRun)
{
    auto controller = openController(1);
    const ZunoState initial = controller->state();
    // With no blocks the run returns at once and leaves the state exactly as it was.
    auto empty = controller->runProgram();
    EXPECT_TRUE(empty.isReady());
    EXPECT_EQ(controller->state(), initial);

    controller->addBlock(BlockType::moveLeft); // the start is on the left edge or the move fails otherwise
    controller->addBlock(BlockType::moveLeft);
    controller->addBlock(BlockType::moveLeft);
    auto task = controller->runProgram();
    finish(task);
    // A failed run sets a message other than Success!, gives no stars and records no play.
    ASSERT_TRUE(controller->state().resultMessage);
    EXPECT_NE(controller->state().resultMessage, QStringLiteral("Success!"));
    EXPECT_FALSE(controller->state().stars);
    EXPECT_EQ(recorder->plays, 0);

    // reset clears the program and the result and puts the avatar back at its starting state.
    controller->reset();
    EXPECT_TRUE(controller->state().program.isEmpty());
    EXPECT_EQ(controller->state().avatar, initial.avatar);
    EXPECT_FALSE(controller->state().resultMessage);
}

TEST_F(ZunoControllerTest, NextLevelTable)
{
    struct Case {
        int from;
        int to;
        int unlockedSection; // after the step
    };
    // Leaving level 20 unlocks section 2 and leaving level 40 unlocks section 3; from level 100,
    // nextLevel stays on 100 and the section stays 3.
    const std::vector<Case> cases = {{1, 2, 1}, {20, 21, 2}, {40, 41, 3}, {100, 100, 3}};
    auto controller = openController();
    auto progress = container().read(zunoProgressControllerProvider);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        controller->loadLevel(c.from);
        controller->nextLevel();
        EXPECT_EQ(controller->state().level.id, c.to);
        settle();
        settle();
        EXPECT_EQ(progress->state().highestUnlockedSection, c.unlockedSection);
        // The stored zuno_progress row must agree with the in-memory progress state.
        EXPECT_EQ(scalar("SELECT highest_unlocked_section AS v FROM zuno_progress"), c.unlockedSection);
    }
}

TEST_F(ZunoControllerTest, IdleClockCountsOnlyWhileIdle)
{
    auto controller = openController(1);
    // 2.5 seconds of idle time count as 2 whole seconds.
    time->advance(2500ms);
    EXPECT_EQ(controller->state().elapsedSeconds, 2);
    build(*controller, winningProgram(1));
    auto task = controller->runProgram();
    finish(task);
    const int atResult = controller->state().elapsedSeconds;
    time->advance(3s);
    EXPECT_EQ(controller->state().elapsedSeconds, atResult); // stands still while the result is shown
    controller->reset();
    time->advance(1s);
    EXPECT_EQ(controller->state().elapsedSeconds, atResult + 1); // and goes on from its count
}

TEST_F(ZunoControllerTest, ControllerClosedMidRunNeverPublishesAndTheRunEnds)
{
    auto controller = openController(1);
    build(*controller, winningProgram(1));
    auto task = controller->runProgram();
    // After one pause the run is midway when the controller is dropped.
    time->advance(ZunoInterpreter::kStepPause);
    QPointer<ZunoController> watched(controller.get());
    int changes = 0;
    QObject::connect(controller.get(), &NotifierBase::stateChanged, [&]() { ++changes; });
    // Dropping the local reference and cancelling the subscription destroys the controller, and
    // the QPointer confirms it.
    controller.reset();
    closeController();
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(time->activeTimers(), 1); // only the run's own pause
    // The orphaned run must still end, and afterwards no state change may be published and no play
    // recorded.
    finish(task);
    settle();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(recorder->plays, 0);
}
