/*
 * Tests the quiz v2 data layer: the DTO readers, the repository over a fake HTTP server, the
 * mapping from error codes to text, and the local store of attempt records. The repository fixture
 * sends every call through an APIClient pointed at a FakeHttpServer. Each repository test first
 * registers a canned reply for a method and path with server.on. It then runs the repository task
 * to completion with runTask and checks the value, or the error's kind, code and message, plus the
 * requests the server recorded. The local tests build a PreferencesStore on a file in a
 * QTemporaryDir and drive the clock with FakeTime.
 */
#include "app/core/api/api_client.h"
#include "app/features/games/vantrel_quiz/data/datasources/quiz_v2_local_data_source.h"
#include "app/features/games/vantrel_quiz/data/datasources/quiz_v2_remote_data_source.h"
#include "app/features/games/vantrel_quiz/data/models/quiz_v2_dto.h"
#include "app/features/games/vantrel_quiz/data/repositories/quiz_v2_repository_impl.h"
#include "app/features/games/vantrel_quiz/presentation/utils/quiz_v2_error_text.h"
#include "app/platform/preferences_store.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/fake_time.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_task.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds a valid catalogue entry, then applies each key in changes over the defaults or adds it,
// so a test states only the field it varies.
QJsonObject catalogItem(QJsonObject changes = {})
{
    QJsonObject item{{"id", "cup"},           {"title", "Cup"},
                     {"type", "GLOBAL"},      {"status", "active"},
                     {"startAt", "2026-03-01T08:00:00Z"}, {"closeAt", "2026-03-08T08:00:00Z"},
                     {"graceEndAt", "2026-03-08T09:00:00Z"}, {"durationMinutes", 10},
                     {"hasAttempted", false}};
    // QJsonObject::insert replaces an existing key, so an override such as durationMinutes 29.9
    // wins over the default 10.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        item.insert(it.key(), it.value());
    return item;
}

// One question with two text options, so totalQuestions 1 matches the length of questions; the
// repository test checks that the options come back as the strings "1" and "2".
QJsonObject startBody()
{
    return QJsonObject{{"attemptId", 7},       {"quizId", "cup"},       {"title", "Cup"},
                       {"ageCategory", "beginner"}, {"durationSeconds", 600}, {"totalQuestions", 1},
                       {"questions", QJsonArray{QJsonObject{{"id", "q1"}, {"text", "1+1?"}, {"options", QJsonArray{"1", "2"}}}}}};
}

// totalScore 120 is baseScore 100 plus speedBonus 20, and attemptId 7 matches the attempt paths
// used by the repository tests.
QJsonObject finishBody()
{
    return QJsonObject{{"attemptId", 7},      {"quizId", "cup"},     {"correctAnswers", 1}, {"totalQuestions", 1},
                       {"baseScore", 100},    {"speedBonus", 20},    {"totalScore", 120},   {"timeTakenSecs", 30}};
}

// The user id doubles as the display name, which keeps the leaderboard fixtures short.
QJsonObject entryBody(const char *userId, int rank)
{
    return QJsonObject{{"rank", rank}, {"userId", userId}, {"displayName", userId}, {"totalScore", 100}, {"correctAnswers", 1}};
}

QJsonObject boardBody()
{
    return QJsonObject{{"quizId", "cup"}, {"category", "beginner"}, {"totalParticipants", 1}, {"entries", QJsonArray{entryBody("u1", 1)}}};
}

// The members are built in declaration order, so server exists and has a base URL before api is
// built, and api exists before the remote data source takes it; reordering them would break that
// chain.
class QuizV2RepositoryImplTest : public ::testing::Test {
protected:
    FakeHttpServer server;
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<APIClient> api = std::make_shared<APIClient>(APIClient::Options{server.baseUrl(), std::nullopt, {}, nullptr, time, time});
    QuizV2RepositoryImpl repository{std::make_shared<QuizV2RemoteDataSource>(api)};
};

} // namespace

