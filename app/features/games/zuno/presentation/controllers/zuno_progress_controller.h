#pragma once

#include "app/core/services/play_recorder.h"
#include "app/core/utils/notifier.h"
#include "app/core/utils/wall_clock.h"
#include "app/features/games/zuno/data/zuno_progress_local_source.h"
#include "app/features/games/zuno/domain/models/zuno_progress_state.h"

#include <qcoro/qcorotask.h>

#include <memory>

// The learner's puzzle progress: unlocked sections and the best stars of every level won. Loads the puzzle
// tables once, writes wins and unlocks back, records the day's play and asks for an upload. Writes started
// before the controller goes still complete; only its state update and the upload request are skipped.
class ZunoProgressController : public Notifier<ZunoProgressState> {
public:
    ZunoProgressController(std::shared_ptr<ZunoProgressLocalSource> source, std::shared_ptr<PlayRecorder> recorder,
                           std::shared_ptr<WallClock> clock);

    // Reads the tables into the state (the section row is created when missing).
    QCoro::Task<void> loadProgress();
    // Records a win: the day's play always, the stars when they beat the best known result.
    QCoro::Task<void> saveLevelStars(int levelId, int stars);
    // Unlocks the section after `sectionId`.
    QCoro::Task<void> unlockNextSection(int sectionId);

private:
    std::shared_ptr<ZunoProgressLocalSource> source_;
    std::shared_ptr<PlayRecorder> recorder_;
    std::shared_ptr<WallClock> clock_;
};
