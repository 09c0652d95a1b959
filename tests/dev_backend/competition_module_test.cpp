/*
 * Runs the quiz repository against the competition module of the in-process development backend,
 * signed in as the default pupil. The repository shares the fixture's token-carrying REST client,
 * so every call goes out with the pupil token. Tests move only the backend's fake clock to open
 * windows, expire attempts and space out finishes. The helpers below turn repository results into
 * plain values that the tests can compare.
 */
#include "app/features/games/vantrel_quiz/data/datasources/quiz_v2_remote_data_source.h"
#include "app/features/games/vantrel_quiz/data/repositories/quiz_v2_repository_impl.h"
#include "app/core/exceptions/app_exception.h"
#include "dev_backend/modules/competition_module.h"
#include "tests/dev_backend/dev_backend_fixture.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

using namespace std::chrono_literals;

class CompetitionModuleTest : public DevBackendFixture {
protected:
    void SetUp() override { signInPupil(); }

    // Base members are built first, so the fixture constructor has already started the backend and
    // created `api` by the time this member is initialised.
    QuizV2RepositoryImpl repository{std::make_shared<QuizV2RemoteDataSource>(api)};

    // Fetches a fresh catalogue on every call, so the item reflects the backend state at that
    // moment. If the id is missing, it records a non-fatal failure and returns a default item so
    // the test can go on.
    QuizV2CatalogItem item(const QString &id)
    {
        const auto catalog = runTask(repository.getCatalog());
        EXPECT_TRUE(catalog.has_value());
        for (const QuizV2CatalogItem &i : catalog.value_or(QList<QuizV2CatalogItem>{}))
            if (i.id == id)
                return i;
        ADD_FAILURE() << "no competition " << id.toStdString();
        return {};
    }
    // Returns no value when the start succeeds and the backend's error code when it is refused,
    // which lets one table check many refusals.
    std::optional<QString> startCode(const QString &id)
    {
        const auto started = runTask(repository.startQuiz(id));
        return started ? std::nullopt : started.error().code;
    }
    // Uses a bare network manager with no token or API client, so the status is that of an
    // anonymous fetch. Qt gives 0 when the reply carries no HTTP status.
    int fetchStatus(const QString &url)
    {
        QNetworkAccessManager manager;
        QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(url)));
        waitUntil([reply] { return reply->isFinished(); });
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        delete reply;
        return status;
    }
};

} // namespace

// The comparison is positional, so the catalogue must come back in exactly the order of the table
// below.
TEST_F(CompetitionModuleTest, CatalogueForThePupil)
{
    const auto catalog = runTask(repository.getCatalog());
    ASSERT_TRUE(catalog.has_value()) << catalog.error().toString().toStdString();
    ASSERT_EQ(catalog->size(), 8);
    const struct {
        QString id;
        QuizV2Status status;
        QuizV2AudienceType type;
        bool attempted;
        bool hasAttempt;
    } expected[] = {
        {CompetitionDefinitions::kSchoolCup, QuizV2Status::active, QuizV2AudienceType::institutionOnly, false, false},
        {CompetitionDefinitions::kSprint, QuizV2Status::active, QuizV2AudienceType::global, false, false},
        {CompetitionDefinitions::kGlobal, QuizV2Status::scheduled, QuizV2AudienceType::global, false, false},
        {CompetitionDefinitions::kTournament, QuizV2Status::closed, QuizV2AudienceType::global, true, true},
        {CompetitionDefinitions::kGrace, QuizV2Status::gracePeriod, QuizV2AudienceType::global, false, true},
        {CompetitionDefinitions::kAccessCode, QuizV2Status::active, QuizV2AudienceType::accessCode, false, false},
        {CompetitionDefinitions::kSchoolsTournament, QuizV2Status::active, QuizV2AudienceType::multiInstitution, false, false},
        {CompetitionDefinitions::kClosedClub, QuizV2Status::closed, QuizV2AudienceType::accessCode, false, false},
    };
    for (qsizetype i = 0; i < catalog->size(); ++i) {
        const QuizV2CatalogItem &got = catalog->at(i);
        SCOPED_TRACE(got.id.toStdString());
        EXPECT_EQ(got.id, expected[i].id);
        EXPECT_EQ(got.status, expected[i].status);
        EXPECT_EQ(got.type, expected[i].type);
        EXPECT_EQ(got.hasAttempted, expected[i].attempted);
        EXPECT_EQ(got.attemptId.has_value(), expected[i].hasAttempt);
    }
    // Index 3 is the tournament (closed and already attempted, so it has a score) and index 1 is
    // the sprint, whose two minutes are used by the expiry test.
    EXPECT_EQ(catalog->at(3).score, 380);
    EXPECT_EQ(catalog->at(1).durationMinutes, 2);

    // The global one opens 120 s after the backend started.
    backendTime->advance(120s);
    // At 120 s the scheduled competition reports active. In the next test the clock moves only 60
    // s, so there the same competition still refuses a start.
    EXPECT_EQ(item(CompetitionDefinitions::kGlobal).status, QuizV2Status::active);
}

