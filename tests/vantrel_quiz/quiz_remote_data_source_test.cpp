/*
 * Tests the quiz's remote data source, and the repository over it, against the fixture's fake HTTP
 * server. Each step registers a canned reply with `server.on`, runs the returned task with
 * `runTask`, then checks the parsed response, the `FormatException` thrown for an unreadable
 * reply, and the log line that goes with it. Within a test, registering a route again replaces its
 * reply. A list of replies answers successive requests in turn. `server.requests` and
 * `server.count` show what was actually sent.
 */
#include "app/core/exceptions/api_error.h"
#include "app/core/exceptions/app_exception.h"
#include "tests/vantrel_quiz/quiz_fixture.h"

#include <QUrlQuery>

namespace {

// Leaving `category` as Undefined omits the key entirely, while passing `QJsonValue()` inserts an
// explicit JSON null. This lets the start table tell a missing category apart from a null one.
QJsonObject quizRemoteQuestion(const QJsonValue &category = QJsonValue::Undefined)
{
    QJsonObject q{{"id", "q1"}, {"text", "2 + 2?"}, {"options", QJsonArray{"3", "4"}}};
    if (!category.isUndefined())
        q.insert("category", category);
    return q;
}

// An empty subclass that only gives the fixture a suite name for these tests.
class QuizRemoteDataSourceTest : public QuizFixture {};

} // namespace

TEST_F(QuizRemoteDataSourceTest, StartReplyReaderTable)
{
    // One start reply and what `startQuiz` should make of it. `attemptId`, `duration` and
    // `category` are only checked when `ok` is true.
    struct Case {
        const char *name;
        QJsonObject body;
        bool ok;
        QString attemptId;
        qint64 duration;
        AgeCategory category;
    };
    const QJsonArray oneQuestion{quizRemoteQuestion()};
    // Traced cases: the number 12 or 12.0 becomes the id "12". A `durationSeconds` of 900.7 is cut
    // to 900. A missing or null duration gives 600. A missing or null category gives beginner.
    // "Expert" with a capital letter is refused, so names match case-sensitively. A missing, null,
    // list or object id is refused, as is a reply without questions or a question without options.
    const QList<Case> cases = {
        {"text id, no duration", {{"attemptId", "a-1"}, {"questions", oneQuestion}}, true, "a-1", 600, AgeCategory::beginner},
        {"whole number id", {{"attemptId", 12}, {"questions", oneQuestion}}, true, "12", 600, AgeCategory::beginner},
        {"number with .0", {{"attemptId", 12.0}, {"questions", oneQuestion}, {"durationSeconds", 900.7}}, true, "12", 900,
         AgeCategory::beginner},
        {"null duration", {{"attemptId", "a"}, {"questions", oneQuestion}, {"durationSeconds", QJsonValue()}}, true, "a",
         600, AgeCategory::beginner},
        {"null category", {{"attemptId", "a"}, {"questions", QJsonArray{quizRemoteQuestion(QJsonValue())}}}, true, "a",
         600, AgeCategory::beginner},
        {"expert category", {{"attemptId", "a"}, {"questions", QJsonArray{quizRemoteQuestion("expert")}}}, true, "a", 600,
         AgeCategory::expert},
        {"unknown category", {{"attemptId", "a"}, {"questions", QJsonArray{quizRemoteQuestion("Expert")}}}, false, {}, 0, {}},
        {"missing id", {{"questions", oneQuestion}}, false, {}, 0, {}},
        {"null id", {{"attemptId", QJsonValue()}, {"questions", oneQuestion}}, false, {}, 0, {}},
        {"list id", {{"attemptId", QJsonArray{1}}, {"questions", oneQuestion}}, false, {}, 0, {}},
        {"object id", {{"attemptId", QJsonObject{}}, {"questions", oneQuestion}}, false, {}, 0, {}},
        {"missing questions", {{"attemptId", "a"}}, false, {}, 0, {}},
        {"question without options", {{"attemptId", "a"}, {"questions", QJsonArray{QJsonObject{{"id", "q"}, {"text", "t"}}}}},
         false, {}, 0, {}},
    };
    // Every case replaces the `/quiz/start` reply before its own call, so each call reads only its
    // own body.
    for (const Case &c : cases) {
        server.on("POST", "/quiz/start", FakeReply::json(200, c.body));
        if (c.ok) {
            // The request asks for advanced, yet the expected categories are beginner or expert.
            // The question's category therefore comes from the reply, not from the request.
            const QuizStartResponse r = runTask(remote->startQuiz(AgeCategory::advanced));
            EXPECT_EQ(r.attemptId, c.attemptId) << c.name;
            EXPECT_EQ(r.durationSeconds, c.duration) << c.name;
            ASSERT_EQ(r.questions.size(), 1) << c.name;
            EXPECT_EQ(r.questions[0].category, c.category) << c.name;
            EXPECT_EQ(r.questions[0].options, (QStringList{"3", "4"})) << c.name;
        } else {
            // A refused reply is expected to log a line with this prefix as well as throw.
            EXPECT_THROW(runTask(remote->startQuiz(AgeCategory::advanced)), FormatException) << c.name;
            EXPECT_TRUE(LogCapture::contains("QuizRemoteDataSource.startQuiz failed: ")) << c.name;
        }
    }
    // Every case sends the same body, so the first recorded request stands for all of them. The
    // body carries only the category, as its lowercase name.
    const RecordedRequest sent = server.requests("POST", "/quiz/start").first();
    EXPECT_EQ(sent.json().toObject(), (QJsonObject{{"category", "advanced"}}));
}

