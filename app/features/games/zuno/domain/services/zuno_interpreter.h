#pragma once

#include "app/features/games/zuno/domain/models/avatar_state.h"
#include "app/features/games/zuno/domain/models/block.h"
#include "app/features/games/zuno/domain/models/direction.h"
#include "app/features/games/zuno/domain/models/tile_type.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <expected>
#include <functional>
#include <optional>

class TimerFactory;

// Runs a program of blocks on a level's grid, one block at a time with a visible pause after each. Every new
// robot state goes to onStep; each run ends with exactly one onResult call: "VICTORY", or the failure text
// that the result dialog shows. One interpreter serves one run at a time; run() starts afresh each time.
// The interpreter and the timer factory must outlive the task that run() returns.
class ZunoInterpreter {
public:
    using StepCallback = std::function<void(const AvatarState &)>;
    using ResultCallback = std::function<void(const QString &)>;

    static constexpr int kMaxBlocksPerRun = 500;
    static constexpr std::chrono::milliseconds kStepPause{300};

    static inline const QString kVictory = QStringLiteral("VICTORY");
    static inline const QString kTimedOut = QStringLiteral("Program timed out! (Infinite loop?)");
    static inline const QString kFellOffGrid = QStringLiteral("Ouch! You fell off the grid!");
    static inline const QString kCrashedIntoWall = QStringLiteral("Crashed into a wall!");
    static inline const QString kFellIntoGap = QStringLiteral("Oops! You fell into a gap!");
    static inline const QString kJumpedOffGrid = QStringLiteral("Ouch! You jumped off the grid!");
    static inline const QString kJumpedIntoWall = QStringLiteral("Crashed into a wall while jumping!");
    static inline const QString kJumpedIntoGap = QStringLiteral("Oops! You jumped straight into a gap!");
    static inline const QString kMissedStars = QStringLiteral("You reached the goal, but missed some stars!");
    static inline const QString kGoalNotReached = QStringLiteral("Program finished, but you did not reach the goal!");

    ZunoInterpreter(TileGrid grid, StepCallback onStep, ResultCallback onResult, TimerFactory &timers);

    // Completes once the run has ended and its result has been reported. Never throws: every failure,
    // expected or not, is reported through onResult.
    QCoro::Task<void> run(QList<Block> program, AvatarState avatar);

    const TileGrid &grid() const { return grid_; }

private:
    // The robot after a sequence, or the failure text that ended the run.
    using Outcome = std::expected<AvatarState, QString>;

    QCoro::Task<Outcome> executeSequence(const QList<Block> &blocks, AvatarState avatar);
    Outcome move(const AvatarState &avatar, Direction direction) const;
    Outcome jump(const AvatarState &avatar, Direction direction) const;
    AvatarState pickUp(const AvatarState &avatar) const;
    bool isPathAheadClear(const AvatarState &avatar) const;
    bool checkWin(const AvatarState &avatar) const;
    void report(const QString &result);
    int totalCoins() const;
    // The tile at (x, y), or none outside the grid.
    std::optional<TileType> tileAt(int x, int y) const;

    TileGrid grid_;
    StepCallback onStep_;
    ResultCallback onResult_;
    TimerFactory &timers_;
    bool stopped_ = false;
    int blocksExecuted_ = 0;
};
