/*
 * Interprets a block program over its own copy of the tile grid as a coroutine. run() resets the
 * per-run state and awaits executeSequence, which applies each block through move, jump or pickUp,
 * reports the new robot, pauses on the timer factory and tests for a win. An ifPathAhead block
 * recurses into its children with the same block counter. A failure travels back up as the error
 * of an expected value; a win sets stopped_ and is reported at once from inside the sequence, so
 * run() reports only the other endings.
 */
#include "app/features/games/zuno/domain/services/zuno_interpreter.h"

#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"
#include "app/platform/timer_factory.h"

#include <exception>

ZunoInterpreter::ZunoInterpreter(TileGrid grid, StepCallback onStep, ResultCallback onResult, TimerFactory &timers)
    : grid_(std::move(grid)), onStep_(std::move(onStep)), onResult_(std::move(onResult)), timers_(timers)
{
}

QCoro::Task<void> ZunoInterpreter::run(QList<Block> program, AvatarState avatar)
{
    stopped_ = false;
    blocksExecuted_ = 0;
    QString result;
    try {
        const Outcome outcome = co_await executeSequence(program, avatar);
        if (stopped_)
            co_return; // the win has been reported
        // Reaching the goal here means the win test after that step already failed, so only stars
        // can be missing.
        if (!outcome)
            result = outcome.error();
        else if (tileAt(outcome->x, outcome->y) == TileType::goal)
            result = kMissedStars;
        else
            result = kGoalNotReached;
    } catch (...) {
        result = exceptionText(std::current_exception());
        AppLogger::e(QStringLiteral("ZunoInterpreter: Run failed unexpectedly: ") + result);
        if (stopped_)
            co_return; // a run reports once, and this one already reported its win
    }
    report(result);
}

void ZunoInterpreter::report(const QString &result)
{
    // The result is the run's last word: a throwing receiver is logged, never let out of run().
    try {
        onResult_(result);
    } catch (...) {
        AppLogger::e(QStringLiteral("ZunoInterpreter: Result handler failed: ") +
                     exceptionText(std::current_exception()));
    }
}

QCoro::Task<ZunoInterpreter::Outcome> ZunoInterpreter::executeSequence(const QList<Block> &blocks, AvatarState avatar)
{
    for (const Block &block : blocks) {
        if (stopped_)
            co_return avatar;
        // The counter is shared by nested blocks and also counts the ifPathAhead block itself, so
        // at most 500 blocks run in one whole run before it fails with kTimedOut.
        if (blocksExecuted_ >= kMaxBlocksPerRun)
            co_return std::unexpected(kTimedOut);
        ++blocksExecuted_;

        Outcome next = avatar;
        switch (block.type) {
        case BlockType::moveForward: next = move(avatar, Direction::up); break;
        case BlockType::moveDown: next = move(avatar, Direction::down); break;
        case BlockType::moveLeft: next = move(avatar, Direction::left); break;
        case BlockType::moveRight: next = move(avatar, Direction::right); break;
        case BlockType::jumpUp: next = jump(avatar, Direction::up); break;
        case BlockType::jumpDown: next = jump(avatar, Direction::down); break;
        case BlockType::jumpLeft: next = jump(avatar, Direction::left); break;
        case BlockType::jumpRight: next = jump(avatar, Direction::right); break;
        case BlockType::pickUp: next = pickUp(avatar); break;
        // When the path ahead is not clear the children are skipped and next stays the current
        // robot; either way the block itself still gets a step report, a pause and a win test
        // below.
        case BlockType::ifPathAhead:
            if (isPathAheadClear(avatar)) {
                next = co_await executeSequence(block.children, avatar);
                // A win inside the nested blocks ends the whole run: nothing after it runs or reports.
                if (next && stopped_)
                    co_return next;
            }
            break;
        }
        if (!next)
            co_return next;
        avatar = *next;

        // Every executed block, even one that leaves the robot where it was, is shown and followed
        // by a pause.
        onStep_(avatar);
        co_await timers_.sleep(kStepPause);

        // stopped_ is set before reporting so that enclosing sequences and run() stop without a
        // second report.
        if (checkWin(avatar)) {
            stopped_ = true;
            report(kVictory);
            co_return avatar;
        }
    }
    co_return avatar;
}

ZunoInterpreter::Outcome ZunoInterpreter::move(const AvatarState &avatar, Direction direction) const
{
    const int x = avatar.x + directionDx(direction);
    const int y = avatar.y + directionDy(direction);
    const auto tile = tileAt(x, y);
    if (!tile)
        return std::unexpected(kFellOffGrid);
    if (*tile == TileType::wall)
        return std::unexpected(kCrashedIntoWall);
    if (*tile == TileType::gap)
        return std::unexpected(kFellIntoGap);
    // The robot faces the way it moved; moveForward always moves up the grid, whatever the robot
    // faced, and this facing is what ifPathAhead looks along.
    return avatar.copyWith({.x = x, .y = y, .direction = direction});
}

ZunoInterpreter::Outcome ZunoInterpreter::jump(const AvatarState &avatar, Direction direction) const
{
    // The cell jumped over is never looked at: a jump clears walls, pits and stars alike.
    const int x = avatar.x + 2 * directionDx(direction);
    const int y = avatar.y + 2 * directionDy(direction);
    const auto tile = tileAt(x, y);
    if (!tile)
        return std::unexpected(kJumpedOffGrid);
    if (*tile == TileType::wall)
        return std::unexpected(kJumpedIntoWall);
    if (*tile == TileType::gap)
        return std::unexpected(kJumpedIntoGap);
    return avatar.copyWith({.x = x, .y = y, .direction = direction});
}

AvatarState ZunoInterpreter::pickUp(const AvatarState &avatar) const
{
    // Picking up off a star tile is not a failure: the robot comes back unchanged. A star picked
    // twice counts once in the set.
    if (tileAt(avatar.x, avatar.y) != TileType::coin)
        return avatar;
    QSet<Position> collected = avatar.collectedCoins;
    collected.insert(avatar.position());
    return avatar.copyWith({.collectedCoins = collected});
}

bool ZunoInterpreter::isPathAheadClear(const AvatarState &avatar) const
{
    const auto tile =
        tileAt(avatar.x + directionDx(avatar.direction), avatar.y + directionDy(avatar.direction));
    return tile && *tile != TileType::wall && *tile != TileType::gap;
}

bool ZunoInterpreter::checkWin(const AvatarState &avatar) const
{
    // An empty optional tile never equals goal. Since only star positions are ever collected,
    // equal counts mean every star was taken.
    return tileAt(avatar.x, avatar.y) == TileType::goal && avatar.collectedCoins.size() == totalCoins();
}

int ZunoInterpreter::totalCoins() const
{
    // Stars stay on the grid when taken; the robot's collectedCoins holds what it has picked up.
    int count = 0;
    for (const auto &row : grid_)
        count += static_cast<int>(row.count(TileType::coin));
    return count;
}

std::optional<TileType> ZunoInterpreter::tileAt(int x, int y) const
{
    // The width is that of row 0; a shorter row (a malformed grid) counts as outside rather than crashing.
    const int width = grid_.isEmpty() ? 0 : static_cast<int>(grid_.first().size());
    if (x < 0 || y < 0 || x >= width || y >= grid_.size() || x >= grid_[y].size())
        return std::nullopt;
    return grid_[y][x];
}