TEST_F(QuizRemoteDataSourceTest, OtherRepliesReadTheirDefaultsAndFailOnMissingFields)
{
    // A status reply holding only `phase` must equal a default-constructed response with just
    // `phase` set. Every other field falls back to its default.
    server.on("GET", "/quiz/status", FakeReply::json(200, QJsonObject{{"phase", "closed"}}));
    const QuizStatusResponse bare = runTask(remote->getStatus());
    QuizStatusResponse onlyPhase;
    onlyPhase.phase = "closed";
    EXPECT_EQ(bare, onlyPhase);

    server.on("GET", "/quiz/status",
              FakeReply::json(200, QJsonObject{{"phase", "open"}, {"closeAt", "2026-03-02T21:00:00Z"}, {"reason", "x"}}));
    const QuizStatusResponse full = runTask(remote->getStatus());
    // The "Z" suffix makes `closeAt` a UTC instant, so it compares equal to 21:00 UTC on that
    // date.
    EXPECT_EQ(full.closeAt->toUTC(), QDateTime(QDate(2026, 3, 2), QTime(21, 0), Qt::UTC));

    // A reply without `phase`, or with a `closeAt` that is no date ("soon"), makes `getStatus`
    // throw.
    for (const QJsonObject &bad : {QJsonObject{{"reason", "x"}}, QJsonObject{{"phase", "open"}, {"closeAt", "soon"}}}) {
        server.on("GET", "/quiz/status", FakeReply::json(200, bad));
        EXPECT_THROW(runTask(remote->getStatus()), FormatException);
    }
    EXPECT_TRUE(LogCapture::contains("QuizRemoteDataSource.getStatus failed: "));

    server.on("POST", "/quiz/attempt/a-9/finish",
              FakeReply::json(200, QJsonObject{{"totalScore", 95}, {"rank", 2}, {"correctAnswers", 8}, {"baseScore", 80},
                                               {"speedBonus", 15.9}}));
    // This goes through the repository, which the last two lines rely on to answer a repeated
    // finish itself.
    const QuizFinishResponse done = runTask(repository->finishQuiz("a-9", 300));
    // A fractional speed bonus of 15.9 is cut to 15, not rounded.
    EXPECT_EQ(done.speedBonus, 15);
    EXPECT_TRUE(done.revealedCorrect.isEmpty());
    // The finish request carries the time taken that the caller passed, here 300.
    EXPECT_EQ(server.requests("POST", "/quiz/attempt/a-9/finish").first().json().toObject(),
              (QJsonObject{{"timeTakenSeconds", 300}}));
    server.on("POST", "/quiz/attempt/a-10/finish",
              FakeReply::json(200, QJsonObject{{"totalScore", 95}, {"correctAnswers", 8}, {"baseScore", 80}, {"speedBonus", 1}}));
    // This reply lacks `rank`, and its refusal shows that `rank` is required in a finish reply.
    EXPECT_THROW(runTask(repository->finishQuiz("a-10", 300)), FormatException);
    // A second finish of an attempt this repository finished gets the same reply without a second request.
    EXPECT_EQ(runTask(repository->finishQuiz("a-9", 0)).totalScore, 95);
    // The repeated finish above reached the server zero times, so the route still counts one
    // request.
    EXPECT_EQ(server.count("POST", "/quiz/attempt/a-9/finish"), 1);
}