TEST_F(CompetitionModuleTest, StartResumeAndRefusals)
{
    const auto started = runTask(repository.startQuiz(CompetitionDefinitions::kSchoolCup));
    ASSERT_TRUE(started.has_value()) << started.error().toString().toStdString();
    // The school cup lasts 600 s. Each of the first two questions carries an image link, and the
    // backend serves the first but answers 404 for the second.
    EXPECT_EQ(started->durationSeconds, 600);
    EXPECT_EQ(started->totalQuestions, started->questions.size());
    ASSERT_TRUE(started->questions[0].imageUrl && started->questions[1].imageUrl);
    EXPECT_EQ(fetchStatus(*started->questions[0].imageUrl), 200);
    EXPECT_EQ(fetchStatus(*started->questions[1].imageUrl), 404);
    // After a start, the catalogue reports the open attempt and offers to resume it.
    EXPECT_EQ(item(CompetitionDefinitions::kSchoolCup).attemptId, started->attemptId);
    EXPECT_TRUE(item(CompetitionDefinitions::kSchoolCup).canResume());

    // A second start 60 s later, still inside the 600 s, returns the same attempt instead of
    // opening a new one.
    backendTime->advance(60s);
    const auto resumed = runTask(repository.startQuiz(CompetitionDefinitions::kSchoolCup));
    ASSERT_TRUE(resumed.has_value());
    EXPECT_EQ(resumed->attemptId, started->attemptId);

    const struct {
        QString id;
        const char *code;
    } refused[] = {
        {CompetitionDefinitions::kAccessCode, "FORBIDDEN"},
        {CompetitionDefinitions::kGlobal, "QUIZ_WINDOW_CLOSED"},
        {CompetitionDefinitions::kGrace, "QUIZ_WINDOW_CLOSED"},
        {CompetitionDefinitions::kTournament, "QUIZ_ALREADY_ATTEMPTED"},
        {QStringLiteral("no/such"), "ROUTE_NOT_FOUND"},
    };
    // The grace-period competition refuses new starts even though its seeded attempt can still be
    // finished. The unknown id reaches no route at all.
    for (const auto &c : refused)
        EXPECT_EQ(startCode(c.id), QString::fromLatin1(c.code)) << c.id.toStdString();
}

TEST_F(CompetitionModuleTest, AnswersExpireAndLateFinishesAreScored)
{
    const auto started = runTask(repository.startQuiz(CompetitionDefinitions::kSprint));
    ASSERT_TRUE(started.has_value());
    const qint64 attempt = started->attemptId;
    EXPECT_TRUE(runTask(repository.submitAnswer(attempt, 0, 1)).has_value()); // correct
    EXPECT_TRUE(runTask(repository.submitAnswer(attempt, 1, 3)).has_value()); // wrong
    // A second call for question 1, this time with option 4, is refused. The first answer to that
    // question stays in place, as the review below shows.
    EXPECT_EQ(runTask(repository.submitAnswer(attempt, 1, 4)).error().code, QStringLiteral("VALIDATION_FAILED"));
    EXPECT_EQ(runTask(repository.submitAnswer(attempt + 100, 0, 0)).error().code, QStringLiteral("ATTEMPT_NOT_FOUND"));

    // The sprint lasts 2 minutes, that is 120 s, so at 121 s the attempt has expired and further
    // answers are refused. Finishing is still accepted and scored.
    backendTime->advance(121s);
    EXPECT_EQ(runTask(repository.submitAnswer(attempt, 2, 2)).error().code, QStringLiteral("QUIZ_ATTEMPT_EXPIRED"));
    const auto result = runTask(repository.finishQuiz(attempt, QStringLiteral("key-a")));
    ASSERT_TRUE(result.has_value()) << result.error().toString().toStdString();
    EXPECT_EQ(result->correctAnswers, 1);
    // One correct answer gives a base score of 100. A finish after expiry earns no speed bonus,
    // and the time taken is capped at the 120 s duration.
    EXPECT_EQ(result->baseScore, 100);
    EXPECT_EQ(result->speedBonus, 0);
    EXPECT_EQ(result->timeTakenSecs, 120);
    EXPECT_EQ(result->rank, 1);
    ASSERT_EQ(result->review.size(), 8);
    EXPECT_EQ(result->review[1].selectedIndex, 3);
    // The answer sent after expiry was not kept, so question 2 has no selection.
    EXPECT_FALSE(result->review[2].selectedIndex);
}

