/*
 * Builds one multiple-choice problem for solo practice. The step picks a tier, and the topic and
 * level choose between an algebra question and an arithmetic one from the shared generators. The
 * answer and three wrong answers are formatted by formatAnswer and shuffled into the options. Each
 * problem carries three fixed hints that match its kind.
 */
#include "app/features/games/maths_challenge/domain/services/band_problem.h"

#include "app/core/domain/questions/algebra_generator.h"
#include "app/core/domain/questions/band_generator.h"
#include "app/core/domain/questions/question_tier.h"
#include "app/core/utils/wall_clock.h"

namespace {

QuestionTier tierForStep(int step)
{
    // Steps of 0 and below also count as easy; for example, step 3 is easy, 4 is medium and 7 is
    // hard.
    if (step <= 3)
        return QuestionTier::easy;
    if (step <= 6)
        return QuestionTier::medium;
    return QuestionTier::hard;
}

bool offersAlgebra(PlayerLevel level)
{
    return level == PlayerLevel::challenger || level == PlayerLevel::master;
}

} // namespace

MathProblem bandProblem(PlayerLevel level, int difficultyStep, RandomSource &random, QuestionTopic topic,
                        double stretch, const WallClock &clock)
{
    const auto tier = tierForStep(difficultyStep);
    ArithmeticQuestion question;
    QString text;
    QStringList hints;
    // The algebra topic at any other level falls through to an arithmetic question.
    if (topic == QuestionTopic::algebra && offersAlgebra(level)) {
        const auto algebra = algebraQuestion(level, tier, random, stretch);
        question = algebra;
        text = algebra.text + QLatin1Char('\n') + algebra.variable + QStringLiteral(" = ?");
        hints = algebra.isSimultaneous()
                    ? QStringList{QStringLiteral("Make one letter disappear"),
                                  QStringLiteral("Add or subtract the equations, or swap in y = \u2026"),
                                  QStringLiteral("Put your answer back in to check")}
                    : QStringList{QStringLiteral("Whatever you do to one side, do to the other"),
                                  QStringLiteral("Get the x terms on one side and the numbers on the other"),
                                  QStringLiteral("Divide by the number in front of x")};
    } else {
        question = bandQuestion(level, tier, random, stretch);
        text = question.text + QStringLiteral(" = ?");
        hints = QStringList{QStringLiteral("Read the question twice"), QStringLiteral("Break it into smaller steps"),
                            QStringLiteral("Check your answer with the opposite operation")};
    }

    // The correct option and the stored answer are both built with formatAnswer, so picking that
    // option matches the answer text exactly.
    QStringList options{formatAnswer(question.answer)};
    for (double wrong : question.wrongAnswers(random, 3))
        options.append(formatAnswer(wrong));
    random.shuffle(options);

    // The first part is the wall clock's epoch milliseconds times 1000, so it always ends in three
    // zeros; the second part is a draw from nextInt(1000).
    const QString id = QStringLiteral("band_%1_%2")
                           .arg(clock.now().toMSecsSinceEpoch() * 1000)
                           .arg(random.nextInt(1000));
    return MathProblem{id, text, options, formatAnswer(question.answer), hints, difficultyStep};
}
