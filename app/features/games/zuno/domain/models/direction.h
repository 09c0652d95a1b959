#pragma once

#include <QString>

// The robot's facing: the way of its last successful move or jump.
enum class Direction {
    right,
    down,
    left,
    up,
};

inline constexpr int directionIndex(Direction direction) { return static_cast<int>(direction); }

inline constexpr int directionDx(Direction direction)
{
    switch (direction) {
    case Direction::right: return 1;
    case Direction::left: return -1;
    case Direction::down:
    case Direction::up: return 0;
    }
    return 0;
}

inline constexpr int directionDy(Direction direction)
{
    switch (direction) {
    case Direction::down: return 1;
    case Direction::up: return -1;
    case Direction::right:
    case Direction::left: return 0;
    }
    return 0;
}

// Degrees clockwise from facing right; only the robot drawing turns by it.
inline constexpr int directionAngle(Direction direction) { return directionIndex(direction) * 90; }

QString directionName(Direction direction);
