#pragma once

#include <QString>

#include <array>

// The blocks of the puzzle language, in palette order. The names appear in block ids, so they never change.
enum class BlockType {
    moveForward,
    moveDown,
    moveLeft,
    moveRight,
    jumpUp,
    jumpDown,
    jumpLeft,
    jumpRight,
    ifPathAhead,
    pickUp,
};

inline constexpr std::array kAllBlockTypes = {
    BlockType::moveForward, BlockType::moveDown, BlockType::moveLeft,   BlockType::moveRight,   BlockType::jumpUp,
    BlockType::jumpDown,    BlockType::jumpLeft, BlockType::jumpRight, BlockType::ifPathAhead, BlockType::pickUp,
};

inline constexpr int blockTypeIndex(BlockType type) { return static_cast<int>(type); }

QString blockTypeName(BlockType type);
