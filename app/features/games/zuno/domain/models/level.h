/*
 * Describes one generated puzzle: its id, tile grid, block limit, offered blocks and hint. Width
 * and height are read from the grid's rows.
 */
#pragma once

#include "app/features/games/zuno/domain/models/block_type.h"
#include "app/features/games/zuno/domain/models/tile_type.h"

#include <QList>
#include <QString>

// One generated puzzle.
struct Level {
    int id = 0;
    TileGrid grid;
    int maxBlocks = 0;
    QList<BlockType> availableBlocks;
    QString hint;

    // Width is taken from the top row alone, and is 0 for an empty grid instead of reading a
    // missing row.
    int width() const { return grid.isEmpty() ? 0 : static_cast<int>(grid.first().size()); }
    int height() const { return static_cast<int>(grid.size()); }

    bool operator==(const Level &) const = default;
};
