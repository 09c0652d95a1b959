/*
 * Solo strategy: the one action, a game over, settles the run.
 */
#include "app/features/games/raduza_dired/domain/strategies/ninja_solo_strategy.h"

NinjaSoloData NinjaSoloStrategy::onAction(const NinjaSoloData &state, const NinjaSoloAction &action) const
{
    return std::visit(Overloaded{[&](const NinjaSoloGameOverAction &over) {
                          // A later game over overwrites the earlier final score and maximum
                          // combo.
                          return state.copyWith({.finalScore = over.finalScore, .maxCombo = over.maxCombo, .isGameOver = true});
                      }},
                      action);
}

NinjaSoloData NinjaSoloStrategy::onTick(const NinjaSoloData &state, std::int64_t) const { return state; }
