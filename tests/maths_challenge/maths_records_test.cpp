/*
 * Checks the maths records. It covers how a MathProblem is read from server JSON (defaults, the
 * expression fallback, truncated steps) and which missing or wrongly typed keys raise a
 * FormatException naming the key. It also checks that a written problem reads back equal, that
 * equality and hash follow every field and list order, how copyWith keeps or clears optional
 * fields, and the JSON and text forms of the game state.
 */
#include "app/core/exceptions/app_exception.h"
#include "app/features/games/maths_challenge/domain/models/solo_game_data.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

namespace {

QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The hints a problem gets when the server sends none or null; an empty list stays empty.
const QStringList kDefaultHints{"Think about it", "Take your time", "Try again"};

MathProblem sample()
{
    // Fields in order: id, text, options, correctAnswer, hints, difficultyStep.
    return MathProblem{"gen_1_2", "23 + 45 = ?", {"68", "58", "78", "70"}, "68", {"a", "b", "c"}, 2};
}

} // namespace

TEST(MathProblemJsonTest, ReadsWhatTheServerSends)
{
    struct Case {
        const char *json;
        MathProblem expected;
    };
    // Read rules shown by these cases: text wins over expression, which fills in only when text is
    // absent or null. A fractional step is truncated toward zero (2.9 to 2, −2.9 to −2), and a
    // missing or null step becomes 1. A missing or null correctAnswer becomes empty, and unknown
    // keys such as extra are ignored.
    const Case cases[] = {
        {R"({"id":"p","text":"1 + 1 = ?","options":["2","3"],"correctAnswer":"2","hints":["h"],"difficultyStep":4})",
         {"p", "1 + 1 = ?", {"2", "3"}, "2", {"h"}, 4}},
        {R"({"id":"p","expression":"2 + 2 = ?","options":[]})", {"p", "2 + 2 = ?", {}, "", kDefaultHints, 1}},
        {R"({"id":"p","text":"t","expression":"e","options":["1"]})", {"p", "t", {"1"}, "", kDefaultHints, 1}},
        {R"({"id":"p","text":null,"expression":"e","options":["1"]})", {"p", "e", {"1"}, "", kDefaultHints, 1}},
        {R"({"id":"p","text":"t","options":["1"],"difficultyStep":2.9})", {"p", "t", {"1"}, "", kDefaultHints, 2}},
        {R"({"id":"p","text":"t","options":["1"],"difficultyStep":-2.9})", {"p", "t", {"1"}, "", kDefaultHints, -2}},
        {R"({"id":"p","text":"t","options":["1"],"difficultyStep":null})", {"p", "t", {"1"}, "", kDefaultHints, 1}},
        {R"({"id":"p","text":"t","options":["1"],"hints":[]})", {"p", "t", {"1"}, "", {}, 1}},
        {R"({"id":"p","text":"t","options":["1"],"hints":null,"correctAnswer":null,"extra":5})",
         {"p", "t", {"1"}, "", kDefaultHints, 1}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(mathProblemFromJson(parse(c.json)), c.expected) << c.json;
}

TEST(MathProblemJsonTest, MissingOrWrongTypedValuesFailNamingTheKey)
{
    struct Case {
        const char *json;
        const char *key;
    };
    // Both a missing required key and one of the wrong type fail, including a list holding a
    // non-string, a step given as a string and a step as large as 1e12.
    const Case cases[] = {
        {R"({"text":"t","options":[]})", "id"},
        {R"({"id":null,"text":"t","options":[]})", "id"},
        {R"({"id":"p","options":[]})", "text"},
        {R"({"id":"p","text":"t"})", "options"},
        {R"({"id":7,"text":"t","options":[]})", "id"},
        {R"({"id":"p","text":3,"options":[]})", "text"},
        {R"({"id":"p","expression":[],"options":[]})", "expression"},
        {R"({"id":"p","text":"t","options":"1,2"})", "options"},
        {R"({"id":"p","text":"t","options":["1",2]})", "options"},
        {R"({"id":"p","text":"t","options":[],"correctAnswer":4})", "correctAnswer"},
        {R"({"id":"p","text":"t","options":[],"hints":[null]})", "hints"},
        {R"({"id":"p","text":"t","options":[],"difficultyStep":"2"})", "difficultyStep"},
        {R"({"id":"p","text":"t","options":[],"difficultyStep":1e12})", "difficultyStep"},
    };
    for (const auto &c : cases) {
        try {
            mathProblemFromJson(parse(c.json));
            // Reaching this line means nothing was thrown; any exception other than
            // FormatException escapes and fails the test as well.
            ADD_FAILURE() << "read succeeded: " << c.json;
        } catch (const FormatException &e) {
            // The message must name the key in double quotes, e.g. "options".
            EXPECT_TRUE(e.message().contains(QStringLiteral("\"%1\"").arg(QLatin1String(c.key))))
                << c.json << " -> " << e.message().toStdString();
        }
    }
}

TEST(MathProblemJsonTest, WrittenProblemReadsBackEqual)
{
    const auto json = toJson(sample());
    // QJsonObject lists its keys sorted, so this pins the exact set of written keys.
    EXPECT_EQ(json.keys(), (QStringList{"correctAnswer", "difficultyStep", "hints", "id", "options", "text"}));
    // Only text is written, so reading back goes through the text path.
    EXPECT_FALSE(json.contains(QStringLiteral("expression")));
    EXPECT_EQ(mathProblemFromJson(json), sample());
}

TEST(MathsRecordsTest, EqualityFollowsEveryFieldAndListOrder)
{
    auto swapped = sample();
    // The same options in another order count as a different problem.
    std::swap(swapped.options[0], swapped.options[1]);
    EXPECT_NE(swapped, sample());
    EXPECT_EQ(qHash(sample()), qHash(sample().copyWith({})));

    // Fields: problemId, chosenAnswer, isCorrect, timeMs, hintsUsed, submissionType.
    const AttemptResult a{"p1", "3", true, 900, 0, SubmissionType::answer};
    const AttemptResult b{"p2", "", false, 30000, 1, SubmissionType::timeout};
    // Stats: totalXP 10, correctCount 1, totalProblems 2, bestStreak 1, currentStreak 0, then the
    // attempts in order.
    const SessionStats ab{10, 1, 2, 1, 0, {a, b}};
    EXPECT_NE(ab, ab.copyWith({.attempts = QList<AttemptResult>{b, a}}));
    EXPECT_EQ(ab, ab.copyWith({}));
    EXPECT_EQ(qHash(ab), qHash(ab.copyWith({})));
}

TEST(MathsRecordsTest, CopyWithKeepsOmittedFieldsAndClearsOnExplicitAbsence)
{
    // State feedback, the sample problem, timeRemaining 12, countdownTimer 1, currentProblemIndex
    // 4, empty stats, activeHintLevel 2, selectedAnswer "68".
    const SoloGameData full{SoloGameState::feedback, sample(), 12, 1, 4, SessionStats{}, 2, QString("68")};
    const auto kept = full.copyWith({.timeRemaining = 11});
    EXPECT_EQ(kept.currentProblem, sample());
    EXPECT_EQ(kept.selectedAnswer, QString("68"));
    EXPECT_EQ(kept.timeRemaining, 11);

    // Passing an empty optional clears the field, while leaving the member out of the copyWith
    // argument keeps it.
    const auto cleared =
        full.copyWith({.currentProblem = std::optional<MathProblem>{}, .selectedAnswer = std::optional<QString>{}});
    EXPECT_FALSE(cleared.currentProblem.has_value());
    EXPECT_FALSE(cleared.selectedAnswer.has_value());
    // An empty copyWith keeps the fields the clearing did not touch, here hint level 2.
    EXPECT_EQ(cleared.copyWith({}).activeHintLevel, 2);
}

TEST(MathsRecordsTest, WritesEveryKeyAndTextForm)
{
    const SoloGameData fresh;
    const auto json = toJson(fresh);
    // A default state is loading with no problem or answer, 30 seconds and no attempts; absent
    // optionals are written as JSON null.
    EXPECT_EQ(json.value("state").toString(), "loading");
    EXPECT_TRUE(json.value("currentProblem").isNull());
    EXPECT_TRUE(json.value("selectedAnswer").isNull());
    EXPECT_EQ(json.value("timeRemaining").toInt(), 30);
    EXPECT_EQ(json.value("stats").toObject().value("attempts").toArray().size(), 0);

    const AttemptResult timeout{"p", "", false, 29500, 3, SubmissionType::timeout};
    EXPECT_EQ(toJson(timeout).value("submissionType").toString(), "timeout");
    // Enums print as Type.value, and an empty answer prints as nothing after the colon.
    EXPECT_EQ(timeout.toText(), "AttemptResult(problemId: p, chosenAnswer: , isCorrect: false, timeMs: 29500, "
                                "hintsUsed: 3, submissionType: SubmissionType.timeout)");
    EXPECT_EQ(fresh.toText(), "SoloGameData(state: SoloGameState.loading, currentProblem: null, timeRemaining: 30, "
                              "countdownTimer: 0, currentProblemIndex: 0, stats: SessionStats(totalXP: 0, "
                              "correctCount: 0, totalProblems: 0, bestStreak: 0, currentStreak: 0, attempts: []), "
                              "activeHintLevel: 0, selectedAnswer: null)");
    EXPECT_EQ(questionTopicText(QuestionTopic::algebra), "QuestionTopic.algebra");
    EXPECT_EQ(questionTopicFromName("algebra"), QuestionTopic::algebra);
    // An unknown topic name gives an empty optional rather than throwing.
    EXPECT_FALSE(questionTopicFromName("geometry").has_value());
}
