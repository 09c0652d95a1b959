#pragma once

#include "app/core/domain/strategies/game_mode_strategy.h"
#include "app/features/games/raduza_dired/domain/multiplayer_models/ninja_multiplayer_data.h"
#include "app/features/games/raduza_dired/domain/strategies/ninja_multiplayer_action.h"

// The duel's rules: reported figures go into the tallies, the countdown counts down to play, the match clock
// runs down to 0. Counts, stamps, power-ups, gestures and flags are the controller's.
class NinjaMultiplayerStrategy final : public GameModeStrategy<NinjaMultiplayerData, NinjaMultiplayerAction> {
public:
    NinjaMultiplayerData onAction(const NinjaMultiplayerData &state, const NinjaMultiplayerAction &action) const override;
    NinjaMultiplayerData onTick(const NinjaMultiplayerData &state, std::int64_t elapsedMs) const override;
};
