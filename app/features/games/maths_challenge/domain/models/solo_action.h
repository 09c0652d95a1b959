#pragma once

#include "app/features/games/maths_challenge/domain/models/math_problem.h"
#include "app/features/games/maths_challenge/domain/models/maths_enums.h"

#include <QString>

#include <cstdint>
#include <variant>

// A new problem is ready; isFirst for the first problem of a run (it opens the countdown).
struct SoloProblemLoadedAction {
    MathProblem problem;
    bool isFirst = false;
    bool operator==(const SoloProblemLoadedAction &) const = default;
};

// An option picked, or the clock ran out (timeout with answer "").
struct SoloSubmitAction {
    QString answer;
    SubmissionType submissionType = SubmissionType::answer;
    std::int64_t timeMs = 0;
    bool operator==(const SoloSubmitAction &) const = default;
};

struct SoloHintAction {
    bool operator==(const SoloHintAction &) const = default;
};

// The feedback pause after an answer is over.
struct SoloTransitionAction {
    bool operator==(const SoloTransitionAction &) const = default;
};

using SoloAction = std::variant<SoloProblemLoadedAction, SoloSubmitAction, SoloHintAction, SoloTransitionAction>;
