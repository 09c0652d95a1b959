#pragma once

#include "app/core/domain/strategies/game_mode_strategy.h"
#include "app/features/games/raduza_dired/domain/models/ninja_solo_action.h"
#include "app/features/games/raduza_dired/domain/models/ninja_solo_data.h"

// Solo Raduza Dired: a finished run becomes the state; the game loop keeps its own clock, so ticks change
// nothing.
class NinjaSoloStrategy final : public GameModeStrategy<NinjaSoloData, NinjaSoloAction> {
public:
    NinjaSoloData onAction(const NinjaSoloData &state, const NinjaSoloAction &action) const override;
    NinjaSoloData onTick(const NinjaSoloData &state, std::int64_t elapsedMs) const override;
};
