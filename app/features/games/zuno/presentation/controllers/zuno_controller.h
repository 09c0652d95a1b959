#pragma once

#include "app/core/services/app_clock.h"
#include "app/core/utils/notifier.h"
#include "app/core/utils/wall_clock.h"
#include "app/features/games/zuno/domain/models/zuno_state.h"
#include "app/features/games/zuno/presentation/controllers/zuno_progress_controller.h"
#include "app/platform/timer_factory.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

// The puzzle screen's logic: loads a level, edits the program, runs it and turns a win into stars that the
// progress controller stores. Each run owns its interpreter and a share of the timer factory, so a screen
// closed mid-run lets the run finish while its reports are dropped.
class ZunoController : public Notifier<ZunoState> {
public:
    static constexpr std::chrono::milliseconds kIdleTick{500};
    static inline const QString kSuccess = QStringLiteral("Success!");

    struct Dependencies {
        std::shared_ptr<TimerFactory> timers;
        std::shared_ptr<WallClock> wallClock;     // block ids
        std::shared_ptr<AppClock> monotonicClock; // the idle clock
        std::shared_ptr<ZunoProgressController> progress;
    };

    explicit ZunoController(Dependencies deps);

    // The state of `levelId` (level 1 when there is no such level) with the robot on its start tile.
    static ZunoState initialState(int levelId);

    void loadLevel(int levelId);
    // Appends a block to the program, or to the children of the top-level block at `parentIndex`.
    void addBlock(BlockType type, std::optional<int> parentIndex = std::nullopt);
    void deleteBlock(int index);
    void reorderBlocks(int oldIndex, int newIndex);
    // Completes when the run has ended (at once when nothing was started).
    QCoro::Task<void> runProgram();
    void reset();
    void nextLevel();
    // Starts (or restarts) the idle clock from the state's elapsed seconds.
    void startTimer();

private:
    QString newBlockId(BlockType type) const;
    void onStep(const AvatarState &avatar);
    void onResult(const QString &text);
    void onIdleTick();

    Dependencies deps_;
    std::unique_ptr<AppTimer> timer_;
    std::chrono::milliseconds startTime_{0};
};
