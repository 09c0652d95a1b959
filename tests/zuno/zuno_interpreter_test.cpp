/*
 * Runs the Zuno interpreter on small text grids under a fake clock and checks what it reports:
 * each step handed to onStep, the single result text, the timing of steps and result, the cap on
 * blocks per run, and how thrown exceptions become results. Most cases go through runOnFakeTime,
 * which records the steps, their times and the results. Stars are not part of a run; ZunoStarRule
 * works them out afterwards from the program and the level's block limit. Programs are written as
 * letters: an upper-case letter moves one cell, a lower-case one jumps two, and P picks up.
 */
#include "app/features/games/zuno/domain/services/zuno_interpreter.h"
#include "app/features/games/zuno/domain/services/zuno_star_rule.h"
#include "tests/support/fake_time.h"
#include "tests/support/log_capture.h"
#include "tests/support/zuno_level_solver.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// Small hand-made levels; the interpreter sees only the grid, the block limit decides the stars of a win.
struct HandLevel {
    // Rows run top to bottom, as gridFromText reads them: S marks the start, # a wall, * a star, o
    // a pit and G the goal, with x counting columns from the left and y counting rows from the
    // top.
    QStringList rows;
    // Used only by ZunoStarRule; e.g. kStarAndPit allows 5 blocks for three stars.
    int maxBlocks;
};

// A ring around a wall, no stars.
const HandLevel kRing{{"S..", ".#.", "..G"}, 4};
// One star next to the start, a pit after it, a wall under the start.
const HandLevel kStarAndPit{{"S*o.", "#..G"}, 5};
// A wall in the row: jumps pass over it.
const HandLevel kCorridor{{"S.#.G"}, 4};
// A wall right of the start: the path test sees it.
const HandLevel kBlockedRight{{"S#", ".G"}, 3};
// Three cells in a row.
const HandLevel kLine{{"S.G"}, 2};

struct Case {
    const char *name;
    const HandLevel *level;
    QList<Block> program;
    // The single result text the run must report; only VICTORY earns stars.
    QString result;
    std::optional<int> stars; // for a win
    int steps;                // onStep reports before the result
    Position end;             // where the last reported robot stands (start when none)
};

// Steps carry the robot after each block. With none, a default AvatarState stands for the start,
// which is {0, 0} in every hand level.
AvatarState lastRobot(const RunRecord &run)
{
    return run.steps.empty() ? AvatarState{} : run.steps.back();
}

} // namespace

