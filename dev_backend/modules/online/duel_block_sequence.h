#pragma once

#include "app/features/games/raduza_dired/domain/models/power_up_type.h"
#include "app/features/games/raduza_dired/domain/services/math_engine.h"

#include <QtGlobal>

#include <cstddef>
#include <optional>
#include <vector>

// The blocks of a duel game in the order the game spawns them, as both players' games draw them from the match
// seed: the game's MathEngine on the seed, with the draws each spawn makes (the expression, then the block's
// colour and place). Drawn as first needed.
class DuelBlockSequence {
public:
    explicit DuelBlockSequence(qint64 seed);

    // The power-up the block at `index` (from 0) carries; none for a plain block.
    std::optional<PowerUpType> powerUpAt(std::size_t index);
    // The first block from `from` up to (not including) `end` that carries `type`.
    std::optional<std::size_t> find(PowerUpType type, std::size_t from, std::size_t end);

private:
    MathEngine engine_;
    std::vector<std::optional<PowerUpType>> drawn_;
};