// Status and audience parsing ignore letter case, while the hyphenated "grace-period" and unknown
// statuses fall back to scheduled, and empty or unknown audience types fall back to global.
TEST(QuizV2DtoTest, CatalogueValues)
{
    // At the DTO level, a missing or null quizzes list reads as an empty catalogue and not as a
    // failure.
    EXPECT_TRUE(QuizV2Dto::readCatalog(QJsonObject{}).isEmpty());
    EXPECT_TRUE(QuizV2Dto::readCatalog(QJsonObject{{"quizzes", QJsonValue::Null}}).isEmpty());

    const struct {
        const char *status;
        QuizV2Status expected;
    } statuses[] = {{"active", QuizV2Status::active},         {"ACTIVE", QuizV2Status::active},
                    {"Active", QuizV2Status::active},         {"grace_period", QuizV2Status::gracePeriod},
                    {"grace-period", QuizV2Status::scheduled}, {"closed", QuizV2Status::closed},
                    {"upcoming", QuizV2Status::scheduled}};
    for (const auto &c : statuses)
        EXPECT_EQ(QuizV2Dto::statusFrom(QString::fromLatin1(c.status)), c.expected) << c.status;
    const struct {
        const char *type;
        QuizV2AudienceType expected;
    } types[] = {{"institution_only", QuizV2AudienceType::institutionOnly}, {"MULTI_INSTITUTION", QuizV2AudienceType::multiInstitution},
                 {"Access_Code", QuizV2AudienceType::accessCode},          {"", QuizV2AudienceType::global},
                 {"SCHOOL", QuizV2AudienceType::global}};
    for (const auto &c : types)
        EXPECT_EQ(QuizV2Dto::audienceTypeFrom(QString::fromLatin1(c.type)), c.expected) << c.type;

    // durationMinutes 29.9 is truncated to 29, attemptId 12.0 is accepted as the integer 12, and a
    // null score leaves the optional empty.
    const QuizV2CatalogItem item = QuizV2Dto::readCatalogItem(
        catalogItem({{"durationMinutes", 29.9}, {"attemptId", 12.0}, {"score", QJsonValue::Null}, {"description", "d"}}));
    EXPECT_EQ(item.durationMinutes, 29);
    EXPECT_EQ(item.attemptId, 12);
    EXPECT_FALSE(item.score);
    EXPECT_EQ(item.description, QStringLiteral("d"));
    EXPECT_EQ(item.startAt, QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC));
    // Resuming needs an attemptId, an active status and hasAttempted false; each of the three
    // cases below breaks exactly one of these and loses the resume.
    EXPECT_TRUE(item.canResume());
    EXPECT_FALSE(QuizV2Dto::readCatalogItem(catalogItem({{"attemptId", 12}, {"status", "grace_period"}})).canResume());
    EXPECT_FALSE(QuizV2Dto::readCatalogItem(catalogItem({{"attemptId", 12}, {"hasAttempted", true}})).canResume());
    EXPECT_FALSE(QuizV2Dto::readCatalogItem(catalogItem()).canResume());
}

// Optional parts stay empty when absent or null: a finish with no review gives an empty list, a
// null rank gives no rank, and a null selectedIndex becomes std::nullopt in the review item.
TEST(QuizV2DtoTest, FinishAndLeaderboardOptionalParts)
{
    QJsonObject finish = finishBody();
    finish.insert("rank", QJsonValue::Null);
    const QuizV2FinishResponse result = QuizV2Dto::readFinish(finish);
    EXPECT_TRUE(result.review.isEmpty());
    EXPECT_FALSE(result.rank);
    finish.insert("review", QJsonArray{QJsonObject{{"questionId", "q1"}, {"correctIndex", 1}, {"selectedIndex", QJsonValue::Null}}});
    // The review item's two optional parts are both std::nullopt: selectedIndex because it is
    // null, and the fourth field because it is absent from the JSON.
    EXPECT_EQ(QuizV2Dto::readFinish(finish).review.value(0), (QuizV2ReviewItem{"q1", 1, std::nullopt, std::nullopt}));

    EXPECT_FALSE(QuizV2Dto::readLeaderboard(boardBody()).currentUser);
    QJsonObject withMe = boardBody();
    withMe.insert("currentUser", entryBody("me", 25));
    EXPECT_EQ(QuizV2Dto::readLeaderboard(withMe).currentUser->rank, 25);
}