// The path-test rows show that its own step comes after its children: if(RR) D D on kRing reports
// 5 steps, D then if(R) crashes after 1, and a win or failure inside nested tests ends the run
// before any test reports.
TEST(ZunoInterpreterTest, ProgramTable)
{
    // A victory needs every star taken: on kStarAndPit, RDRR passes the star at {1,0} without P
    // and fails. Against the limit of 5, 7 blocks (RPPPDRR) still get 2 stars and 11 get 1.
    const QString victory = ZunoInterpreter::kVictory;
    // On kRing (wall {1,1}, goal {2,2}), RRDD walks the top row then the right column in 4 steps,
    // and 4 blocks against a limit of 4 give 3 stars. rr jumps to {2,0} and then off the grid, so
    // only the first jump is reported: a failing move is never a step.
    const std::vector<Case> cases = {
        {"reaches the goal", &kRing, program("RRDD"), victory, 3, 4, {2, 2}},
        {"reaches the goal the other way round", &kRing, program("DDRR"), victory, 3, 4, {2, 2}},
        {"walks off the top", &kRing, program("U"), "Ouch! You fell off the grid!", std::nullopt, 0, {0, 0}},
        {"walks off the right", &kRing, program("RRR"), "Ouch! You fell off the grid!", std::nullopt, 2, {2, 0}},
        {"hits a wall", &kRing, program("DR"), "Crashed into a wall!", std::nullopt, 1, {0, 1}},
        {"stops short", &kRing, program("R"), "Program finished, but you did not reach the goal!", std::nullopt, 1,
         {1, 0}},
        {"empty program", &kRing, {}, "Program finished, but you did not reach the goal!", std::nullopt, 0, {0, 0}},
        {"jumps down and right", &kRing, program("dr"), victory, 3, 2, {2, 2}},
        {"jumps over the wall", &kRing, program("Rd"), "Program finished, but you did not reach the goal!",
         std::nullopt, 2, {1, 2}},
        {"jumps off the grid", &kRing, program("rr"), "Ouch! You jumped off the grid!", std::nullopt, 1, {2, 0}},
        {"jumps left from column 1", &kRing, program("Rl"), "Ouch! You jumped off the grid!", std::nullopt, 1, {1, 0}},
        {"jumps onto a wall", &kCorridor, program("r"), "Crashed into a wall while jumping!", std::nullopt, 0, {0, 0}},
        {"jumps a wall onto an empty cell", &kCorridor, program("RrR"), victory, 3, 3, {4, 0}},
        {"walks into a pit", &kStarAndPit, program("RR"), "Oops! You fell into a gap!", std::nullopt, 1, {1, 0}},
        {"jumps into a pit", &kStarAndPit, program("r"), "Oops! You jumped straight into a gap!", std::nullopt, 0,
         {0, 0}},
        {"walls stop moves", &kStarAndPit, program("D"), "Crashed into a wall!", std::nullopt, 0, {0, 0}},
        {"picks up the star", &kStarAndPit, program("RPDRR"), victory, 3, 5, {3, 1}},
        {"jumps the pit after picking up", &kStarAndPit, program("RPrD"), victory, 3, 4, {3, 1}},
        {"moving onto a star does not collect it", &kStarAndPit, program("RDRR"),
         "You reached the goal, but missed some stars!", std::nullopt, 4, {3, 1}},
        {"pick-up on the goal finds nothing", &kStarAndPit, program("RDRRP"),
         "You reached the goal, but missed some stars!", std::nullopt, 5, {3, 1}},
        {"pick-up without a star goes on", &kStarAndPit, program("PRPDRR"), victory, 2, 6, {3, 1}},
        {"a star taken twice counts once", &kStarAndPit, program("RPPDRR"), victory, 2, 6, {3, 1}},
        {"a win ends the run", &kStarAndPit, program("RPDRRUL"), victory, 2, 5, {3, 1}},
        {"over the block limit: 2 stars", &kStarAndPit, program("RPPPDRR"), victory, 2, 7, {3, 1}},
        {"far over the block limit: 1 star", &kStarAndPit, program("RPPPPPPPDRR"), victory, 1, 11, {3, 1}},
        {"path test runs its blocks when clear", &kRing, {ifPathAhead(program("RR")), block(BlockType::moveDown),
                                                          block(BlockType::moveDown)},
         victory, 3, 5, {2, 2}},
        {"path test skips its blocks when walled", &kBlockedRight,
         {ifPathAhead(program("R")), block(BlockType::moveDown), block(BlockType::moveRight)}, victory, 3, 3, {1, 1}},
        {"path test looks the way of the last move", &kRing,
         {block(BlockType::moveDown), ifPathAhead(program("R"))}, "Crashed into a wall!", std::nullopt, 1, {0, 1}},
        {"path test at the edge is blocked", &kRing,
         {block(BlockType::moveRight), block(BlockType::moveRight), ifPathAhead(program("R"))},
         "Program finished, but you did not reach the goal!", std::nullopt, 3, {2, 0}},
        {"a win inside a path test ends every level", &kLine,
         {ifPathAhead({ifPathAhead(program("RRL")), block(BlockType::moveLeft)}), block(BlockType::moveLeft)}, victory,
         3, 2, {2, 0}},
        {"a failure inside a path test ends the run", &kRing,
         {ifPathAhead({ifPathAhead(program("RRR"))}), block(BlockType::moveLeft)}, "Ouch! You fell off the grid!",
         std::nullopt, 2, {2, 0}},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each run gets a fresh grid and fake clock from runOnFakeTime; `finished` shows that the
        // run's task completed.
        const RunRecord run = runOnFakeTime(gridFromText(c.level->rows), c.program);
        EXPECT_TRUE(run.finished);
        // A run reports exactly one result, whether it wins, fails or runs out.
        ASSERT_EQ(run.results.size(), 1);
        EXPECT_EQ(run.results.first(), c.result);
        EXPECT_EQ(static_cast<int>(run.steps.size()), c.steps);
        EXPECT_EQ(lastRobot(run).position(), c.end);
        // Stars are scored only for a win, from the program's top-level blocks against the level's
        // limit.
        const std::optional<int> stars = run.results.first() == ZunoInterpreter::kVictory
                                             ? std::optional(ZunoStarRule::calculateStars(c.program, c.level->maxBlocks))
                                             : std::nullopt;
        EXPECT_EQ(stars, c.stars);
    }
}

