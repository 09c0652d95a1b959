/*
 * Gives each tile type its lowercase name, or "unknown" for a value outside the enum.
 */
#include "app/features/games/zuno/domain/models/tile_type.h"

QString tileTypeName(TileType type)
{
    switch (type) {
    case TileType::start: return QStringLiteral("start");
    case TileType::goal: return QStringLiteral("goal");
    case TileType::wall: return QStringLiteral("wall");
    case TileType::coin: return QStringLiteral("coin");
    case TileType::gap: return QStringLiteral("gap");
    case TileType::empty: return QStringLiteral("empty");
    }
    return QStringLiteral("unknown");
}
