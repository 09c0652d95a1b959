#pragma once

#include "app/features/games/maths_challenge/domain/models/math_problem.h"
#include "app/features/games/maths_challenge/domain/models/maths_enums.h"
#include "app/features/games/maths_challenge/domain/models/session_stats.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// The state of a solo practice run as the screens see it.
struct SoloGameData {
    SoloGameState state = SoloGameState::loading;
    std::optional<MathProblem> currentProblem;
    // Whole seconds left on the question clock.
    int timeRemaining = 30;
    // Seconds left of the start countdown (3, 2, 1).
    int countdownTimer = 0;
    int currentProblemIndex = 0;
    SessionStats stats;
    // Hints opened for the current problem (0 to 3).
    int activeHintLevel = 0;
    // The submitted option ("" after a time-out); none while the problem is open.
    std::optional<QString> selectedAnswer;

    // A field left out keeps its value. For the two optional fields the outer optional says whether the
    // field is given at all, so `.selectedAnswer = std::optional<QString>{}` clears the answer.
    struct Changes {
        std::optional<SoloGameState> state{};
        std::optional<std::optional<MathProblem>> currentProblem{};
        std::optional<int> timeRemaining{};
        std::optional<int> countdownTimer{};
        std::optional<int> currentProblemIndex{};
        std::optional<SessionStats> stats{};
        std::optional<int> activeHintLevel{};
        std::optional<std::optional<QString>> selectedAnswer{};
    };
    SoloGameData copyWith(const Changes &changes) const;

    QString toText() const;

    bool operator==(const SoloGameData &) const = default;
};

size_t qHash(const SoloGameData &data, size_t seed = 0);

QJsonObject toJson(const SoloGameData &data);
