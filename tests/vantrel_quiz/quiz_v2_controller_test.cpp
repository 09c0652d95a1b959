/*
 * Tests the quiz controller as its provider builds it, over the real repository and preferences
 * store, against a fake HTTP server on fake time. The fixture overrides the API client,
 * preferences, timer factory, wall clock and session service in a provider container. It signs in
 * a pupil and serves an empty catalogue and an accepting answer endpoint. Tests synchronise by
 * polling the server's request counts and the client's captured log lines, then advance fake time
 * to release delayed replies and retry waits. Table-driven tests reuse one fixture, so each case
 * clears requests and logs itself.
 */
#include "app/core/api/api_client.h"
#include "app/core/providers/api_client_providers.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/shared_preferences_provider.h"
#include "app/features/games/vantrel_quiz/data/datasources/quiz_v2_local_data_source.h"
#include "app/features/games/vantrel_quiz/presentation/controllers/quiz_v2_controller.h"
#include "app/features/school_auth/presentation/controllers/student_sign_out_controller.h"
#include "app/platform/preferences_store.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/fake_network_info.h"
#include "tests/support/scripted_pupil_sign_out.h"
#include "tests/support/fake_time.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_task.h"
#include "tests/support/task_probe.h"
#include "tests/support/test_files.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Both paths belong to attempt 7, the default id of startAttempt; tests on other attempts spell
// their paths inline.
const QString kAnswer = QStringLiteral("/quiz/v2/attempt/7/answer");
const QString kFinish = QStringLiteral("/quiz/v2/attempt/7/finish");

// Builds a start reply with `questions` questions whose ids look like "cup-q0", each with three
// options. The defaults matter: 3 questions make the valid indexes 0..2, and 600 seconds gives the
// deadline checked later.
QJsonObject attemptBody(qint64 attemptId, const QString &quizId, int questions = 3, int seconds = 600)
{
    QJsonArray list;
    for (int i = 0; i < questions; ++i)
        list.append(QJsonObject{{"id", QStringLiteral("%1-q%2").arg(quizId).arg(i)}, {"text", "?"}, {"options", QJsonArray{"a", "b", "c"}}});
    return QJsonObject{{"attemptId", attemptId}, {"quizId", quizId},          {"title", quizId},    {"ageCategory", "beginner"},
                       {"durationSeconds", seconds}, {"totalQuestions", questions}, {"questions", list}};
}

// The score is fixed, and finish assertions check totalScore 210; attemptId and quizId vary so a
// result for another attempt can be told apart.
QJsonObject resultBody(qint64 attemptId, const QString &quizId = QStringLiteral("cup"))
{
    return QJsonObject{{"attemptId", attemptId}, {"quizId", quizId}, {"correctAnswers", 2}, {"totalQuestions", 3}, {"baseScore", 200},
                       {"speedBonus", 10},       {"totalScore", 210}, {"timeTakenSecs", 40}, {"rank", 1}};
}

// An active catalogue entry; a set attemptId is what openQuiz finishes when the start is refused
// as closed.
QuizV2CatalogItem itemOf(const QString &id, std::optional<qint64> attemptId)
{
    QuizV2CatalogItem item;
    item.id = id;
    item.status = QuizV2Status::active;
    item.attemptId = attemptId;
    return item;
}

// The controller from its provider, over the real repository and records, against the fake server, on fake time.
class QuizV2ControllerTest : public ::testing::Test {
protected:
    // Holds the preferences file and is removed with the fixture, so each test starts with an
    // empty store.
    QTemporaryDir dir;
    FakeHttpServer server;
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>(dir.filePath(QStringLiteral("prefs.json")));
    // Shared with the container, so signIn changes the session the controller's provider sees.
    std::shared_ptr<SessionLifecycleService> session = std::make_shared<SessionLifecycleService>();
    std::unique_ptr<ProviderContainer> container;

