/*
 * Tests the weekly quiz module of the dev backend through the app's `QuizRepositoryImpl`. It
 * covers the phase of the weekly window at given times, how `--weekly-opens-in` shifts that window
 * at startup, a full attempt with its score and leaderboard rank, questions for later weeks, and
 * the server-timed speed bonus. Tests move between phases and weeks by advancing the fixture's
 * `backendTime`. Each test signs in a pupil before calling the quiz API.
 */
#include "app/core/exceptions/api_error.h"
#include "app/core/exceptions/app_exception.h"
#include "app/features/games/vantrel_quiz/data/datasources/quiz_remote_data_source.h"
#include "app/features/games/vantrel_quiz/data/repositories/quiz_repository_impl.h"
#include "dev_backend/modules/weekly_quiz_module.h"
#include "tests/dev_backend/dev_backend_fixture.h"

namespace {

using namespace std::chrono_literals;

class WeeklyQuizModuleTest : public DevBackendFixture {
protected:
    // Builds a fresh repository over the fixture's `api` on every call, so no state is cached
    // between calls.
    std::shared_ptr<QuizRepository> quiz()
    {
        return std::make_shared<QuizRepositoryImpl>(std::make_shared<QuizRemoteDataSource>(api));
    }
    // Returns the server's error if starting is refused, or `nullopt` if it is accepted. An
    // accepted call also creates an attempt, which blocks a later start in the same week.
    std::optional<ApiError> refusalOf(AgeCategory category)
    {
        try {
            runTask(quiz()->startQuiz(category));
        } catch (const HttpClientException &e) {
            return ApiError::fromDio(e);
        }
        return std::nullopt;
    }
    // The week id comes from the backend clock, so advancing that clock by seven days changes it.
    QString week() const { return AppDatabase::currentWeekId(backendTime->now()); }
};

} // namespace

TEST_F(WeeklyQuizModuleTest, TheWindowFollowsTheOpeningOption)
{
    const QDateTime start = backendTime->now();
    const struct {
        qint64 at; // seconds after the window first opens
        const char *phase;
    } cases[] = {{-10, "closed"}, {0, "open"}, {7 * 3600 - 1, "open"}, {7 * 3600, "grace_period"},
                 {8 * 3600, "closed"}, {7 * 86400 + 5, "open"}};
    for (const auto &c : cases) {
        const auto w = WeeklyQuizModule::windowAt(start, start.addSecs(c.at));
        EXPECT_EQ(w.phase, QString::fromLatin1(c.phase)) << c.at;
    }

    // Restarts the backend with the window opening 90 s from now. Until then, status is closed
    // with that opening time, and a start is refused with 409 and the opening time in its details.
    BackendOptions options;
    options.weeklyOpensInSeconds = 90;
    startBackend(options);
    signInPupil();
    const QuizStatusResponse before = runTask(quiz()->getStatus());
    EXPECT_EQ(before.phase, "closed");
    EXPECT_EQ(before.nextWindowOpen->toUTC(), backendTime->now().addSecs(90).toUTC());
    const auto refused = refusalOf(AgeCategory::beginner);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->statusCode, 409);
    EXPECT_EQ(refused->code, "QUIZ_WINDOW_CLOSED");
    EXPECT_TRUE(refused->details->contains("nextWindowOpen"));
    backendTime->advance(90s);
    EXPECT_EQ(runTask(quiz()->getStatus()).phase, "open");
}

TEST_F(WeeklyQuizModuleTest, TheBackendStartsInEachPhaseOfTheWindow)
{
    const struct {
        const char *opensIn;
        const char *phase;
        qint64 nextOpenIn; // seconds from the start
    } cases[] = {
        {"0", "open", 7 * 86400},
        {"90", "closed", 90},
        {"-25200", "grace_period", 7 * 86400 - 25200}, // opened 7 hours ago: its scoring hour
        {"-28800", "closed", 7 * 86400 - 28800},       // opened 8 hours ago: scored and closed
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.opensIn);
        const auto options = BackendOptions::parse({QStringLiteral("--env"), QStringLiteral("dev.env"),
                                                    QStringLiteral("--weekly-opens-in"), QString::fromLatin1(c.opensIn)});
        ASSERT_TRUE(options.has_value()) << options.error().toStdString();
        startBackend(*options);
        signInPupil();
        const QuizStatusResponse status = runTask(quiz()->getStatus());
        EXPECT_EQ(status.phase, QString::fromLatin1(c.phase));
        ASSERT_TRUE(status.nextWindowOpen);
        EXPECT_EQ(status.nextWindowOpen->toUTC(), backendTime->now().addSecs(c.nextOpenIn).toUTC());
    }
    // A value that is not a number makes parsing fail.
    EXPECT_FALSE(BackendOptions::parse({QStringLiteral("--env"), QStringLiteral("a"), QStringLiteral("--weekly-opens-in"),
                                        QStringLiteral("soon")})
                     .has_value());
}

