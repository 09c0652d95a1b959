#pragma once

#include "app/core/utils/notifier.h"
#include "app/features/games/raduza_dired/domain/models/ninja_solo_data.h"
#include "app/features/games/raduza_dired/domain/strategies/ninja_solo_strategy.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class AppDatabase;
class PlayRecorder;
class WallClock;

// Makes a finished solo run count: its score joins the learner's experience, its final combo may raise the
// best streak, the day is recorded as played and a sync is asked for.
class NumberNinjaController final : public Notifier<NinjaSoloData> {
public:
    struct Dependencies {
        std::shared_ptr<AppDatabase> database;
        // The day's play and the sync request.
        std::shared_ptr<PlayRecorder> recorder;
        // The row's change stamp.
        std::shared_ptr<WallClock> wallClock;
    };

    explicit NumberNinjaController(Dependencies dependencies, QObject *parent = nullptr);

    // Publishes the run at once, then records it: the progress row, then the day, then the sync request. A
    // failing step stops the later ones and fails the task. The recording holds its own services, so it
    // runs to its end even when the controller goes meanwhile.
    QCoro::Task<void> onGameOver(std::optional<int> finalScore, std::optional<int> maxCombo);

private:
    Dependencies m_deps;
    NinjaSoloStrategy m_strategy;
};
