/*
 * Checks the maths question makers against independent oracles. Every band problem across seeds,
 * levels, steps, topics and stretch values is re-evaluated by the test's own expression evaluator
 * or, for multi-line algebra, by putting the answer back into the equations. A second group
 * replays the same seed through a recording random source to pin the order of draws bandProblem
 * makes: question, wrong answers, shuffle, then id. A scripted source does the same for
 * buildProblem's dropping of repeated candidates. The static MathsGenerator seed is shared state,
 * so each test that uses it calls initializeSeed first.
 */
#include "app/core/domain/questions/algebra_generator.h"
#include "app/core/domain/questions/band_generator.h"
#include "app/core/domain/seeded_random.h"
#include "app/features/games/maths_challenge/domain/services/band_problem.h"
#include "app/features/games/maths_challenge/domain/services/maths_generator.h"
#include "tests/support/expression_evaluator.h"
#include "tests/support/fake_time.h"
#include "tests/support/scripted_random.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cmath>

namespace {

// Every level the oracle test sweeps; the order only changes which failure is reported first.
const PlayerLevel kLevels[] = {PlayerLevel::novice, PlayerLevel::apprentice, PlayerLevel::challenger,
                               PlayerLevel::master};
// The hint lists the oracle expects: arithmetic questions, single equations and equation pairs
// each get their own fixed three lines, compared as lists so order matters.
const QStringList kArithmeticHints{"Read the question twice", "Break it into smaller steps",
                                   "Check your answer with the opposite operation"};
const QStringList kEquationHints{"Whatever you do to one side, do to the other",
                                 "Get the x terms on one side and the numbers on the other",
                                 "Divide by the number in front of x"};
const QStringList kPairHints{"Make one letter disappear", "Add or subtract the equations, or swap in y = \u2026",
                             "Put your answer back in to check"};

// Absolute tolerance for comparing evaluated doubles; NaN is never near anything, so a line that
// cannot be evaluated fails every check that expects zero.
bool near(double a, double b) { return std::abs(a - b) < 1e-9; }

// left − right of one equation line at (x, y).
double residual(const QString &line, double x, double y)
{
    const auto s = ExpressionEvaluator::sides(line, x, y);
    // A line the evaluator cannot split into two sides yields NaN.
    return s ? s->first - s->second : NAN;
}

// The asked letter's value must satisfy the line(s); for a pair the other letter is solved from the first line
// and checked against the second.
void expectAlgebraHolds(const MathProblem &p, const std::string &where)
{
    // An algebra problem is two lines (one equation, then the question) or three (a pair of
    // equations, then the question).
    const QStringList lines = p.text.split(QLatin1Char('\n'));
    ASSERT_TRUE(lines.size() == 2 || lines.size() == 3) << where;
    // The asked letter is the first character of the last line, e.g. x from "x = ?".
    const QString asked = lines.last().left(1);
    ASSERT_TRUE(lines.last() == asked + " = ?" && (asked == "x" || asked == "y")) << where;
    const double value = p.correctAnswer.toDouble();
    const auto at = [&](const QString &line, double mine, double other) {
        return asked == "x" ? residual(line, mine, other) : residual(line, other, mine);
    };
    if (lines.size() == 2) {
        ASSERT_TRUE(near(at(lines[0], value, 0), 0)) << where;
        // The answer plus one must not also fit, so an equation that holds for every x cannot
        // pass.
        ASSERT_FALSE(near(at(lines[0], value + 1, 0), 0)) << where;
        EXPECT_EQ(p.hints, kEquationHints) << where;
        return;
    }
    int solveFrom = 0;
    // Residuals are linear in the other letter, so the difference between other = 1 and other = 0
    // is its coefficient; e.g. "y = 5x" with x = 2 gives (1 − 10) − (0 − 10) = 1.
    double slope = at(lines[0], value, 1) - at(lines[0], value, 0);
    // A zero coefficient means the first line has no other letter in it, so that letter is solved
    // from the second line instead.
    if (near(slope, 0)) {
        solveFrom = 1;
        slope = at(lines[1], value, 1) - at(lines[1], value, 0);
    }
    ASSERT_FALSE(near(slope, 0)) << where;
    // Solves r0 + slope·other = 0; continuing the example, other = −(−10)/1 = 10, and "x + y = 12"
    // at (2, 10) then has residual 0.
    const double other = -at(lines[solveFrom], value, 0) / slope;
    ASSERT_TRUE(near(at(lines[1 - solveFrom], value, other), 0)) << where << " other " << other;
    EXPECT_EQ(p.hints, kPairHints) << where;
}

} // namespace