    void SetUp() override
    {
        // Delayed replies (`after`) run on fake timers, so they arrive only once `time->advance`
        // passes their delay.
        server.setTimers(time.get());
        // FakeTime is handed out as the client's timers, the timer factory and the wall clock
        // through aliasing shared_ptrs, so one `advance` moves retry waits, reply delays and
        // deadlines together.
        container = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
            overrideWithValue(apiClientProvider,
                              std::make_shared<APIClient>(APIClient::Options{server.baseUrl(), std::nullopt, {}, nullptr, time, time})),
            overrideWithValue(sharedPreferencesProvider, prefs),
            overrideWithValue(timerFactoryProvider, std::shared_ptr<TimerFactory>(time, time.get())),
            overrideWithValue(wallClockProvider, std::shared_ptr<WallClock>(time, time.get())),
            overrideWithValue(sessionLifecycleServiceProvider, session)});
        // awaitOutcomes counts log lines since the last clear, so logs written before this test
        // must not count.
        LogCapture::clear();
        // The controller is read only after this, so it is built for pupil-1; a later signIn with
        // another id yields a different controller.
        signIn(QStringLiteral("pupil-1"));
        // A successful finish reloads the catalogue; an empty one keeps that reload harmless and
        // lets tests count it.
        server.on("GET", "/quiz/v2/catalog", FakeReply::json(200, QJsonObject{{"quizzes", QJsonArray{}}}));
        // The default is to accept every answer; tests replace it with `on` or `handle`.
        server.on("POST", kAnswer, FakeReply::json(200, QJsonObject{}));
    }

    void signIn(const QString &userId) { session->setState(SessionState{SessionStatus::ready, userId, true, std::nullopt}); }
    // Read fresh on every call, because a session change can replace the controller.
    std::shared_ptr<QuizV2Controller> quiz() { return container->read(quizV2ControllerProvider); }
    const QuizV2State &state() { return quiz()->state(); }

    // Registers the start reply, then runs startQuiz to completion; a failed ASSERT here returns
    // only from this helper, and the test goes on.
    void startAttempt(qint64 attemptId = 7, const QString &quizId = QStringLiteral("cup"))
    {
        server.on("POST", QStringLiteral("/quiz/v2/%1/start").arg(quizId), FakeReply::json(200, attemptBody(attemptId, quizId)));
        ASSERT_TRUE(runTask(quiz()->startQuiz(quizId)));
    }
    // Waits until the client has taken `count` replies (or failures) of `path` in all; the controller applies
    // each outcome in the same turn, so it has been applied too.
    void awaitOutcomes(const QString &path, int count)
    {
        // Counts this path's outcome lines, which start with ✅ or ❌ and end with "=> PATH: " plus
        // the path. The count accumulates since LogCapture::clear, which is why cases clear logs
        // before waiting.
        const auto taken = [&path]() {
            int n = 0;
            for (const LogEntry &entry : LogCapture::entries())
                if (entry.message.endsWith(QStringLiteral("=> PATH: ") + path) &&
                    (entry.message.startsWith(QStringLiteral("✅")) || entry.message.startsWith(QStringLiteral("❌"))))
                    ++n;
            return n;
        };
        ASSERT_TRUE(waitUntil([&] { return taken() >= count; })) << path.toStdString() << " " << taken();
        FakeTime::flush();
    }
    // Collects, in send order, the answer indexes posted for one question since the last
    // clearRequests.
    QList<qint64> answersSent(int question)
    {
        QList<qint64> sent;
        for (const RecordedRequest &r : server.requests("POST", kAnswer))
            if (r.json().toObject().value("questionIndex").toInt() == question)
                sent << r.json().toObject().value("answerIndex").toInt();
        return sent;
    }
};

} // namespace

