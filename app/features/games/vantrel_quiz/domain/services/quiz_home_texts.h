#pragma once

#include "app/features/games/vantrel_quiz/domain/models/quiz_state.h"

#include <chrono>

// What the home's status card shows for a state.
struct QuizStatusCardModel {
    enum class Kind { open, done, resultsPending, notOpenYet, offline };
    enum class Tint { brandGreen, green, orange };
    Kind kind = Kind::offline;
    Tint tint = Tint::brandGreen;
    QString title;
    QString body;
    std::optional<QString> pill; // "Competition is OPEN", "Opens in …", "Connection Unavailable"
    QString button;
    bool buttonEnabled = false;
    bool operator==(const QuizStatusCardModel &) const = default;
};

// "1d 2h 3m", "2h 5m 9s", "4m 7s"; parts truncated, not padded.
QString quizFormatDuration(std::chrono::milliseconds remaining);
QuizStatusCardModel quizStatusCardModel(const QuizState &state, std::chrono::milliseconds remaining);