TEST(BandProblemOracleTest, TextsOptionsAndHintsHoldForEveryLevelStepTopicAndStretch)
{
    FakeTime time;
    // 120 seeds times four levels, seven steps, each topic and three stretches; one SeededRandom
    // per seed is shared by the whole inner sweep, so each call sees a different state.
    for (std::int64_t seed = 0; seed < 120; ++seed) {
        SeededRandom random(seed);
        for (auto level : kLevels)
            for (int step = 2; step <= 8; ++step)
                for (auto topic : allQuestionTopics)
                    for (double stretch : {0.0, 0.5, 1.0}) {
                        const auto p = bandProblem(level, step, random, topic, stretch, time);
                        const std::string where = QStringLiteral("seed %1 %2 step %3 %4 stretch %5: %6")
                                                      .arg(seed)
                                                      .arg(playerLevelName(level))
                                                      .arg(step)
                                                      .arg(questionTopicName(topic))
                                                      .arg(stretch)
                                                      .arg(p.text)
                                                      .toStdString();
                        ASSERT_TRUE(p.text.endsWith(" = ?")) << where;
                        ASSERT_EQ(p.options.size(), 4) << where;
                        // The set collapses duplicates, so size 4 means four distinct options.
                        ASSERT_EQ(QSet<QString>(p.options.begin(), p.options.end()).size(), 4) << where;
                        ASSERT_TRUE(p.options.contains(p.correctAnswer)) << where;
                        ASSERT_EQ(p.difficultyStep, step) << where;
                        ASSERT_TRUE(p.id.startsWith("band_")) << where;
                        // Only challenger and master get equation problems on the algebra topic;
                        // lower levels are checked as plain arithmetic even when algebra is asked
                        // for.
                        const bool algebra = topic == QuestionTopic::algebra &&
                                             (level == PlayerLevel::challenger || level == PlayerLevel::master);
                        if (algebra) {
                            expectAlgebraHolds(p, where);
                        } else {
                            ASSERT_FALSE(p.text.contains('\n')) << where;
                            // chopped(4) drops the trailing " = ?" so the evaluator sees only the
                            // expression.
                            const auto value = ExpressionEvaluator::evaluate(p.text.chopped(4));
                            ASSERT_TRUE(value.has_value()) << where;
                            // The answer must equal formatAnswer of the evaluated value, so a
                            // formatting difference fails here.
                            ASSERT_EQ(formatAnswer(*value), p.correctAnswer) << where;
                            ASSERT_EQ(p.hints, kArithmeticHints) << where;
                        }
                    }
    }
}

TEST(BandProblemTest, DrawsQuestionThenWrongAnswersThenShuffleThenId)
{
    FakeTime time;
    struct Case {
        PlayerLevel level;
        int step;
        QuestionTopic topic;
        QuestionTier tier;
    };
    const Case cases[] = {
        {PlayerLevel::novice, 3, QuestionTopic::arithmetic, QuestionTier::easy},
        {PlayerLevel::apprentice, 4, QuestionTopic::algebra, QuestionTier::medium},
        {PlayerLevel::challenger, 6, QuestionTopic::arithmetic, QuestionTier::medium},
        {PlayerLevel::master, 7, QuestionTopic::algebra, QuestionTier::hard},
        {PlayerLevel::challenger, 2, QuestionTopic::algebra, QuestionTier::easy},
    };
    for (const auto &c : cases) {
        // Two sources with the same seed: the first is driven by calling the lower-level pieces in
        // the order bandProblem is expected to use, the second by bandProblem itself; equal call
        // logs mean the same order and bounds.
        SeededRandom replay(42);
        RecordingRandom expectedDraws(replay);
        // Follows the same level rule as the oracle test: algebraQuestion only from challenger up.
        const ArithmeticQuestion q = c.topic == QuestionTopic::algebra && c.level >= PlayerLevel::challenger
                                         ? ArithmeticQuestion(algebraQuestion(c.level, c.tier, expectedDraws, 0.5))
                                         : bandQuestion(c.level, c.tier, expectedDraws, 0.5);
        QStringList values{formatAnswer(q.answer)};
        for (double w : q.wrongAnswers(expectedDraws, 3))
            values.append(formatAnswer(w));
        expectedDraws.shuffle(values);
        const auto idDraw = expectedDraws.nextInt(1000);

        SeededRandom inner(42);
        RecordingRandom actualDraws(inner);
        const auto p = bandProblem(c.level, c.step, actualDraws, c.topic, 0.5, time);
        const auto where = QStringLiteral("step %1 level %2").arg(c.step).arg(playerLevelName(c.level)).toStdString();
        EXPECT_EQ(actualDraws.calls(), expectedDraws.calls()) << where;
        // A four-item shuffle draws with bounds 4, 3 and 2, and the id draw with bound 1000 comes
        // after it.
        EXPECT_EQ(actualDraws.calls().mid(actualDraws.calls().size() - 4), (QStringList{"int(4)", "int(3)", "int(2)", "int(1000)"})) << where;
        EXPECT_EQ(p.options, values) << where;
        // The id's time part is the fake clock's milliseconds times 1000, followed by the id draw.
        EXPECT_EQ(p.id, QStringLiteral("band_%1_%2").arg(time.now().toMSecsSinceEpoch() * 1000).arg(idDraw));
        if (c.level < PlayerLevel::challenger) {
            EXPECT_EQ(p.hints, kArithmeticHints) << where;
        }
    }
}

