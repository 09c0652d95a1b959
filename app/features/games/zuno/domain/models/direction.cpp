/*
 * Gives each facing its lowercase name, or "unknown" for a value outside the enum.
 */
#include "app/features/games/zuno/domain/models/direction.h"

QString directionName(Direction direction)
{
    switch (direction) {
    case Direction::right: return QStringLiteral("right");
    case Direction::down: return QStringLiteral("down");
    case Direction::left: return QStringLiteral("left");
    case Direction::up: return QStringLiteral("up");
    }
    return QStringLiteral("unknown");
}
