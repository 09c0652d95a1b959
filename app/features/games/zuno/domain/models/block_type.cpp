/*
 * Maps each block type to its fixed name, the same text that appears in block ids. A value outside
 * the enum, such as one cast from an unchecked integer, yields "unknown".
 */
#include "app/features/games/zuno/domain/models/block_type.h"

QString blockTypeName(BlockType type)
{
    switch (type) {
    case BlockType::moveForward: return QStringLiteral("moveForward");
    case BlockType::moveDown: return QStringLiteral("moveDown");
    case BlockType::moveLeft: return QStringLiteral("moveLeft");
    case BlockType::moveRight: return QStringLiteral("moveRight");
    case BlockType::jumpUp: return QStringLiteral("jumpUp");
    case BlockType::jumpDown: return QStringLiteral("jumpDown");
    case BlockType::jumpLeft: return QStringLiteral("jumpLeft");
    case BlockType::jumpRight: return QStringLiteral("jumpRight");
    case BlockType::ifPathAhead: return QStringLiteral("ifPathAhead");
    case BlockType::pickUp: return QStringLiteral("pickUp");
    }
    return QStringLiteral("unknown");
}
