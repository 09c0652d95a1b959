#pragma once

#include <QHashFunctions>

// A grid cell: x is the column from the left, y the row from the top.
struct Position {
    int x = 0;
    int y = 0;

    bool operator==(const Position &) const = default;
};

inline size_t qHash(const Position &position, size_t seed = 0) noexcept
{
    return qHash(position.x, seed) ^ qHash(position.y, seed);
}
