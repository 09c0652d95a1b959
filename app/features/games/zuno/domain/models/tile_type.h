#pragma once

#include <QList>
#include <QString>

// What lies on one cell of a puzzle grid.
enum class TileType {
    start,
    goal,
    wall,
    coin, // a star that pickUp collects
    gap,  // a pit: moving or landing there fails
    empty,
};

inline constexpr int tileTypeIndex(TileType type) { return static_cast<int>(type); }

QString tileTypeName(TileType type);

// Rows of tiles, top row first: the tile at column x, row y is grid[y][x].
using TileGrid = QList<QList<TileType>>;