TEST(ZunoInterpreterTest, StepsFacingAndPausesRunOnTheTimerFactory)
{
    // One step per block at once, a 300 ms pause after each, the win reported one pause after the arrival.
    const RunRecord win = runOnFakeTime(gridFromText(kRing.rows), program("RRDD"));
    EXPECT_EQ(win.stepTimes, (std::vector<qint64>{0, 300, 600, 900}));
    EXPECT_EQ(win.resultTime, 1200);
    // The first step already holds the new cell {1,0} and the facing of the move.
    EXPECT_EQ(win.steps[0], (AvatarState{1, 0, Direction::right, {}}));
    // After the first D the robot faces down, which directionAngle gives as 90 degrees.
    EXPECT_EQ(win.steps[2].direction, Direction::down);
    EXPECT_EQ(directionAngle(win.steps[2].direction), 90);

    // A blocked path test counts as one block: a step with the robot unchanged, then a pause.
    const RunRecord blocked = runOnFakeTime(gridFromText(kBlockedRight.rows), {ifPathAhead(program("R"))});
    ASSERT_EQ(blocked.steps.size(), 1u);
    EXPECT_EQ(blocked.steps[0], AvatarState{});
    // The one blocked test is reported at 0 ms, and the result follows one pause later at 300 ms.
    EXPECT_EQ(blocked.resultTime, 300);

    // Collected stars go with the robot; a failure is reported at once, without a further pause.
    const RunRecord star = runOnFakeTime(gridFromText(kStarAndPit.rows), program("RPR"));
    // The star at {1,0} taken by P stays in the robot's collected set in later steps.
    EXPECT_EQ(star.steps.back().collectedCoins, (QSet<Position>{Position{1, 0}}));
    EXPECT_EQ(star.results, QStringList{"Oops! You fell into a gap!"});
    // R at 0 ms and P at 300 ms are reported; the R into the pit at 600 ms ends the run there with
    // no step.
    EXPECT_EQ(star.resultTime, 600);
}

TEST(ZunoInterpreterTest, AtMostFiveHundredBlocksPerRun)
{
    const TileGrid grid = gridFromText(kRing.rows);
    QList<Block> five_hundred;
    for (int k = 0; k < 500; ++k)
        five_hundred.append(block(BlockType::pickUp));
    // 500 pick-ups on kRing never move the robot: all of them run and are reported, and the run
    // ends short of the goal.
    const RunRecord exact = runOnFakeTime(grid, five_hundred);
    EXPECT_EQ(exact.results, QStringList{"Program finished, but you did not reach the goal!"});
    EXPECT_EQ(exact.steps.size(), 500u);

    QList<Block> one_more = five_hundred;
    one_more.append(block(BlockType::pickUp));
    // The 501st block does not run: 500 steps are reported, then the time-out text instead of the
    // normal finish.
    const RunRecord over = runOnFakeTime(grid, one_more);
    EXPECT_EQ(over.results, QStringList{"Program timed out! (Infinite loop?)"});
    EXPECT_EQ(over.steps.size(), 500u);

    // The path test counts too: it and its first 499 children make 500.
    QList<Block> nested = five_hundred.mid(0, 499);
    const RunRecord nestedExact = runOnFakeTime(grid, {ifPathAhead(nested)});
    EXPECT_EQ(nestedExact.results, QStringList{"Program finished, but you did not reach the goal!"});
    // 500 children plus the test make 501, which times out.
    const RunRecord nestedOver = runOnFakeTime(grid, {ifPathAhead(five_hundred)});
    EXPECT_EQ(nestedOver.results, QStringList{"Program timed out! (Infinite loop?)"});
}

