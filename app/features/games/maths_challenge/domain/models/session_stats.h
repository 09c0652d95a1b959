#pragma once

#include "app/features/games/maths_challenge/domain/models/attempt_result.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The running totals of a solo practice run; a new value has every number 0 and no attempts.
struct SessionStats {
    // The stored total plus this run's gains and hint costs.
    int totalXP = 0;
    int correctCount = 0;
    int totalProblems = 0;
    // Seeded from the stored best, raised during the run.
    int bestStreak = 0;
    int currentStreak = 0;
    // In the order answered; the order takes part in equality.
    QList<AttemptResult> attempts{};

    struct Changes {
        std::optional<int> totalXP{};
        std::optional<int> correctCount{};
        std::optional<int> totalProblems{};
        std::optional<int> bestStreak{};
        std::optional<int> currentStreak{};
        std::optional<QList<AttemptResult>> attempts{};
    };
    SessionStats copyWith(const Changes &changes) const;

    QString toText() const;

    bool operator==(const SessionStats &) const = default;
};

size_t qHash(const SessionStats &stats, size_t seed = 0);

QJsonObject toJson(const SessionStats &stats);
