#pragma once

#include "app/features/games/zuno/domain/models/avatar_state.h"
#include "app/features/games/zuno/domain/models/block.h"
#include "app/features/games/zuno/domain/models/level.h"
#include "app/features/games/zuno/domain/models/tile_type.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <vector>

// Grid text used by the tests: S start, G goal, # wall, * star, o pit, . empty; one string per row.
TileGrid gridFromText(const QStringList &rows);
QString gridToText(const TileGrid &grid);
QChar tileChar(TileType type);

// A stable text of everything that defines a level (the golden digest is taken over it).
QString canonicalLevelText(const Level &level);

// Shorthands for programs.
Block block(BlockType type, QList<Block> children = {});
Block ifPathAhead(QList<Block> children);
// One top-level block per letter: U D L R (moves), u d l r (jumps), P (pick up).
QList<Block> program(const QString &letters);

// What one interpreter run reported, with the fake time of each report.
struct RunRecord {
    std::vector<AvatarState> steps;
    std::vector<qint64> stepTimes;
    QStringList results;
    qint64 resultTime = -1;
    bool finished = false;
};

// Runs `blocks` on `grid` from `start` on fake time, advancing it until the run's task completes.
RunRecord runOnFakeTime(const TileGrid &grid, const QList<Block> &blocks, const AvatarState &start = {});

// Shortest program (moves, jumps, pick-ups of the level's palette) that wins the level, or none.
std::optional<QList<Block>> findWinningProgram(const Level &level);
