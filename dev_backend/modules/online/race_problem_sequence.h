#pragma once

#include "app/core/domain/seeded_random.h"
#include "app/features/games/maths_challenge/domain/models/math_problem.h"

#include <QString>

#include <cstddef>
#include <vector>

class WallClock;

// The problems of one race: a single sequence that both racers meet in the same order, each at their own pace.
// Drawn as first needed from a SeededRandom of the match seed: easy additions, or for an algebra race the
// challenger band's step-2 algebra. Each problem's id is the match id and its place, so an answer names
// exactly one problem of one match.
class RaceProblemSequence {
public:
    RaceProblemSequence(QString matchId, qint64 seed, bool algebra);

    const MathProblem &at(std::size_t index, const WallClock &clock);

private:
    QString matchId_;
    SeededRandom random_;
    bool algebra_;
    std::vector<MathProblem> problems_;
};
