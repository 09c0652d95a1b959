#pragma once

#include "app/core/domain/strategies/game_mode_strategy.h"
#include "app/features/games/raduza_dired/domain/multiplayer_models/ninja_multiplayer_data.h"
#include "app/features/games/raduza_dired/domain/strategies/ninja_multiplayer_action.h"

#include <QDateTime>

#include <optional>

// The duel's rules: reported figures go into the tallies, the countdown counts down to play, the match clock
// runs down to 0; the counts of hits and misses, and when lives end the duel. Power-ups, gestures and flags are
// the controller's.
class NinjaMultiplayerStrategy final : public GameModeStrategy<NinjaMultiplayerData, NinjaMultiplayerAction> {
public:
    static constexpr int kMaxScore = 99999;
    static constexpr double kSnapSeconds = 5.0;

    // A change of the learner's own game: points (the score kept within 0..kMaxScore), the combo and lives where
    // given, and the hits and misses it counts.
    struct LocalChange {
        int scoreDelta = 0;
        std::optional<int> combo{};
        std::optional<int> lives{};
        int hits = 0;
        int misses = 0;
    };

    NinjaMultiplayerData onAction(const NinjaMultiplayerData &state, const NinjaMultiplayerAction &action) const override;
    NinjaMultiplayerData onTick(const NinjaMultiplayerData &state, std::int64_t elapsedMs) const override;

    // The duel after a change of the local game stamped `now`; as it was without a local tally.
    NinjaMultiplayerData withLocalChange(const NinjaMultiplayerData &state, const LocalChange &change,
                                         const QDateTime &now) const;
    // The duel after a relayed event, counted as a hit or a miss (and stamped) when it is the opponent's own.
    NinjaMultiplayerData withRelayed(const NinjaMultiplayerData &state, const MultiplayerGameEvent &event) const;
    // Lives end the duel: both are out, or the learner is out and behind.
    static bool livesEndIt(const NinjaMultiplayerData &state);
    // The match time to go on with after a resume: the server's (never below 0) when it differs from the local
    // one by more than kSnapSeconds, else the local one, so lag does not make the clock jump.
    static double resumedSeconds(double localSeconds, std::optional<double> serverSeconds);
};
