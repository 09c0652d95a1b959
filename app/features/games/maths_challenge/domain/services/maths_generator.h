#pragma once

#include "app/core/domain/random_source.h"
#include "app/features/games/maths_challenge/domain/models/math_problem.h"

#include <QStringList>

#include <cstdint>

class WallClock;

// The speed race's local problems: two-digit additions drawn from one process-wide generator. Until a race
// calls initializeSeed it is seeded unpredictably; from then on it carries that seed, so two clients seeded
// alike make the same problems in the same order (ids aside, they hold the local time).
class MathsGenerator {
public:
    MathsGenerator() = delete;

    // Replaces the shared generator; the replacement stays for the rest of the process.
    static void initializeSeed(std::int64_t seed);

    // One addition of two numbers from 10 to 49, drawn from the shared generator.
    static MathProblem generateEasyProblem(const WallClock &clock);
    // The same addition with every draw from `random` (the race server's per-match stream).
    static MathProblem generateEasyProblem(RandomSource &random, const WallClock &clock);

    // Adds three distinct wrong values near `answer` and shuffles; the id's last part is drawn after the
    // shuffle. All draws come from `random`.
    static MathProblem buildProblem(int answer, int difficultyStep, const QStringList &hints, const QString &text,
                                    RandomSource &random, const WallClock &clock);

private:
    static RandomSource &shared();
};
