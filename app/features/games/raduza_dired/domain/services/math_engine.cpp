/*
 * Produces falling expressions from one random source, which a constructor either receives or
 * builds from a given seed or the wall clock. Each expression draws in a fixed order: the power-up
 * roll, then the question, then the id. With a player level the question comes from the band
 * generator; otherwise one of the three local generators picks by difficulty. The answer always
 * sits once among shuffled choices.
 */
#include "app/features/games/raduza_dired/domain/services/math_engine.h"

#include "app/core/domain/questions/band_generator.h"
#include "app/core/domain/seeded_random.h"


namespace {

// kDivide carries its own spaces, while kTimes is spaced by the code that joins it.
const QString kTimes = QStringLiteral("\u00D7");
const QString kDivide = QStringLiteral(" \u00F7 ");

} // namespace

namespace {

std::int64_t seedFromClock(const WallClock *clock)
{
    // Without a seed, the current time in milliseconds seeds the generator; a null clock uses the
    // system clock.
    if (clock)
        return clock->now().toMSecsSinceEpoch();
    return SystemWallClock().now().toMSecsSinceEpoch();
}

} // namespace

MathEngine::MathEngine(std::optional<std::int64_t> seed, const WallClock *clock)
    : m_random(std::make_unique<SeededRandom>(seed ? *seed : seedFromClock(clock)))
{
}

MathEngine::MathEngine(std::unique_ptr<RandomSource> random)
    : m_random(std::move(random))
{
}

MathExpression MathEngine::generateExpression(GameDifficulty difficulty, std::optional<PlayerLevel> level,
                                              double spawnTime)
{
    MathExpression expression;
    // About 15% of expressions are power-ups, taking a type by position in this array.
    expression.isPowerUp = m_random->nextDouble() < 0.15;
    if (expression.isPowerUp) {
        static const PowerUpType types[] = {PowerUpType::freeze, PowerUpType::double_, PowerUpType::shield,
                                            PowerUpType::bomb};
        expression.powerUpType = types[m_random->nextInt(4)];
    }
    Question question;
    if (level) {
        question = fromBand(*level, difficulty);
    } else {
        switch (difficulty) {
        case GameDifficulty::easy: question = generateEasy(); break;
        case GameDifficulty::medium: question = generateMedium(); break;
        case GameDifficulty::hard: question = generateHard(); break;
        }
    }
    // The id is drawn after the question, so any change to question draws also shifts the ids.
    expression.id = QStringLiteral("math_") + QString::number(m_random->nextInt(1000000));
    expression.text = question.text;
    expression.answer = question.answer;
    expression.choices = question.choices;
    expression.spawnTime = spawnTime;
    return expression;
}

MathEngine::Question MathEngine::generateEasy()
{
    const auto a = m_random->nextInt(11);
    const auto b = m_random->nextInt(11);
    // Both operands lie in 0..10, so the answer is 0..20, and the distractors stay within 5 of it.
    const double answer = static_cast<double>(a + b);
    return {QString::number(a) + QStringLiteral(" + ") + QString::number(b), answer, generateChoices(3, 5, answer)};
}

MathEngine::Question MathEngine::generateMedium()
{
    const auto k = m_random->nextInt(3);
    std::int64_t a = 0;
    std::int64_t b = 0;
    QString op;
    std::int64_t answer = 0;
    if (k == 0) {
        a = m_random->nextInt(51);
        b = m_random->nextInt(51);
        op = QStringLiteral("+");
        answer = a + b;
    } else if (k == 1) {
        a = m_random->nextInt(101);
        // b is drawn from 0..a, so the difference is never negative.
        b = m_random->nextInt(a + 1);
        op = QStringLiteral("-");
        answer = a - b;
    } else {
        a = m_random->nextInt(13);
        b = m_random->nextInt(13);
        op = kTimes;
        answer = a * b;
    }
    const double value = static_cast<double>(answer);
    return {QString::number(a) + QLatin1Char(' ') + op + QLatin1Char(' ') + QString::number(b), value,
            generateChoices(4, 20, value)};
}

MathEngine::Question MathEngine::generateHard()
{
    const auto k = m_random->nextInt(4);
    QString text;
    double answer = 0;
    if (k == 3) {
        // The dividend is built as d*q so the division is exact: d=4, q=7 shows 28 divided by 4,
        // answer 7. Both start at 1, so the divisor is never 0.
        const auto d = m_random->nextInt(11) + 1;
        const auto q = m_random->nextInt(11) + 1;
        text = QString::number(d * q) + kDivide + QString::number(d);
        answer = static_cast<double>(d * q) / static_cast<double>(d);
    } else {
        // Operands span -100..100 and are bracketed so that negatives read clearly.
        const auto a = m_random->nextInt(201) - 100;
        const auto b = m_random->nextInt(201) - 100;
        const QString op = k == 0 ? QStringLiteral("+") : k == 1 ? QStringLiteral("-") : kTimes;
        text = QStringLiteral("(") + QString::number(a) + QStringLiteral(") ") + op + QStringLiteral(" (")
            + QString::number(b) + QStringLiteral(")");
        answer = static_cast<double>(k == 0 ? a + b : k == 1 ? a - b : a * b);
    }
    return {text, answer, generateChoices(4, 50, answer)};
}

MathEngine::Question MathEngine::fromBand(PlayerLevel level, GameDifficulty difficulty)
{
    const ArithmeticQuestion question = bandQuestion(level, questionTierFor(difficulty), *m_random);
    QList<double> choices{question.answer};
    // Easy adds 2 wrong answers for 3 choices; the other difficulties add 3 for 4.
    choices << question.wrongAnswers(*m_random, difficulty == GameDifficulty::easy ? 2 : 3);
    m_random->shuffle(choices);
    return {question.text, question.answer, choices};
}

QList<double> MathEngine::generateChoices(int count, int range, double answer)
{
    QList<double> choices{answer};
    // Offsets span -range..range-1. Zero and values already present are redrawn, so the loop ends
    // only once enough distinct values exist. Example: answer 2 with offset -4 gives -2, so
    // distractors may be negative.
    while (choices.size() < count) {
        const auto offset = m_random->nextInt(2 * range) - range;
        if (offset == 0)
            continue;
        const double value = answer + static_cast<double>(offset);
        if (!choices.contains(value))
            choices << value;
    }
    m_random->shuffle(choices);
    return choices;
}
