#pragma once

#include "app/core/domain/questions/player_level.h"
#include "app/core/domain/random_source.h"
#include "app/core/utils/wall_clock.h"
#include "app/features/games/raduza_dired/domain/models/game_difficulty.h"
#include "app/features/games/raduza_dired/domain/models/math_expression.h"

#include <cstdint>
#include <memory>
#include <optional>

// The stream of expressions of one Raduza Dired game. Both duel players seed it with the match seed, so
// every draw below is part of a format shared between two clients: its order and bounds must not change.
// The falling blocks draw from the same generator when they load (random()).
class MathEngine {
public:
    // Without a seed the clock's current time in whole milliseconds since the epoch seeds it (solo play);
    // without a clock the system's.
    explicit MathEngine(std::optional<std::int64_t> seed = std::nullopt, const WallClock *clock = nullptr);
    // For tests that script the draws.
    explicit MathEngine(std::unique_ptr<RandomSource> random);

    // With a level the banded questions of that level are used (the difficulty picks only the tier and the
    // number of choices); without one the classic generators. Never fails.
    MathExpression generateExpression(GameDifficulty difficulty, std::optional<PlayerLevel> level, double spawnTime);

    RandomSource &random() { return *m_random; }

private:
    struct Question {
        QString text;
        double answer = 0;
        QList<double> choices;
    };
    Question generateEasy();
    Question generateMedium();
    Question generateHard();
    Question fromBand(PlayerLevel level, GameDifficulty difficulty);
    QList<double> generateChoices(int count, int range, double answer);

    std::unique_ptr<RandomSource> m_random;
};