TEST(MathsGeneratorTest, BuildProblemDropsRepeatsAndShufflesBeforeTheIdDraw)
{
    FakeTime time;
    struct Case {
        int answer;
        const char *draws;
        QStringList options;
        const char *why;
    };
    // Each script entry is a bound and the value returned for it, in order; the closing 1000:7 is
    // the id draw, which is why every id ends in _7.
    const Case cases[] = {
        {50, "3:0 10:9  3:2 2:0  3:1 10:0  3:2 2:1  4:0 3:0 2:0  1000:7", {"60", "49", "40", "50"},
         "kind 2 repeating a kind-0 value is dropped"},
        {3, "3:1 10:5  3:1 10:2  3:0 10:0  3:2 2:0  4:3 3:2 2:1  1000:7", {"3", "0", "4", "13"},
         "a negative candidate turns positive; one equal to the answer is dropped"},
    };
    for (const auto &c : cases) {
        ScriptedRandom random;
        random.script(QString::fromLatin1(c.draws));
        const auto p = MathsGenerator::buildProblem(c.answer, 2, {"h"}, "t = ?", random, time);
        EXPECT_EQ(p.options, c.options) << c.why;
        EXPECT_EQ(p.correctAnswer, QString::number(c.answer));
        EXPECT_EQ(p.id, QStringLiteral("gen_%1_7").arg(time.now().toMSecsSinceEpoch())) << c.why;
        // An empty script proves buildProblem made exactly the scripted draws, no more and no
        // fewer.
        EXPECT_EQ(random.remaining(), 0) << c.why;
    }
}

TEST(MathsGeneratorTest, EasyProblemsAreSoundAdditions)
{
    FakeTime time;
    // The generator keeps a static seeded source; fixing it makes the 2000 problems repeatable.
    MathsGenerator::initializeSeed(9);
    for (int i = 0; i < 2000; ++i) {
        const auto p = MathsGenerator::generateEasyProblem(time);
        const auto value = ExpressionEvaluator::evaluate(p.text.chopped(4));
        ASSERT_TRUE(value.has_value()) << p.text.toStdString();
        ASSERT_EQ(QString::number(*value), p.correctAnswer);
        ASSERT_EQ(QSet<QString>(p.options.begin(), p.options.end()).size(), 4) << p.text.toStdString();
        ASSERT_TRUE(p.options.contains(p.correctAnswer));
        // Every option, right or wrong, must lie within 10 to 108 for easy problems.
        for (const auto &option : p.options)
            ASSERT_TRUE(option.toInt() >= 10 && option.toInt() <= 108) << p.text.toStdString();
        ASSERT_EQ(p.difficultyStep, 2);
        ASSERT_EQ(p.hints.size(), 3);
    }
}

TEST(MathsGeneratorTest, SameSeedGivesTheSameProblems)
{
    FakeTime time;
    const auto run = [&](std::int64_t seed) {
        MathsGenerator::initializeSeed(seed);
        QList<MathProblem> problems;
        // Ids are cleared so equality compares only text, options, hints and step.
        for (int i = 0; i < 5; ++i)
            problems.append(MathsGenerator::generateEasyProblem(time).copyWith({.id = QString()}));
        return problems;
    };
    const auto first = run(2024);
    EXPECT_EQ(run(2024), first);
    // A different seed must change at least one of the five problems.
    EXPECT_NE(run(2025), first);
    // Every client seeded with 2024 must make exactly this first problem.
    EXPECT_EQ(first[0].text, "12 + 41 = ?");
    // The pinned options are in their shuffled order, so any change in the draw order breaks this
    // line.
    EXPECT_EQ(first[0].options, (QStringList{"50", "55", "53", "63"}));
    EXPECT_EQ(first[0].hints,
              (QStringList{"Break it down: add the tens first", "10 + 40 = 50", "Now add the ones: 2 + 1"}));
}