TEST(ZunoInterpreterTest, EachRunStartsAfresh)
{
    // Drives the interpreter directly, so the same instance runs twice on one clock.
    FakeTime time;
    QStringList results;
    int steps = 0;
    ZunoInterpreter interpreter(
        gridFromText(kLine.rows), [&](const AvatarState &) { ++steps; },
        [&](const QString &result) { results << result; }, time);
    // 301 blocks a run: a block count carried over from the first run would time the second one out.
    QList<Block> blocks;
    for (int k = 0; k < 299; ++k)
        blocks.append(block(BlockType::pickUp));
    // The two right moves reach kLine's goal at {2,0} as blocks 300 and 301.
    blocks.append(program("RR"));
    for (int round = 0; round < 2; ++round) {
        auto task = interpreter.run(blocks, AvatarState{});
        // 301 blocks give 301 pauses up to the win report, so this advance is just enough for the
        // task to be ready.
        time.advance(301 * ZunoInterpreter::kStepPause);
        EXPECT_TRUE(task.isReady());
    }
    EXPECT_EQ(results, (QStringList{"VICTORY", "VICTORY"}));
    // Both runs play all their steps: 2 × 301 = 602.
    EXPECT_EQ(steps, 602);
}

TEST(ZunoInterpreterTest, StartsFromTheGivenRobot)
{
    // Starting on the star at {1,0} facing down, P collects it at once, so PDRR wins.
    AvatarState onStar{1, 0, Direction::down, {}};
    const RunRecord run = runOnFakeTime(gridFromText(kStarAndPit.rows), program("PDRR"), onStar);
    EXPECT_EQ(run.results, QStringList{"VICTORY"});
    // Facing down from the start robot: the cell below (1,1) is clear, so the nested move runs.
    const RunRecord facing = runOnFakeTime(gridFromText(kStarAndPit.rows), {ifPathAhead(program("D"))}, onStar);
    // The last step is the path test's own report after the nested D, with the robot still at
    // {1,1}.
    EXPECT_EQ(facing.steps.back().position(), (Position{1, 1}));
}

TEST(ZunoInterpreterTest, AnUnexpectedErrorIsReportedAsItsText)
{
    FakeTime time;
    QStringList results;
    ZunoInterpreter interpreter(
        gridFromText(kRing.rows), [](const AvatarState &) { throw std::runtime_error("step view gone"); },
        [&](const QString &result) { results << result; }, time);
    // onStep throws at the first step, which comes before any pause, so the task ends without the
    // clock advancing.
    auto task = interpreter.run(program("R"), AvatarState{});
    EXPECT_TRUE(task.isReady());
    ASSERT_EQ(results.size(), 1);
    // The result text includes the exception's message.
    EXPECT_TRUE(results.first().contains(QStringLiteral("step view gone"))) << results.first().toStdString();
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("ZunoInterpreter: Run failed unexpectedly")));

    // A result handler that throws is logged; the run still ends quietly with its one report.
    int reports = 0;
    ZunoInterpreter throwingResult(
        gridFromText(kLine.rows), [](const AvatarState &) {},
        [&](const QString &) {
            ++reports;
            throw std::runtime_error("dialog gone");
        },
        time);
    // Steps come at 0 and 300 ms and the result at 600 ms, so advancing 600 ms reaches the
    // throwing handler.
    auto win = throwingResult.run(program("RR"), AvatarState{});
    time.advance(600ms);
    EXPECT_TRUE(win.isReady());
    // The handler is called once: its exception does not lead to another report.
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("dialog gone")));
}

TEST(ZunoStarRuleTest, TopLevelBlocksAgainstTheLimit)
{
    struct Row {
        int count;
        int limit;
        int stars;
    };
    // Up to the limit gives 3 stars, up to one and a half times it gives 2 (21 of 14, 27 of 18, 7
    // of 5), and beyond that 1 (22 of 14, 8 of 5).
    for (const Row &row : {Row{1, 14, 3}, Row{14, 14, 3}, Row{15, 14, 2}, Row{21, 14, 2}, Row{22, 14, 1},
                           Row{7, 5, 2}, Row{8, 5, 1}, Row{18, 18, 3}, Row{27, 18, 2}, Row{28, 18, 1}})
        EXPECT_EQ(ZunoStarRule::calculateStars(row.count, row.limit), row.stars) << row.count << "/" << row.limit;

    // Blocks nested in a path test are not counted.
    const QList<Block> nested = {ifPathAhead(program("RRRRRRRRRRRRRRRRRRRR"))};
    // One top-level block against a limit of 1 gives 3 stars, though it holds 20 moves.
    EXPECT_EQ(ZunoStarRule::calculateStars(nested, 1), 3);
}