TEST_F(QuizRemoteDataSourceTest, LeaderboardAndRankLookups)
{
    // This entry has no `school`, `userId` or `isCurrentPlayer`, so the leaderboard checks below
    // see their defaults.
    const QJsonObject me{{"rank", 4}, {"displayName", "Ada"}, {"totalScore", 70}};
    server.on("GET", "/quiz/leaderboard",
              QList<FakeReply>{FakeReply::json(200, QJsonObject{{"topPlayers", QJsonArray{me}}, {"currentUser", me}}),
                               FakeReply::json(200, QJsonObject{{"status", "ready"}}),
                               FakeReply::json(200, QJsonObject{{"topPlayers", QJsonArray{QJsonObject{{"rank", 1}}}}})});
    // The three listed replies answer the three `getLeaderboard` calls in order: a list of one, a
    // reply without `topPlayers` that reads as empty, and an entry holding only `rank` that is
    // refused.
    const auto top = runTask(remote->getLeaderboard("2026-W10", AgeCategory::intermediate));
    ASSERT_EQ(top.size(), 1);
    EXPECT_EQ(top[0].school, QString(""));
    EXPECT_FALSE(top[0].isCurrentPlayer);
    EXPECT_EQ(top[0].userId, std::nullopt);
    EXPECT_TRUE(runTask(remote->getLeaderboard("2026-W10", AgeCategory::intermediate)).isEmpty());
    EXPECT_THROW(runTask(remote->getLeaderboard("2026-W10", AgeCategory::intermediate)), FormatException);
    EXPECT_TRUE(LogCapture::contains("QuizRemoteDataSource.getLeaderboard failed: "));
    // The week and the category's lowercase name travel as URL query items.
    const QUrlQuery query = server.requests("GET", "/quiz/leaderboard").first().query;
    EXPECT_EQ(query.queryItemValue("weekId"), "2026-W10");
    EXPECT_EQ(query.queryItemValue("category"), "intermediate");

    struct Case {
        const char *name;
        FakeReply reply;
        std::optional<qint64> rank;
    };
    // `getCurrentUserRank` never throws in these cases. A "pending" status hides the user even
    // when `currentUser` is present. No current user, a 500 error, and an unreadable entry each
    // give no rank, where `getLeaderboard` would throw on the unreadable entry.
    const QList<Case> cases = {
        {"ready with me", FakeReply::json(200, QJsonObject{{"status", "ready"}, {"currentUser", me}}), 4},
        {"pending hides me", FakeReply::json(200, QJsonObject{{"status", "pending"}, {"currentUser", me}}), std::nullopt},
        {"no current user", FakeReply::json(200, QJsonObject{{"topPlayers", QJsonArray{}}}), std::nullopt},
        {"server error", FakeReply::error(500, "INTERNAL_ERROR", "boom"), std::nullopt},
        {"broken entry", FakeReply::json(200, QJsonObject{{"currentUser", QJsonObject{{"rank", 1}}}}), std::nullopt},
    };
    for (const Case &c : cases) {
        server.on("GET", "/quiz/leaderboard", c.reply);
        const auto mine = runTask(remote->getCurrentUserRank("2026-W10", AgeCategory::beginner));
        // The result is reduced to an optional rank so one comparison covers both present and
        // absent cases.
        EXPECT_EQ(mine ? std::optional<qint64>(mine->rank) : std::nullopt, c.rank) << c.name;
    }
}

TEST_F(QuizRemoteDataSourceTest, RefusedStartReachesTheCallerWithStatusCodeAndDetails)
{
    server.on("POST", "/quiz/start",
              FakeReply::error(409, "QUIZ_WINDOW_CLOSED", "closed", QJsonObject{{"nextWindowOpen", "2026-03-07T14:00:00Z"}}));
    try {
        runTask(remote->startQuiz(AgeCategory::beginner));
        FAIL() << "the refusal must reach the caller";
    } catch (const HttpClientException &e) {
        const auto error = ApiError::fromDio(e);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->statusCode, 409);
        EXPECT_EQ(error->code, "QUIZ_WINDOW_CLOSED");
        EXPECT_EQ(error->details->value("nextWindowOpen").toString(), "2026-03-07T14:00:00Z");
    }
}

TEST_F(QuizRemoteDataSourceTest, AnswerSendsTheTwoPositionsAndNeverFails)
{
    server.on("POST", "/quiz/attempt/a-1/answer", FakeReply::json(200, QJsonObject{}));
    // Question index 2 and answer index 3 are sent as two separate JSON fields.
    runTask(remote->submitAnswer("a-1", 2, 3));
    EXPECT_EQ(server.requests("POST", "/quiz/attempt/a-1/answer").first().json().toObject(),
              (QJsonObject{{"questionIndex", 2}, {"answerIndex", 3}}));
    // A dropped connection is swallowed by `submitAnswer`. Only the log line shows the failure.
    server.on("POST", "/quiz/attempt/a-1/answer", FakeReply::closeConnection());
    EXPECT_NO_THROW(runTask(remote->submitAnswer("a-1", 0, 0)));
    EXPECT_TRUE(LogCapture::contains("QuizRemoteDataSource.submitAnswer failed: "));
}
