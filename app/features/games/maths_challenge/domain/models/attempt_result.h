#pragma once

#include "app/features/games/maths_challenge/domain/models/maths_enums.h"

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>

// One answered (or timed-out) problem of a run.
struct AttemptResult {
    QString problemId;
    // "" when the clock ran out.
    QString chosenAnswer;
    // Always false for a time-out.
    bool isCorrect = false;
    // From the moment the problem became answerable to the submission.
    std::int64_t timeMs = 0;
    int hintsUsed = 0;
    SubmissionType submissionType = SubmissionType::answer;

    struct Changes {
        std::optional<QString> problemId{};
        std::optional<QString> chosenAnswer{};
        std::optional<bool> isCorrect{};
        std::optional<std::int64_t> timeMs{};
        std::optional<int> hintsUsed{};
        std::optional<SubmissionType> submissionType{};
    };
    AttemptResult copyWith(const Changes &changes) const;

    QString toText() const;

    bool operator==(const AttemptResult &) const = default;
};

size_t qHash(const AttemptResult &attempt, size_t seed = 0);

QJsonObject toJson(const AttemptResult &attempt);
