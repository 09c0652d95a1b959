/*
 * Replays the match seed's spawn draws lazily and caches each block's power-up, so both lookups
 * share one sequence.
 */
#include "dev_backend/modules/online/duel_block_sequence.h"

DuelBlockSequence::DuelBlockSequence(qint64 seed) : engine_(seed) {}

std::optional<PowerUpType> DuelBlockSequence::powerUpAt(std::size_t index)
{
    // Each spawn's draws must happen in order, so asking for index 5 first draws blocks 0 through
    // 5.
    while (drawn_.size() <= index) {
        // The duel plays without a level, on easy; the spawn time changes no draw.
        const MathExpression expression = engine_.generateExpression(GameDifficulty::easy, std::nullopt, 0);
        // These draws stand for the block's colour and place; skipping them would shift every
        // later expression.
        engine_.random().nextInt(6);
        engine_.random().nextDouble();
        drawn_.push_back(expression.isPowerUp ? expression.powerUpType : std::nullopt);
    }
    return drawn_[index];
}

std::optional<std::size_t> DuelBlockSequence::find(PowerUpType type, std::size_t from, std::size_t end)
{
    // An empty range (from >= end) draws nothing and yields none.
    for (std::size_t index = from; index < end; ++index)
        if (powerUpAt(index) == type)
            return index;
    return std::nullopt;
}
