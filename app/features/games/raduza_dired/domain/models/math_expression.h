#pragma once

#include "app/features/games/raduza_dired/domain/models/power_up_type.h"

#include <QList>
#include <QString>

#include <optional>

// One falling expression.
struct MathExpression {
    // "math_" + a draw from 0..999999; not guaranteed unique.
    QString id;
    QString text;
    double answer = 0;
    // The answer once among 3 (easy) or 4 values, shuffled.
    QList<double> choices;
    bool isPowerUp = false;
    std::optional<PowerUpType> powerUpType;
    // The game clock in seconds at creation; reaction time is measured from it.
    double spawnTime = 0;

    bool operator==(const MathExpression &) const = default;
};