TEST_F(WeeklyQuizModuleTest, AnAttemptFromStartToFinishAndItsLeaderboard)
{
    signInPupil();
    const QuizStartResponse started = runTask(quiz()->startQuiz(AgeCategory::beginner));
    ASSERT_GE(started.questions.size(), 6);
    EXPECT_EQ(started.durationSeconds, 600);
    // Only one attempt per week is allowed, and status reports why.
    const auto second = refusalOf(AgeCategory::beginner);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->code, "QUIZ_ALREADY_ATTEMPTED");
    EXPECT_EQ(runTask(quiz()->getStatus()).reason, QString("alreadyAttempted"));

    // The right answers travel only with the finish: question i has its right option at i % 4.
    for (int i = 0; i < started.questions.size(); ++i)
        runTask(quiz()->sendAnswer(started.attemptId, i, i % 4));
    // The finish is 120 s after the start, so the bonus is (600 - 120) / 10 = 48. Each correct
    // answer gives 10 base points.
    backendTime->advance(120s);
    const QuizFinishResponse done = runTask(quiz()->finishQuiz(started.attemptId, 120));
    EXPECT_EQ(done.correctAnswers, started.questions.size());
    EXPECT_EQ(done.baseScore, 10 * started.questions.size());
    EXPECT_EQ(done.speedBonus, (600 - 120) / 10);
    EXPECT_EQ(done.revealedCorrect.size(), started.questions.size());
    // A finished attempt cannot be finished again.
    try {
        runTask(quiz()->finishQuiz(started.attemptId, 120));
        FAIL() << "a second finish must be refused";
    } catch (const HttpClientException &e) {
        EXPECT_EQ(ApiError::fromDio(e)->statusCode, 409);
    }

    const auto top = runTask(quiz()->getLeaderboard(week(), AgeCategory::beginner));
    EXPECT_GE(top.size(), 2); // the seeded learners of this week and the pupil
    const auto me = runTask(quiz()->getCurrentUserRank(week(), AgeCategory::beginner));
    ASSERT_TRUE(me);
    EXPECT_TRUE(me->isCurrentPlayer);
    EXPECT_EQ(me->totalScore, done.totalScore);
    EXPECT_EQ(me->rank, done.rank);

    // In the scoring hour the learner's rank is withheld.
    backendTime->advance(std::chrono::seconds(WeeklyQuizModule::kOpenSeconds + 60));
    EXPECT_EQ(runTask(quiz()->getStatus()).phase, "grace_period");
    EXPECT_FALSE(runTask(quiz()->getCurrentUserRank(week(), AgeCategory::beginner)).has_value());
}

TEST_F(WeeklyQuizModuleTest, TheQuestionBankServesALaterWeekAndPastWeeksAreSeeded)
{
    signInPupil();
    const QString firstWeek = week();
    // Seeded past data gives the pupil a rank last week in at least one category.
    const QString lastWeek = AppDatabase::currentWeekId(backendTime->now().addDays(-7));
    EXPECT_TRUE(runTask(quiz()->getCurrentUserRank(lastWeek, AgeCategory::beginner)).has_value() ||
                runTask(quiz()->getCurrentUserRank(lastWeek, AgeCategory::intermediate)).has_value());
    EXPECT_FALSE(runTask(quiz()->getLeaderboard(firstWeek, AgeCategory::intermediate)).isEmpty());

    // A week later the week id changes, so the one-attempt rule no longer blocks a start.
    backendTime->advance(7 * 24h);
    ASSERT_NE(week(), firstWeek);
    // The right answers travel only with the finish.
    const QJsonObject started = post(QStringLiteral("/quiz/start"), QJsonObject{{"category", "expert"}}).toObject();
    const QJsonArray questions = started.value("questions").toArray();
    EXPECT_GE(questions.size(), 6);
    for (const QJsonValue &question : questions)
        EXPECT_FALSE(question.toObject().contains("correctIndex"));
    // The expert category gets 1500 s, in contrast to 600 s for beginner.
    EXPECT_EQ(started.value("durationSeconds").toInt(), 1500);
    EXPECT_TRUE(runTask(quiz()->getLeaderboard(week(), AgeCategory::expert)).isEmpty());
}

TEST_F(WeeklyQuizModuleTest, TheSpeedBonusIsTimedByTheServerAndALateFinishIsScoredWithoutIt)
{
    signInPupil();
    const QDateTime firstOpen = backendTime->now();
    const struct {
        const char *name;
        std::chrono::seconds beforeAnswers, beforeFinish;
        // The claimed time is always 0, so the bonus must come from the server's own elapsed time.
        // A 601 s finish exceeds the 600 s limit and scores no bonus. A finish 72 h after the
        // start scores none either, though its correct answers still count.
        qint64 claimed, bonus;
    } cases[] = {
        {"claims less than it took", 0s, 120s, 0, (600 - 120) / 10},
        {"finishes a second after its time", 0s, 601s, 0, 0},
        {"replayed three days late", 72h, 1s, 0, 0},
    };
    // Shadows the fixture's `week()` within this test.
    int week = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case in a week of its own, at the opening of its window.
        backendTime->advance(std::chrono::seconds(backendTime->now().secsTo(firstOpen.addDays(7 * week++))));
        const QuizStartResponse started = runTask(quiz()->startQuiz(AgeCategory::beginner));
        backendTime->advance(c.beforeAnswers);
        for (int i = 0; i < started.questions.size(); ++i)
            runTask(quiz()->sendAnswer(started.attemptId, i, i % 4));
        backendTime->advance(c.beforeFinish);
        const QuizFinishResponse done = runTask(quiz()->finishQuiz(started.attemptId, c.claimed));
        EXPECT_EQ(done.correctAnswers, started.questions.size());
        EXPECT_EQ(done.speedBonus, c.bonus);
        EXPECT_EQ(done.totalScore, done.baseScore + c.bonus);
    }
}