// Shape errors such as the wrong type, or a required field that is missing or null, come back as
// server failures. A date that cannot be parsed comes back as a validation failure, and neither
// kind carries an error code.
TEST_F(QuizV2RepositoryImplTest, UnreadableRepliesAreServerOrValidationFailures)
{
    // An Undefined value removes the key; any other value replaces it. This lets one table express
    // both a missing field and a wrongly typed one.
    const auto broken = [](QJsonObject body, const char *key, QJsonValue value) {
        if (value.isUndefined())
            body.remove(QString::fromLatin1(key));
        else
            body.insert(QString::fromLatin1(key), value);
        return body;
    };
    const struct Case {
        const char *name;
        QJsonValue catalog;
        FailureKind kind;
    } cases[] = {
        {"not an object", QJsonArray{}, FailureKind::server},
        {"quizzes not a list", QJsonObject{{"quizzes", "x"}}, FailureKind::server},
        {"id missing", QJsonObject{{"quizzes", QJsonArray{broken(catalogItem(), "id", QJsonValue::Undefined)}}}, FailureKind::server},
        {"title null", QJsonObject{{"quizzes", QJsonArray{broken(catalogItem(), "title", QJsonValue::Null)}}}, FailureKind::server},
        {"hasAttempted a text", QJsonObject{{"quizzes", QJsonArray{broken(catalogItem(), "hasAttempted", "no")}}}, FailureKind::server},
        {"duration a text", QJsonObject{{"quizzes", QJsonArray{broken(catalogItem(), "durationMinutes", "10")}}}, FailureKind::server},
        {"score a text", QJsonObject{{"quizzes", QJsonArray{broken(catalogItem(), "score", "5")}}}, FailureKind::server},
        {"date not a date", QJsonObject{{"quizzes", QJsonArray{broken(catalogItem(), "closeAt", "next week")}}}, FailureKind::validation},
    };
    // The catalogue route is registered again for each case before the call, so each request sees
    // that case's body.
    for (const Case &c : cases) {
        server.on("GET", "/quiz/v2/catalog", FakeReply::json(200, c.catalog));
        const auto result = runTask(repository.getCatalog());
        ASSERT_FALSE(result.has_value()) << c.name;
        EXPECT_EQ(result.error().kind, c.kind) << c.name;
        // Parse failures carry no code, unlike the HTTP failures in the next test, which carry the
        // server's code or an HTTP_ code.
        EXPECT_FALSE(result.error().code) << c.name;
    }
    // A leaderboard without entries, a start whose options hold a number.
    server.on("GET", "/quiz/v2/cup/leaderboard", FakeReply::json(200, broken(boardBody(), "entries", QJsonValue::Undefined)));
    EXPECT_EQ(runTask(repository.getLeaderboard("beginner", "cup")).error().kind, FailureKind::server);
    QJsonObject start = startBody();
    start.insert("questions", QJsonArray{QJsonObject{{"id", "q"}, {"text", "t"}, {"options", QJsonArray{1, 2}}}});
    server.on("POST", "/quiz/v2/cup/start", FakeReply::json(200, start));
    EXPECT_EQ(runTask(repository.startQuiz("cup")).error().kind, FailureKind::server);
}

// A coded error body keeps its code and message. A 503 with no code becomes "HTTP_503" with a
// generic message, and a dropped connection becomes a network failure coded NETWORK_ERROR.
TEST_F(QuizV2RepositoryImplTest, HttpFailuresKeepTheirCodes)
{
    const struct Case {
        const char *name;
        FakeReply reply;
        FailureKind kind;
        std::optional<QString> code;
        QString message;
    } cases[] = {
        {"coded error", FakeReply::error(403, "FORBIDDEN", "Not for you"), FailureKind::api, QStringLiteral("FORBIDDEN"), "Not for you"},
        {"503 without a code", FakeReply::json(503, QJsonObject{{"oops", true}}), FailureKind::api, QStringLiteral("HTTP_503"), "Request failed"},
        {"connection closed", FakeReply::closeConnection(), FailureKind::network, QStringLiteral("NETWORK_ERROR"), "No internet connection"},
    };
    for (const Case &c : cases) {
        server.on("POST", "/quiz/v2/attempt/7/finish", c.reply);
        const auto result = runTask(repository.finishQuiz(7, "key"));
        ASSERT_FALSE(result.has_value()) << c.name;
        EXPECT_EQ(result.error().kind, c.kind) << c.name;
        EXPECT_EQ(result.error().code, c.code) << c.name;
        EXPECT_EQ(result.error().message, c.message) << c.name;
    }
}

