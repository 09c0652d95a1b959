/*
 * Hands out a race's problems by position, drawing each one from the match's seeded stream only
 * when a position past the end is first asked for. Because of this, one seed always yields the
 * same problems in the same order.
 */
#include "dev_backend/modules/online/race_problem_sequence.h"

#include "app/features/games/maths_challenge/domain/services/band_problem.h"
#include "app/features/games/maths_challenge/domain/services/maths_generator.h"

RaceProblemSequence::RaceProblemSequence(QString matchId, qint64 seed, bool algebra)
    : matchId_(std::move(matchId)), random_(static_cast<std::int64_t>(seed)), algebra_(algebra)
{
}

const MathProblem &RaceProblemSequence::at(std::size_t index, const WallClock &clock)
{
    // Fills every gap up to index, so draws always happen in index order whatever index is asked
    // for first. The returned reference points into the vector, so a later call that grows it may
    // move it.
    while (problems_.size() <= index) {
        const MathProblem drawn = algebra_ ? bandProblem(PlayerLevel::challenger, 2, random_, QuestionTopic::algebra, 0.0, clock)
                                           : MathsGenerator::generateEasyProblem(random_, clock);
        // The id uses the index the problem takes, e.g. the third problem of match "m" gets
        // "m-q2".
        problems_.push_back(drawn.copyWith({.id = QStringLiteral("%1-q%2").arg(matchId_).arg(problems_.size())}));
    }
    return problems_[index];
}
