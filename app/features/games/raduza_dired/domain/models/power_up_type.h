#pragma once

#include <QString>

// In this order: the engine picks a power-up by position.
enum class PowerUpType { freeze, double_, shield, bomb };

inline QString powerUpTypeName(PowerUpType type)
{
    switch (type) {
    case PowerUpType::freeze: return QStringLiteral("freeze");
    case PowerUpType::double_: return QStringLiteral("double");
    case PowerUpType::shield: return QStringLiteral("shield");
    case PowerUpType::bomb: return QStringLiteral("bomb");
    }
    return QStringLiteral("freeze");
}

// "PowerUpType." followed by the value name.
inline QString powerUpTypeText(PowerUpType type)
{
    return QStringLiteral("PowerUpType.") + powerUpTypeName(type);
}
