#pragma once

#include "app/features/games/zuno/domain/models/direction.h"
#include "app/features/games/zuno/domain/models/position.h"

#include <QSet>

#include <optional>

// The robot: its cell, its facing and the stars it has picked up in this run.
struct AvatarState {
    int x = 0;
    int y = 0;
    Direction direction = Direction::right;
    QSet<Position> collectedCoins;

    struct Changes {
        std::optional<int> x{};
        std::optional<int> y{};
        std::optional<Direction> direction{};
        std::optional<QSet<Position>> collectedCoins{};
    };
    // Each field left out keeps its current value.
    AvatarState copyWith(const Changes &changes) const
    {
        return AvatarState{changes.x.value_or(x), changes.y.value_or(y), changes.direction.value_or(direction),
                           changes.collectedCoins.value_or(collectedCoins)};
    }

    Position position() const { return Position{x, y}; }

    bool operator==(const AvatarState &) const = default;
};
