#pragma once

#include "app/features/games/maths_challenge/domain/models/session_stats.h"

#include <QString>

#include <optional>

// An answer option as its button shows it: a leading minus directly followed by a digit becomes the
// typographic minus (U+2212); nothing else changes. The option itself is still what gets submitted.
QString mathAnswerLabel(const QString &answer);
// What a screen reader hears for an answer option: its label and, once the verdict shows (`isCorrect` set),
// whether it was the learner's pick and whether it was right, which the option otherwise says by colour only.
QString mathAnswerReading(const QString &answer, bool isSelected, std::optional<bool> isCorrect);

// The results screen's accuracy, a whole percentage with halves rounded away from zero; 0 before any answer.
int resultsAccuracy(const SessionStats &stats);

// The question clock as shown: "0:" and the seconds as two digits (0:30, 0:09).
QString soloClockText(int timeRemaining);
// Below 10 seconds the clock and its bar turn red.
inline bool soloClockIsLow(int timeRemaining) { return timeRemaining < 10; }