TEST_F(QuizV2ControllerTest, FinishRetriesOnlyRetryableFailuresUnderOneKey)
{
    struct Case {
        const char *name;
        QList<FakeReply> replies;
        int calls;
        bool finished;
        std::optional<QString> code;
    };
    // Each case lists the finish replies, the calls expected, whether a result comes back, and the
    // error code left in state. For example, 503 and 429 are retried up to four calls, keeping the
    // last code. An expired attempt and a 503 without a code ("HTTP_503") get one call each. An
    // unreadable 200 and a coded 503 are retried once and then succeed.
    const QList<Case> cases{
        {"four failures",
         {FakeReply::error(503, "NETWORK_ERROR", "offline"), FakeReply::error(503, "SERVICE_UNAVAILABLE", "busy"),
          FakeReply::error(503, "NETWORK_ERROR", "offline"), FakeReply::error(429, "RATE_LIMITED", "slow down")},
         4, false, QStringLiteral("RATE_LIMITED")},
        {"time up", {FakeReply::error(409, "QUIZ_ATTEMPT_EXPIRED", "late")}, 1, false, QStringLiteral("QUIZ_ATTEMPT_EXPIRED")},
        {"503 without a code", {FakeReply::json(503, QJsonObject{})}, 1, false, QStringLiteral("HTTP_503")},
        {"unreadable, then fine", {FakeReply::json(200, QJsonArray{}), FakeReply::json(200, resultBody(7))}, 2, true, std::nullopt},
        {"coded 503, then fine", {FakeReply::error(503, "SERVICE_UNAVAILABLE", "busy"), FakeReply::json(200, resultBody(7))}, 2, true,
         std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        LogCapture::clear();
        startAttempt();
        // A list of replies is served one per call, in order.
        server.on("POST", kFinish, c.replies);
        TaskProbe<std::optional<QuizV2FinishResponse>> finish(quiz()->finishQuiz());
        QList<QDateTime> at;
        // For call n, this waits for the request, records its fake time and waits for its outcome.
        // It then advances by 1000 << (n-1) ms: 1 s, 2 s, 4 s, 8 s.
        for (int call = 1; call <= c.calls; ++call) {
            ASSERT_TRUE(waitUntil([&] { return server.count("POST", kFinish) == call; }));
            at << time->now();
            awaitOutcomes(kFinish, call);
            time->advance(std::chrono::milliseconds(1000 << (call - 1)));
        }
        ASSERT_TRUE(waitUntil([&] { return finish.done(); }));
        EXPECT_EQ(server.count("POST", kFinish), c.calls);
        // Checks that the controller waited exactly those gaps: call 2 comes 1000 ms after call 1,
        // call 3 comes 2000 ms after call 2, and call 4 comes 4000 ms after call 3.
        for (int i = 1; i < at.size(); ++i)
            EXPECT_EQ(at[i - 1].msecsTo(at[i]), 1000 << (i - 1));
        // Every retry of one finish must carry the same X-Idempotency-Key, so the server can treat
        // them as one submission.
        QSet<QByteArray> keys;
        for (const RecordedRequest &r : server.requests("POST", kFinish))
            keys << r.header("X-Idempotency-Key");
        EXPECT_EQ(keys.size(), 1);
        EXPECT_EQ(finish.value()->has_value(), c.finished);
        EXPECT_FALSE(state().isSubmittingFinish);
        EXPECT_EQ(state().errorCode, c.code);
        // On success the attempt is cleared, but the result and its three questions stay. The
        // stored record for attempt 7 is removed, and the catalogue is reloaded once (the count is
        // reset per case by clearRequests).
        if (c.finished) {
            EXPECT_FALSE(state().activeAttempt);
            EXPECT_EQ(state().lastResult->totalScore, 210);
            EXPECT_EQ(state().lastQuestions.size(), 3);
            EXPECT_FALSE(prefs->containsKey(QuizV2LocalDataSource::keyFor(7)));
            ASSERT_TRUE(waitUntil([&] { return server.count("GET", "/quiz/v2/catalog") == 1; }));
        } else {
            // A failed finish keeps the attempt and its stored record, so it can be finished again
            // later.
            EXPECT_EQ(state().activeAttempt->attemptId, 7);
            EXPECT_TRUE(prefs->containsKey(QuizV2LocalDataSource::keyFor(7)));
        }
        // Removes what a failed case left, so the next case starts from the same store.
        prefs->remove(QuizV2LocalDataSource::keyFor(7));
    }
}

// A second finish while the first is in flight completes at once with no result and sends nothing;
// the 100 ms reply delay keeps the first in flight.
TEST_F(QuizV2ControllerTest, FinishIsSingleFlight)
{
    startAttempt();
    server.on("POST", kFinish, FakeReply::json(200, resultBody(7)).after(100ms));
    TaskProbe<std::optional<QuizV2FinishResponse>> first(quiz()->finishQuiz());
    TaskProbe<std::optional<QuizV2FinishResponse>> second(quiz()->finishQuiz());
    EXPECT_TRUE(second.done());
    EXPECT_FALSE(second.value()->has_value());
    ASSERT_TRUE(waitUntil([&] { return server.count("POST", kFinish) == 1; }));
    time->advance(100ms);
    ASSERT_TRUE(waitUntil([&] { return first.done(); }));
    EXPECT_TRUE(first.value()->has_value());
    EXPECT_EQ(server.count("POST", kFinish), 1);
}

// Signing in as another pupil during the retry wait must give a new controller in its initial
// state, while the old one ends its finish without a result.
TEST_F(QuizV2ControllerTest, SigningOutDuringARetryWaitDropsTheFinish)
{
    startAttempt();
    const std::shared_ptr<QuizV2Controller> before = quiz();
    server.on("POST", kFinish, QList<FakeReply>{FakeReply::error(503, "SERVICE_UNAVAILABLE", "busy"), FakeReply::json(200, resultBody(7))});
    TaskProbe<std::optional<QuizV2FinishResponse>> finish(before->finishQuiz());
    awaitOutcomes(kFinish, 1);
    signIn(QStringLiteral("pupil-2"));
    EXPECT_NE(quiz(), before);
    const QuizV2State fresh = state();
    EXPECT_EQ(fresh, QuizV2State{});
    // 7 s covers the retry waits of 1, 2 and 4 s, so any pending retry has run by now.
    time->advance(7s);
    ASSERT_TRUE(waitUntil([&] { return finish.done(); }));
    EXPECT_FALSE(finish.value()->has_value());
    // At most two calls, because the retry may or may not go out after the session changed;
    // neither the new state nor the old controller takes a result.
    EXPECT_LE(server.count("POST", kFinish), 2);
    EXPECT_EQ(state(), fresh);
    EXPECT_EQ(before->state().lastResult, std::nullopt);
}

// Cases are traced by answer index. In "older fails after newer succeeded", 2 succeeds at once and
// 1 fails 200 ms later, leaving one unsent answer, and the resend posts 2, the latest choice. In
// {3, 0, 0}, the two 0s fail at once, so 2 outcomes are immediate.
TEST_F(QuizV2ControllerTest, UnsentAnswersFollowTheLatestChoice)
{
    // Replies by answer index: 0 fails at once, 1 fails late, 2 succeeds at once, 3 succeeds late; once the
    // connection is back, everything succeeds.
    bool back = false;
    server.handle("POST", kAnswer, [&back](const RecordedRequest &r) {
        const int answer = r.json().toObject().value("answerIndex").toInt();
        if (back || answer == 2)
            return FakeReply::json(200, QJsonObject{});
        if (answer == 3)
            return FakeReply::json(200, QJsonObject{}).after(200ms);
        return FakeReply::error(503, "SERVICE_UNAVAILABLE", "busy").after(answer == 1 ? 200ms : 0ms);
    });
    struct Case {
        const char *name;
        QList<qint64> choices; // in order, on question 0
        int unsent;            // once every reply arrived
        QList<qint64> resent;  // what the resend then sends
        int immediate;         // replies that come at once
    };
    const QList<Case> cases{
        {"one failure", {0}, 1, {0}, 1},
        {"newer choice fails too", {3, 0, 0}, 1, {0}, 2},
        {"older fails after newer succeeded", {1, 2}, 1, {2}, 1},
        {"older succeeds after newer failed", {3, 0}, 1, {0}, 1},
        {"newer succeeds after older failed", {0, 3}, 0, {}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        back = false;
        startAttempt();
        server.clearRequests();
        LogCapture::clear();
        for (qint64 choice : c.choices)
            quiz()->selectAnswer(choice);
        ASSERT_TRUE(waitUntil([&] { return server.count("POST", kAnswer) == c.choices.size(); }));
        // Immediate outcomes come first, then the 200 ms replies, so outcomes arrive in the order
        // each case's name describes.
        awaitOutcomes(kAnswer, c.immediate);
        time->advance(200ms);
        awaitOutcomes(kAnswer, c.choices.size());
        EXPECT_EQ(quiz()->unsentAnswerCount(), c.unsent);
        // The local choice is always the last one selected, whatever order the replies arrived in.
        EXPECT_EQ(state().userAnswers.value(0), c.choices.last());
        server.clearRequests();
        back = true;
        // With `back` set, every resend succeeds; `resent` shows the resend posts only the latest
        // choice for the question.
        runTask(quiz()->resendUnsentAnswers());
        EXPECT_EQ(answersSent(0), c.resent);
        EXPECT_EQ(quiz()->unsentAnswerCount(), 0);
    }
}

// A closed connection leaves question 0's answer unsent. The 409 for question 1 marks the attempt
// as timed up. After that, new choices are neither recorded nor sent, and the resend sends
// nothing, yet the unsent count stays at 1.
TEST_F(QuizV2ControllerTest, TimeUpStopsAnswersAndKeepsTheMap)
{
    startAttempt();
    // The first question's answer cannot reach the backend; the second one is refused as too late.
    server.handle("POST", kAnswer, [](const RecordedRequest &r) {
        return r.json().toObject().value("questionIndex").toInt() == 0 ? FakeReply::closeConnection()
                                                                         : FakeReply::error(409, "QUIZ_ATTEMPT_EXPIRED", "late");
    });
    quiz()->selectAnswer(1);
    awaitOutcomes(kAnswer, 1);
    EXPECT_EQ(quiz()->unsentAnswerCount(), 1);
    quiz()->goToQuestion(1);
    quiz()->selectAnswer(2);
    awaitOutcomes(kAnswer, 2);
    EXPECT_TRUE(state().isTimeUp);
    EXPECT_EQ(quiz()->unsentAnswerCount(), 1);
    // Nothing more goes out: neither a new choice nor the unsent one.
    const int sent = server.count("POST", kAnswer);
    quiz()->goToQuestion(2);
    quiz()->selectAnswer(0);
    runTask(quiz()->resendUnsentAnswers());
    EXPECT_EQ(server.count("POST", kAnswer), sent);
    EXPECT_FALSE(state().userAnswers.contains(2));
}

// With no attempt, selecting and moving change nothing. With three questions, -1 and 3 are out of
// range and ignored, while 2 is accepted.
TEST_F(QuizV2ControllerTest, SelectAndMoveNeedAnAttemptAndValidIndexes)
{
    quiz()->selectAnswer(1);
    quiz()->goToQuestion(1);
    EXPECT_EQ(state(), QuizV2State{});
    startAttempt();
    for (qint64 index : {-1, 3})
        quiz()->goToQuestion(index);
    EXPECT_EQ(state().currentQuestionIndex, 0);
    quiz()->goToQuestion(2);
    EXPECT_EQ(state().currentQuestionIndex, 2);
    quiz()->selectAnswer(1);
    awaitOutcomes(kAnswer, 1);
    const RecordedRequest sent = server.requests("POST", kAnswer).value(0);
    // The answer body holds exactly the current question index and the chosen option.
    EXPECT_EQ(sent.json(), QJsonValue(QJsonObject{{"questionIndex", 2}, {"answerIndex", 1}}));
}

// When the start is refused as QUIZ_WINDOW_CLOSED and the entry has an attempt, openQuiz finishes
// it and goes to results. If that finish fails, it stays with the finish's code; with no attempt,
// it stays with the closed code. FORBIDDEN stays without trying a finish, even with an attempt.
TEST_F(QuizV2ControllerTest, OpenQuizDestinations)
{
    struct Case {
        const char *name;
        FakeReply start;
        std::optional<qint64> attemptId;
        std::optional<FakeReply> finish;
        QuizV2Destination destination;
        std::optional<QString> code;
    };
    const QList<Case> cases{
        {"starts", FakeReply::json(200, attemptBody(7, "cup")), std::nullopt, std::nullopt, QuizV2Destination::play, std::nullopt},
        {"closed with an attempt", FakeReply::error(409, "QUIZ_WINDOW_CLOSED", "closed"), 7, FakeReply::json(200, resultBody(7)),
         QuizV2Destination::results, std::nullopt},
        {"closed, its finish fails", FakeReply::error(409, "QUIZ_WINDOW_CLOSED", "closed"), 7,
         FakeReply::error(404, "ATTEMPT_NOT_FOUND", "gone"), QuizV2Destination::stay, QStringLiteral("ATTEMPT_NOT_FOUND")},
        {"closed without an attempt", FakeReply::error(409, "QUIZ_WINDOW_CLOSED", "closed"), std::nullopt, std::nullopt,
         QuizV2Destination::stay, QStringLiteral("QUIZ_WINDOW_CLOSED")},
        {"forbidden", FakeReply::error(403, "FORBIDDEN", "no"), 7, std::nullopt, QuizV2Destination::stay, QStringLiteral("FORBIDDEN")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        server.on("POST", "/quiz/v2/cup/start", c.start);
        if (c.finish)
            server.on("POST", kFinish, *c.finish);
        EXPECT_EQ(runTask(quiz()->openQuiz(itemOf("cup", c.attemptId))), c.destination);
        EXPECT_EQ(state().errorCode, c.code);
        EXPECT_EQ(server.count("POST", kFinish), c.finish ? 1 : 0);
        // Waits until the catalogue reload after a finish ends, so its loading flag does not leak
        // into the next case.
        ASSERT_TRUE(waitUntil([&] { return !state().isLoading; })); // a finish reloads the catalogue
    }
}

// The deadline is the first start plus 600 s. After 90 s and a rebuild through another pupil,
// starting the same attempt again keeps first+600 rather than now+600.
TEST_F(QuizV2ControllerTest, TheDeadlineKeepsTheFirstStartAcrossARebuild)
{
    EXPECT_FALSE(state().deadline());
    const QDateTime first = time->now().toUTC();
    startAttempt();
    EXPECT_EQ(state().deadline(), first.addSecs(600));
    time->advance(90s);
    signIn(QStringLiteral("pupil-2"));
    EXPECT_FALSE(state().deadline());
    signIn(QStringLiteral("pupil-1"));
    startAttempt(); // the same attempt again
    EXPECT_EQ(state().deadline(), first.addSecs(600));
}

// Attempt 7's late failure, arriving while attempt 8 runs, must not add to attempt 8's unsent
// count.
TEST_F(QuizV2ControllerTest, OutcomesOfAnotherAttemptLeaveTheRunningOneAlone)
{
    // A late failure of attempt 7's answer arrives while attempt 8 runs.
    server.on("POST", kAnswer, FakeReply::error(503, "SERVICE_UNAVAILABLE", "busy").after(200ms));
    startAttempt(7);
    quiz()->selectAnswer(1);
    ASSERT_TRUE(waitUntil([&] { return server.count("POST", kAnswer) == 1; }));
    startAttempt(8, QStringLiteral("sprint"));
    time->advance(200ms);
    awaitOutcomes(kAnswer, 1);
    EXPECT_EQ(quiz()->unsentAnswerCount(), 0);
    EXPECT_EQ(state().activeAttempt->attemptId, 8);

    // "See result" of another competition during attempt 8, with one unsent answer of it.
    server.on("POST", "/quiz/v2/attempt/8/answer", FakeReply::closeConnection());
    quiz()->selectAnswer(2);
    ASSERT_TRUE(waitUntil([&] { return quiz()->unsentAnswerCount() == 1; }));
    server.on("POST", "/quiz/v2/attempt/5/finish", FakeReply::json(200, resultBody(5, QStringLiteral("old"))));
    // Showing attempt 5's result sets lastResult with no questions, and leaves attempt 8, its
    // answer and its unsent count untouched.
    EXPECT_TRUE(runTask(quiz()->showResult(5)));
    EXPECT_EQ(state().lastResult->attemptId, 5);
    EXPECT_TRUE(state().lastQuestions.isEmpty());
    EXPECT_EQ(state().activeAttempt->attemptId, 8);
    EXPECT_EQ(state().userAnswers.value(0), 2);
    EXPECT_EQ(quiz()->unsentAnswerCount(), 1);
}

// QUIZ_ALREADY_SUBMITTED ends the attempt: state, stored record and unsent count are cleared and
// the catalogue reloads. The finish still returns no result and keeps the error code.
TEST_F(QuizV2ControllerTest, AlreadySubmittedEndsTheAttemptAndItsUnsentCount)
{
    startAttempt();
    server.on("POST", kAnswer, FakeReply::closeConnection());
    quiz()->selectAnswer(1);
    ASSERT_TRUE(waitUntil([&] { return quiz()->unsentAnswerCount() == 1; }));
    server.on("POST", kFinish, FakeReply::error(409, "QUIZ_ALREADY_SUBMITTED", "done"));
    EXPECT_FALSE(runTask(quiz()->finishQuiz()).has_value());
    EXPECT_FALSE(state().activeAttempt);
    EXPECT_EQ(state().errorCode, QStringLiteral("QUIZ_ALREADY_SUBMITTED"));
    EXPECT_EQ(quiz()->unsentAnswerCount(), 0);
    EXPECT_FALSE(prefs->containsKey(QuizV2LocalDataSource::keyFor(7)));
    ASSERT_TRUE(waitUntil([&] { return server.count("GET", "/quiz/v2/catalog") == 1; }));
}

TEST_F(QuizV2ControllerTest, OnlyTheLatestLeaderboardIsApplied)
{
    const auto board = [](const char *quizId) {
        return QJsonObject{{"quizId", quizId}, {"category", "beginner"}, {"totalParticipants", 0}, {"entries", QJsonArray{}}};
    };
    // The first board is delayed 300 ms and the second is served at once; the late first reply
    // must not replace the second.
    server.on("GET", "/quiz/v2/first/leaderboard", FakeReply::json(200, board("first")).after(300ms));
    server.on("GET", "/quiz/v2/second/leaderboard", FakeReply::json(200, board("second")));
    // Passing the controller as an argument copies the shared_ptr into the coroutine frame; lambda
    // captures would die with the temporary lambda.
    TaskProbe<bool> first([](std::shared_ptr<QuizV2Controller> q) -> QCoro::Task<bool> {
        auto loading = q->loadLeaderboard(QStringLiteral("beginner"), QStringLiteral("first"));
        co_await std::move(loading);
        co_return true;
    }(quiz()));
    runTask(quiz()->loadLeaderboard("beginner", "second"));
    time->advance(300ms);
    ASSERT_TRUE(waitUntil([&] { return first.done(); }));
    EXPECT_EQ(state().leaderboard->quizId, QStringLiteral("second"));
    EXPECT_FALSE(state().isLoading);
}

TEST_F(QuizV2ControllerTest, AStoreThatCannotWriteStillStartsAndFinishesWithOneKey)
{
    // A file named "blocked" occupies the directory path, so the store below it cannot write.
    ASSERT_TRUE(writeTestFile(dir.filePath(QStringLiteral("blocked"))));
    *prefs = PreferencesStore(dir.filePath(QStringLiteral("blocked/prefs.json")));
    startAttempt();
    server.on("POST", kFinish, QList<FakeReply>{FakeReply::error(503, "SERVICE_UNAVAILABLE", "busy"), FakeReply::json(200, resultBody(7))});
    TaskProbe<std::optional<QuizV2FinishResponse>> finish(quiz()->finishQuiz());
    awaitOutcomes(kFinish, 1);
    time->advance(1s);
    ASSERT_TRUE(waitUntil([&] { return finish.done(); }));
    EXPECT_TRUE(finish.value()->has_value());
    const QList<RecordedRequest> calls = server.requests("POST", kFinish);
    ASSERT_EQ(calls.size(), 2);
    // The retry reuses the first key even though it could not be saved.
    EXPECT_EQ(calls[0].header("X-Idempotency-Key"), calls[1].header("X-Idempotency-Key"));
}

TEST_F(QuizV2ControllerTest, PupilSignOutCountsAnAnswerTheResendCannotSend)
{
    startAttempt();
    server.on("POST", kAnswer, FakeReply::closeConnection());
    quiz()->selectAnswer(1);
    ASSERT_TRUE(waitUntil([&] { return quiz()->unsentAnswerCount() == 1; }));
    PupilSignOutWorld world;
    // The sign-out flow's hooks resend through the controller and read its unsent count, so the
    // answer left by the closed connection is what it sees.
    world.pupils->upload = [this]() { return quiz()->resendUnsentAnswers(); };
    world.pupils->unsentAnswers = [this]() { return container->read(quizV2ControllerProvider)->unsentAnswerCount(); };
    const QList<std::optional<SessionEndReason>> &ends = world.end->ends;
    const std::shared_ptr<StudentSignOutController> signOut = world.controller(std::make_shared<FakeNetworkInfo>(), time);
    // Still offline for the answer: the flow asks before losing it ("Progress not saved").
    EXPECT_EQ(runTask(signOut->prepare()), SignOutResult::needsConfirm);
    EXPECT_EQ(ends.size(), 0);
    server.on("POST", kAnswer, FakeReply::json(200, QJsonObject{}));
    // Once the server accepts answers, prepare's resend empties the count and the pupil is signed
    // out, ending one session.
    EXPECT_EQ(runTask(signOut->prepare()), SignOutResult::signedOut);
    EXPECT_EQ(ends.size(), 1);
}