// Answering question 0 and finishing at 60 s of 600 s gives a positive speed bonus. The repeat
// with the same key 60 s later must return an identical result.
TEST_F(CompetitionModuleTest, FinishIsIdempotentByKey)
{
    const auto started = runTask(repository.startQuiz(CompetitionDefinitions::kSchoolCup));
    ASSERT_TRUE(started.has_value());
    const qint64 attempt = started->attemptId;
    runTask(repository.submitAnswer(attempt, 0, 1));
    backendTime->advance(60s);
    const auto first = runTask(repository.finishQuiz(attempt, QStringLiteral("key-a")));
    ASSERT_TRUE(first.has_value());
    EXPECT_GT(first->speedBonus, 0);
    backendTime->advance(60s);
    EXPECT_EQ(runTask(repository.finishQuiz(attempt, QStringLiteral("key-a"))), first);
    EXPECT_EQ(runTask(repository.finishQuiz(attempt, QStringLiteral("key-b"))).error().code, QStringLiteral("QUIZ_ALREADY_SUBMITTED"));
    EXPECT_EQ(runTask(repository.submitAnswer(attempt, 1, 0)).error().code, QStringLiteral("QUIZ_ALREADY_SUBMITTED"));
    try {
        // The fixture's post goes through the API client, which throws on an HTTP error. A finish
        // with no key must be rejected with 400 before any idempotency check applies.
        post(QStringLiteral("/quiz/v2/attempt/%1/finish").arg(attempt), QJsonObject{});
        ADD_FAILURE() << "a finish without a key was accepted";
    } catch (const HttpClientException &error) {
        ASSERT_TRUE(error.response());
        EXPECT_EQ(error.response()->statusCode, 400);
    }
    const QuizV2CatalogItem done = item(CompetitionDefinitions::kSchoolCup);
    EXPECT_TRUE(done.hasAttempted);
    EXPECT_EQ(done.score, first->totalScore);

    // The grace-period attempt of the seeds finishes with its two answers.
    const QuizV2CatalogItem relay = item(CompetitionDefinitions::kGrace);
    // The grace-period attempt comes from the backend's seed data, and its id is read from the
    // catalogue.
    const auto late = runTask(repository.finishQuiz(*relay.attemptId, QStringLiteral("key-r")));
    ASSERT_TRUE(late.has_value());
    EXPECT_EQ(late->review[0].selectedIndex, 1);
    EXPECT_EQ(late->review[1].selectedIndex, 0);
}

TEST_F(CompetitionModuleTest, LeaderboardOfTheTournament)
{
    const auto board = runTask(repository.getLeaderboard(QStringLiteral("beginner"), CompetitionDefinitions::kTournament));
    ASSERT_TRUE(board.has_value()) << board.error().toString().toStdString();
    EXPECT_EQ(board->totalParticipants, 25);
    // Reading entries[19] relies on kTopEntries being at least 20. The pupil ranks 23rd, outside
    // the top list, so it is returned separately as currentUser.
    ASSERT_EQ(board->entries.size(), CompetitionModule::kTopEntries);
    EXPECT_EQ(board->entries[0].rank, 1);
    EXPECT_GE(board->entries[0].totalScore, board->entries[19].totalScore);
    ASSERT_TRUE(board->currentUser);
    EXPECT_EQ(board->currentUser->rank, 23);
    EXPECT_EQ(board->currentUser->displayName, QStringLiteral("Ada Demo"));
    // Nobody is seeded in the expert tier, so that board is empty rather than refused.
    EXPECT_EQ(runTask(repository.getLeaderboard(QStringLiteral("expert"), CompetitionDefinitions::kTournament))->totalParticipants, 0);
    for (const QString &refused : {CompetitionDefinitions::kAccessCode, CompetitionDefinitions::kClosedClub})
        EXPECT_EQ(runTask(repository.getLeaderboard(QStringLiteral("beginner"), refused)).error().code, QStringLiteral("FORBIDDEN"));
}

TEST_F(CompetitionModuleTest, OneSeededLearnerIsOfferedNoCompetition)
{
    // Signing in again replaces the token held by the token manager, so the shared repository now
    // calls as the second seeded pupil.
    signInPupil(QStringLiteral("dara.demo"), QStringLiteral("4567"));
    const auto none = runTask(repository.getCatalog());
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->isEmpty());
}