// Four calls in order: start, answer, finish, leaderboard. The test then checks what each request
// carried.
TEST_F(QuizV2RepositoryImplTest, RequestsCarryTheirBodiesIndexesAndKey)
{
    // The fallback answers any path without its own route. Here that is the start request, whose
    // path holds the escaped id and so matches no registered route.
    server.setFallback([](const RecordedRequest &) { return FakeReply::json(200, startBody()); }); // the start
    server.on("POST", "/quiz/v2/attempt/7/answer", FakeReply::json(200, QJsonObject{}));
    server.on("POST", "/quiz/v2/attempt/7/finish", FakeReply::json(200, finishBody()));
    server.on("GET", "/quiz/v2/cup/leaderboard", FakeReply::json(200, boardBody()));

    // An id holding a slash and a space must still reach the server as one escaped path segment.
    const auto started = runTask(repository.startQuiz(QStringLiteral("a/b c")));
    ASSERT_TRUE(started.has_value()) << started.error().toString().toStdString();
    EXPECT_EQ(started->questions.value(0).options, (QStringList{"1", "2"}));
    EXPECT_TRUE(runTask(repository.submitAnswer(7, 2, 0)).has_value());
    const auto finished = runTask(repository.finishQuiz(7, QStringLiteral("key-1")));
    ASSERT_TRUE(finished.has_value());
    EXPECT_EQ(finished->totalScore, 120);
    EXPECT_EQ(runTask(repository.getLeaderboard("intermediate", "cup"))->entries.size(), 1);

    const QList<RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 4);
    // The competition id stays one path segment, whatever it holds.
    EXPECT_EQ(requests[0].rawPath.section(QLatin1Char('/'), 3, 3), QStringLiteral("a%2Fb%20c"));
    // Start and finish send an empty JSON object, and answer sends both indexes. The finish key
    // goes in a header and not the body, and the leaderboard category goes in the query string.
    EXPECT_EQ(requests[0].json(), QJsonValue(QJsonObject{}));
    EXPECT_EQ(requests[1].json(), QJsonValue(QJsonObject{{"questionIndex", 2}, {"answerIndex", 0}}));
    EXPECT_EQ(requests[2].json(), QJsonValue(QJsonObject{}));
    EXPECT_EQ(requests[2].header("X-Idempotency-Key"), QByteArray("key-1"));
    EXPECT_EQ(requests[3].query.queryItemValue("category"), QStringLiteral("intermediate"));
}

// Known codes win over any fallback, and code matching is case sensitive, so "forbidden" uses the
// fallback. An unknown code such as HTTP_503 also uses the fallback, and with neither a code nor a
// fallback the generic text is shown.
TEST(QuizV2ErrorTextTest, CodesThenCommonTextsThenFallback)
{
    const struct {
        std::optional<QString> code;
        std::optional<QString> fallback;
        QString text;
    } cases[] = {
        {"QUIZ_WINDOW_CLOSED", "ignored", "This quiz isn't open right now."},
        {"FORBIDDEN", std::nullopt, "This quiz isn't available to you."},
        {"QUIZ_ALREADY_SUBMITTED", std::nullopt, "This quiz was already submitted."},
        {"QUIZ_ACCESS_CODE_RATE_LIMITED", std::nullopt, "Too many wrong codes. Try again in 15 minutes."},
        {"NETWORK_ERROR", "ignored", "You're offline. Check your connection and try again."},
        {"RATE_LIMITED", std::nullopt, "Too many requests. Wait a moment and try again."},
        {"HTTP_503", "Request failed", "Request failed"},
        {"forbidden", "fallback", "fallback"},
        {std::nullopt, std::nullopt, "Something went wrong. Try again."},
        {std::nullopt, "Server said no", "Server said no"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(quizV2ErrorText(c.code, c.fallback), c.text) << c.code.value_or("none").toStdString();
}

// recordFor creates a record once per attempt id and saves it under the key quiz_v2_attempt_ plus
// the id. Later calls, even from a new data source on the same file, read it back until remove is
// called.
TEST(QuizV2LocalDataSourceTest, OneRecordPerAttemptUntilRemoved)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("prefs.json"));
    // The clock is set to 10:00 at an offset of 3600 seconds ahead of UTC, so the record's
    // startedAt is 09:00 in UTC.
    auto time = std::make_shared<FakeTime>(QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::OffsetFromUTC, 3600));
    int made = 0;
    // Each call bumps made and zero-pads it to the last 12 digits, so the first key ends in
    // 000000000001; made also counts how many keys were generated.
    const auto uuids = [&made]() { return QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-%1").arg(++made, 12, 10, QLatin1Char('0'))); };
    auto store = std::make_shared<PreferencesStore>(file);
    QuizV2LocalDataSource local(store, time, uuids);

    const QuizV2AttemptRecord first = local.recordFor(5);
    EXPECT_EQ(first.startedAt, QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));
    EXPECT_EQ(first.startedAt.timeSpec(), Qt::UTC);
    EXPECT_EQ(first.finishKey, QStringLiteral("00000000-0000-4000-8000-000000000001"));
    // The record is stored as compact JSON, with a millisecond UTC time ending in Z and the key as
    // text.
    EXPECT_EQ(store->getString("quiz_v2_attempt_5"),
              QStringLiteral(R"({"startedAt":"2026-03-02T09:00:00.000Z","finishKey":"00000000-0000-4000-8000-000000000001"})"));

    // Later, and from a new data source on the same file: the same pair.
    time->advance(std::chrono::minutes(3));
    // A new PreferencesStore on the same file must read the saved record; made staying at 1 shows
    // that no new key was generated.
    QuizV2LocalDataSource again(std::make_shared<PreferencesStore>(file), time, uuids);
    EXPECT_EQ(again.recordFor(5), first);
    EXPECT_EQ(made, 1);

    // After remove, recordFor creates a new record at the current time, which is 3 minutes (180 s)
    // after the first.
    again.remove(5);
    const QuizV2AttemptRecord fresh = again.recordFor(5);
    EXPECT_NE(fresh.finishKey, first.finishKey);
    EXPECT_EQ(fresh.startedAt, first.startedAt.addSecs(180));
}

