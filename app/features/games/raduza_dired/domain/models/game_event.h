#pragma once

#include "app/features/games/raduza_dired/domain/models/power_up_type.h"

#include <optional>

// What one of the game's event streams reports; each stream fills only some fields.
struct GameEvent {
    std::optional<int> points{};
    std::optional<int> combo{};
    std::optional<int> lives{};
    std::optional<PowerUpType> powerUp{};
    std::optional<double> duration{};

    bool operator==(const GameEvent &) const = default;
};
