#pragma once

#include "app/core/domain/strategies/game_mode_strategy.h"
#include "app/features/games/maths_challenge/domain/models/race_action.h"
#include "app/features/games/maths_challenge/domain/models/race_game_data.h"

// The part of the speed race's rules that follows from the server's events and the local second ticks. The
// controller does the rest (round tally, answer lock, forfeits, reconnection, the end of the match).
class MathsSpeedRaceStrategy final : public GameModeStrategy<RaceGameData, RaceAction> {
public:
    static constexpr int breatherSeconds = 5;

    // An event no rule covers returns the state. A "nextProblem" that is not an object (or does not read) in an
    // answer result, or a "winnerId" that is not text, throws FormatException and no state results.
    RaceGameData onAction(const RaceGameData &state, const RaceAction &action) const override;
    // One second of the start countdown or of the breather; the elapsed time is not used.
    RaceGameData onTick(const RaceGameData &state, std::int64_t elapsedMs) const override;

    // Whether a round's start brings its own problem (an object under "nextProblem"); without one the state
    // keeps the problem it had.
    static bool carriesRoundProblem(const NextRoundStartedEvent &event);
};