// Each bad stored value is replaced by a fresh record with a valid UUID key and the current UTC
// time: text that is not JSON, a JSON array, a bad date, a missing key, or a key that is not a
// string. A second call must return that same replacement.
TEST(QuizV2LocalDataSourceTest, DamagedRecordsAreReplaced)
{
    QTemporaryDir dir;
    auto time = std::make_shared<FakeTime>();
    auto store = std::make_shared<PreferencesStore>(dir.filePath(QStringLiteral("prefs.json")));
    QuizV2LocalDataSource local(store, time);
    const QString damaged[] = {
        QStringLiteral("not json"),
        QStringLiteral("[1, 2]"),
        QStringLiteral(R"({"startedAt":"yesterday","finishKey":"k"})"),
        QStringLiteral(R"({"startedAt":"2026-03-02T09:00:00Z"})"),
        QStringLiteral(R"({"startedAt":"2026-03-02T09:00:00Z","finishKey":7})"),
    };
    for (const QString &text : damaged) {
        store->setString("quiz_v2_attempt_9", text);
        const QuizV2AttemptRecord record = local.recordFor(9);
        // "k" is the key in the bad-date case; it must not survive, because the whole record is
        // discarded.
        EXPECT_NE(record.finishKey, QStringLiteral("k")) << text.toStdString();
        EXPECT_FALSE(QUuid::fromString(record.finishKey).isNull()) << text.toStdString();
        EXPECT_EQ(record.startedAt, time->now().toUTC()) << text.toStdString();
        EXPECT_EQ(local.recordFor(9), record) << text.toStdString();
    }
}

// A failed write is logged as an error, but the data source still hands back the same record on
// later calls in this run.
TEST(QuizV2LocalDataSourceTest, AStoreThatCannotWriteKeepsTheRecordForThisRun)
{
    QTemporaryDir dir;
    // The store's file lies in a folder that is a file: every write fails.
    ASSERT_TRUE(writeTestFile(dir.filePath(QStringLiteral("blocked"))));
    auto store = std::make_shared<PreferencesStore>(dir.filePath(QStringLiteral("blocked/prefs.json")));
    QuizV2LocalDataSource local(store, std::make_shared<FakeTime>());
    // The capture is cleared so only messages logged by this recordFor call are searched.
    LogCapture::clear();
    const QuizV2AttemptRecord record = local.recordFor(3);
    bool loggedAsError = false;
    for (const LogEntry &entry : LogCapture::entries(LogLevel::error))
        loggedAsError = loggedAsError || entry.message.contains(QStringLiteral("attempt record could not be stored"));
    EXPECT_TRUE(loggedAsError);
    EXPECT_EQ(local.recordFor(3), record);
}
