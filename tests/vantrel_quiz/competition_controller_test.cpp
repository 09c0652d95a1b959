/*
 * Tests the weekly competition quiz controller against QuizFixture's fake HTTP server, which
 * answers over real sockets, and its fake clock. make builds a controller and waits for its first
 * access check to finish. start runs startQuiz and requires the inProgress phase. Answers are
 * posted one by one as they are given. After the last answer or the timeout, the controller enters
 * loadingResults, waits kResultsPause on the fake clock, then finishes the attempt on the server
 * and shows the results, or shows offlinePending when it cannot. The quiz_attempts row and the
 * attempt-id preference keyed by week are the state the checks read. waitFor spins the Qt event
 * loop because replies arrive asynchronously.
 */
#include "app/features/games/vantrel_quiz/data/repositories/quiz_attempt_store.h"
#include "app/features/games/vantrel_quiz/presentation/controllers/competition_controller.h"
#include "tests/vantrel_quiz/quiz_fixture.h"
#include "tests/support/task_probe.h"

#include <QJsonDocument>

namespace {

using namespace std::chrono_literals;

// Question n has id "qn" and four options, so valid answer indexes are 0 to 3.
QJsonObject competitionQuestion(int n)
{
    return QJsonObject{{"id", QStringLiteral("q%1").arg(n)}, {"text", QStringLiteral("Question %1").arg(n)},
                       {"options", QJsonArray{"a", "b", "c", "d"}}};
}

// attemptId is a QJsonValue so that a test can send a numeric id. durationSeconds is the server's
// value; the stored time taken uses the category length instead.
QJsonObject competitionStartReply(int questions, QJsonValue attemptId = "att-1", int duration = 600)
{
    QJsonArray list;
    for (int i = 0; i < questions; ++i)
        list << competitionQuestion(i);
    return QJsonObject{{"attemptId", attemptId}, {"questions", list}, {"durationSeconds", duration}};
}

FakeReply competitionFinished()
{
    // Score 35 = base 30 + speed bonus 5. revealedCorrect gives the correct option index for each
    // of the three questions.
    return FakeReply::json(200, QJsonObject{{"totalScore", 35}, {"rank", 3}, {"correctAnswers", 3}, {"baseScore", 30},
                                            {"speedBonus", 5}, {"revealedCorrect", QJsonArray{1, 0, 2}}});
}

class CompetitionControllerTest : public QuizFixture {
protected:
    void SetUp() override
    {
        addUser("beginner");
        // The default status is open. closeAt feeds the window-hours text.
        server.on("GET", "/quiz/status", FakeReply::json(200, QJsonObject{{"phase", "open"}, {"closeAt", "2026-03-02T21:00:00"}}));
        server.on("POST", "/quiz/start", FakeReply::json(200, competitionStartReply(3)));
        server.on("POST", "/quiz/attempt/att-1/answer", FakeReply::json(200, QJsonObject{}));
        server.on("POST", "/quiz/attempt/att-1/finish", competitionFinished());
        server.on("GET", "/quiz/leaderboard",
                  FakeReply::json(200, QJsonObject{{"topPlayers", QJsonArray{QJsonObject{{"rank", 1}, {"displayName", "Ada"},
                                                                                           {"totalScore", 90}}}}}));
    }
    // Replaces the users table with a single user "u1". A null QVariant stores SQL NULL as the age
    // category.
    void addUser(const QVariant &category)
    {
        onDb([category](DbSession &s) {
            s.execute(QStringLiteral("DELETE FROM users"), {}, {QStringLiteral("users")});
            s.execute(QStringLiteral("INSERT INTO users (uid, email, display_name, age_category) VALUES ('u1', 'a@b.c', 'Ada', ?)"),
                      {category.isNull() ? SqlValue() : SqlValue(category.toString())}, {QStringLiteral("users")});
        });
    }
    // nullopt means no signed-in user. The attempt store is built over this fixture's database and
    // preferences.
    std::unique_ptr<CompetitionController> make(std::optional<QString> user = QStringLiteral("u1"))
    {
        auto c = std::make_unique<CompetitionController>(CompetitionController::Dependencies{
            user, std::make_shared<QuizAttemptStore>(db, prefs), timeService, network, repository, recorder, time, time});
        settle(*c);
        return c;
    }
    // Lets the first access check run to its end.
    void settle(CompetitionController &c)
    {
        time->advance(0ms);
        waitFor([&] { return c.isInitialized(); });
    }
    template <typename F>
    void waitFor(F done)
    {
        // A 10 s real-time limit, so that a condition that never becomes true fails the test
        // instead of hanging.
        QDeadlineTimer deadline(10s);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        // ASSERT only returns from this helper; the calling test goes on after the failure is
        // recorded.
        ASSERT_TRUE(done());
    }
    void start(CompetitionController &c)
    {
        runTask(c.startQuiz());
        ASSERT_EQ(c.state().phase, QuizPhase::inProgress);
    }
    // Ends the results pause and waits until the end has been handled.
    void finishPause(CompetitionController &c)
    {
        // The pause starts only once the end has been reached. Advancing the clock before then
        // would not end the pause.
        waitFor([&] { return c.state().phase == QuizPhase::loadingResults; });
        time->advance(CompetitionController::kResultsPause);
        waitFor([&] { return c.state().phase != QuizPhase::loadingResults; });
    }
    // Every request the client sent has had its answer, or its failure, handled: its timers have stopped.
    static bool everyRequestSettled()
    {
        // Counts the API client's own log lines: one request line per send, and one response or
        // error line per settled request. This depends on that log format.
        int sent = 0;
        int settled = 0;
        for (const LogEntry &entry : LogCapture::entries()) {
            if (entry.message.contains(QLatin1String("[API] REQUEST[")))
                ++sent;
            if (entry.message.contains(QLatin1String("[API] RESPONSE[")) || entry.message.contains(QStringLiteral("❌ [API]")))
                ++settled;
        }
        return sent == settled;
    }
    QList<QJsonObject> answersSent()
    {
        QList<QJsonObject> out;
        for (const RecordedRequest &r : server.requests("POST", "/quiz/attempt/att-1/answer"))
            out << r.json().toObject();
        return out;
    }
};

} // namespace

TEST_F(CompetitionControllerTest, AccessCheckTable)
{
    struct Case {
        const char *name;
        std::optional<QString> user;
        QVariant category;
        bool online;
        std::optional<QString> localStatus;
        FakeReply status;
        QuizPhase phase;
        LockReason reason;
        AgeCategory expectedCategory;
        bool asksStatus;
    };
    const FakeReply open = FakeReply::json(200, QJsonObject{{"phase", "open"}});
    // Categories match case-sensitively, so "Intermediate" and NULL both fall back to beginner. A
    // local in_progress attempt locks without asking the server, online or offline. A synced local
    // attempt locks offline, but online the server decides. Offline with nothing stored locks as
    // outsideWindow. A failing status call also locks as outsideWindow.
    const QList<Case> cases = {
        {"no user", std::nullopt, "expert", true, std::nullopt, open, QuizPhase::locked, LockReason::outsideWindow,
         AgeCategory::beginner, false},
        {"open", "u1", "advanced", true, std::nullopt, open, QuizPhase::open, LockReason::none, AgeCategory::advanced, true},
        {"other case is beginner", "u1", "Intermediate", true, std::nullopt, open, QuizPhase::open, LockReason::none,
         AgeCategory::beginner, true},
        {"null category", "u1", QVariant(), true, std::nullopt, open, QuizPhase::open, LockReason::none,
         AgeCategory::beginner, true},
        {"left attempt online", "u1", "expert", true, "in_progress", open, QuizPhase::locked, LockReason::alreadyAttempted,
         AgeCategory::expert, false},
        {"left attempt offline", "u1", "expert", false, "in_progress", open, QuizPhase::locked,
         LockReason::alreadyAttempted, AgeCategory::expert, false},
        {"synced attempt offline", "u1", "beginner", false, "synced", open, QuizPhase::locked,
         LockReason::alreadyAttempted, AgeCategory::beginner, false},
        {"synced attempt online asks", "u1", "beginner", true, "synced",
         FakeReply::json(200, QJsonObject{{"phase", "closed"}, {"reason", "alreadyAttempted"}}), QuizPhase::locked,
         LockReason::alreadyAttempted, AgeCategory::beginner, true},
        {"offline, nothing local", "u1", "beginner", false, std::nullopt, open, QuizPhase::locked,
         LockReason::outsideWindow, AgeCategory::beginner, false},
        {"grace", "u1", "beginner", true, std::nullopt, FakeReply::json(200, QJsonObject{{"phase", "grace_period"}}),
         QuizPhase::locked, LockReason::gracePeriod, AgeCategory::beginner, true},
        {"closed", "u1", "beginner", true, std::nullopt,
         FakeReply::json(200, QJsonObject{{"phase", "closed"}, {"nextWindowOpen", "2026-03-04T14:00:00Z"}}),
         QuizPhase::locked, LockReason::outsideWindow, AgeCategory::beginner, true},
        {"status fails", "u1", "beginner", true, std::nullopt, FakeReply::error(500, "INTERNAL_ERROR", "x"),
         QuizPhase::locked, LockReason::outsideWindow, AgeCategory::beginner, true},
    };
    for (const Case &c : cases) {
        addUser(c.category);
        // Each case starts with no stored attempts, and gets a fresh user row above.
        onDb([](DbSession &s) { s.execute(QStringLiteral("DELETE FROM quiz_attempts"), {}, {QStringLiteral("quiz_attempts")}); });
        if (c.localStatus) {
            const QString week = weekNow();
            const QString status = *c.localStatus;
            onDb([week, status](DbSession &s) {
                s.execute(QStringLiteral("INSERT INTO quiz_attempts (week_id, age_category, sync_status, total_questions) "
                                         "VALUES (?, 'beginner', ?, 3)"),
                          {week, status}, {QStringLiteral("quiz_attempts")});
            });
        }
        network->online = c.online;
        server.on("GET", "/quiz/status", c.status);
        // Clearing the requests makes the status count below cover this case alone.
        server.clearRequests();
        auto controller = make(c.user);
        EXPECT_EQ(controller->state().phase, c.phase) << c.name;
        EXPECT_EQ(controller->state().lockReason, c.reason) << c.name;
        EXPECT_EQ(controller->state().category, c.expectedCategory) << c.name;
        EXPECT_EQ(server.count("GET", "/quiz/status"), c.asksStatus ? 1 : 0) << c.name;
        if (QString(c.name) == "closed") {
            // A Wednesday: the fallback day ("Saturday") would not pass.
            ASSERT_TRUE(controller->state().nextWindowOpen);
            EXPECT_EQ(controller->state().nextWindowOpen->toUTC(), QDateTime(QDate(2026, 3, 4), QTime(14, 0), Qt::UTC));
            EXPECT_EQ(controller->state().nextWindowDayName(), "Wednesday");
        }
        // Offline cases never hear a next window time from the server, so none is set.
        if (!c.online) {
            EXPECT_EQ(controller->state().nextWindowOpen, std::nullopt) << c.name;
        }
    }
}

TEST_F(CompetitionControllerTest, RefusedOrFailedStartsWriteNothing)
{
    struct Case {
        const char *name;
        FakeReply reply;
        QuizPhase phase;
        LockReason reason;
        bool hasNextWindow;
    };
    // 409 refusals lock the quiz, with a next window only when the error's details carry one. A
    // server error or a reply with no attemptId leaves the quiz open.
    const QList<Case> cases = {
        {"window closed with details",
         FakeReply::error(409, "QUIZ_WINDOW_CLOSED", "closed", QJsonObject{{"nextWindowOpen", "2026-03-07T14:00:00Z"}}),
         QuizPhase::locked, LockReason::outsideWindow, true},
        {"window closed without details", FakeReply::error(409, "QUIZ_WINDOW_CLOSED", "closed"), QuizPhase::locked,
         LockReason::outsideWindow, false},
        {"already attempted", FakeReply::error(409, "QUIZ_ALREADY_ATTEMPTED", "used"), QuizPhase::locked,
         LockReason::alreadyAttempted, false},
        {"server error", FakeReply::error(500, "INTERNAL_ERROR", "boom"), QuizPhase::open, LockReason::none, false},
        {"bad reply", FakeReply::json(200, QJsonObject{{"questions", QJsonArray{}}}), QuizPhase::open, LockReason::none,
         false},
    };
    for (const Case &c : cases) {
        server.on("POST", "/quiz/start", c.reply);
        auto controller = make();
        ASSERT_EQ(controller->state().phase, QuizPhase::open);
        runTask(controller->startQuiz());
        EXPECT_EQ(controller->state().phase, c.phase) << c.name;
        EXPECT_EQ(controller->state().lockReason, c.reason) << c.name;
        EXPECT_EQ(controller->state().nextWindowOpen.has_value(), c.hasNextWindow) << c.name;
        // A refused or failed start stores neither a row nor an attempt id.
        EXPECT_EQ(rowCount(), 0) << c.name;
        EXPECT_FALSE(prefs->containsKey("quiz_backend_attempt_id_" + weekNow())) << c.name;
        EXPECT_TRUE(LogCapture::contains("QuizController: startQuiz failed: ")) << c.name;
        // A failure that leaves the quiz open lets the learner try again.
        if (c.phase == QuizPhase::open) {
            // The retry must succeed on the same controller. The row and the id it writes are then
            // removed, so the next case starts empty.
            server.on("POST", "/quiz/start", FakeReply::json(200, competitionStartReply(3)));
            start(*controller);
            onDb([](DbSession &s) { s.execute(QStringLiteral("DELETE FROM quiz_attempts"), {}, {QStringLiteral("quiz_attempts")}); });
            prefs->remove("quiz_backend_attempt_id_" + weekNow());
        }
    }
}

TEST_F(CompetitionControllerTest, OnlineRunWritesEveryStepAndShowsTheResult)
{
    // The attempt id comes back as the number 12.0. The expectations below show it is stored as
    // "12" and used in the paths as /quiz/attempt/12.
    server.on("POST", "/quiz/start", FakeReply::json(200, competitionStartReply(3, 12.0)));
    server.on("POST", "/quiz/attempt/12/answer", FakeReply::json(200, QJsonObject{}));
    server.on("POST", "/quiz/attempt/12/finish", competitionFinished());
    auto c = make();
    start(*c);
    EXPECT_EQ(c->state().answers, (QList<int>{-1, -1, -1}));
    EXPECT_EQ(prefs->getString("quiz_backend_attempt_id_" + weekNow()), QString("12"));
    // The row is written asynchronously after startQuiz returns, hence the wait.
    waitFor([&] { return thisWeeksRow().has_value(); });
    EXPECT_EQ(thisWeeksRow()->syncStatus, "in_progress");
    EXPECT_EQ(thisWeeksRow()->answersJson, QString("[-1,-1,-1]"));

    // Each valid answer fills the current question and moves on. 2 goes to q0 and 3 to q1, 7 is
    // out of range and skipped without moving, and 3 goes to q2.
    c->submitAnswer(2);
    c->submitAnswer(3);
    c->submitAnswer(7); // no such option: ignored
    c->submitAnswer(3);
    EXPECT_EQ(c->state().answers, (QList<int>{2, 3, 3}));
    c->submitAnswer(0); // the attempt has ended
    finishPause(*c);
    ASSERT_EQ(c->state().phase, QuizPhase::results);
    const QuizResult r = *c->state().result;
    EXPECT_EQ(r.totalScore, 35);
    EXPECT_EQ(r.rank, 3);
    EXPECT_EQ(r.totalQuestions, 3);
    EXPECT_EQ(r.timeTakenSeconds, 0); // answered at once: the clock had not ticked
    EXPECT_EQ(r.topEntries.size(), 1);
    EXPECT_EQ(r.revealedCorrect, (QJsonArray{1, 0, 2}));
    const auto row = thisWeeksRow();
    EXPECT_EQ(row->syncStatus, "synced");
    EXPECT_EQ(row->totalScore, 35);
    EXPECT_EQ(row->answersJson, QString("[2,3,3]"));
    // The play is recorded once, and a sync is asked for once after the online finish.
    EXPECT_EQ(recorder->plays, 1);
    EXPECT_EQ(recorder->syncs, 1);
    EXPECT_EQ(server.count("POST", "/quiz/attempt/12/answer"), 3);
    // No countdown or pause timer outlives the run.
    EXPECT_EQ(time->activeTimers(), 0);
}

TEST_F(CompetitionControllerTest, FailedLeaderboardStillShowsTheResult)
{
    server.on("GET", "/quiz/leaderboard", FakeReply::error(500, "INTERNAL_ERROR", "x"));
    auto c = make();
    start(*c);
    for (int i = 0; i < 3; ++i)
        c->submitAnswer(0);
    finishPause(*c);
    ASSERT_EQ(c->state().phase, QuizPhase::results);
    // A failed leaderboard call still leads to results, with an empty top list, and is logged.
    EXPECT_TRUE(c->state().result->topEntries.isEmpty());
    EXPECT_TRUE(LogCapture::contains("QuizController: getLeaderboard failed: "));
    // The leaderboard is asked for the week the attempt started in.
    EXPECT_EQ(server.requests("GET", "/quiz/leaderboard").first().query.queryItemValue("weekId"), weekNow());
}

TEST_F(CompetitionControllerTest, CountdownPublishesOncePerSecondAndEndsWithLessThanOneSecondLeft)
{
    // A 5 s attempt, so the countdown can be followed second by second.
    server.on("POST", "/quiz/start", FakeReply::json(200, competitionStartReply(3, "att-1", 5)));
    auto c = make();
    start(*c);
    c->submitAnswer(1);
    int publications = 0;
    // Connected after the start, so only the countdown's publications are counted.
    QObject::connect(c.get(), &NotifierBase::stateChanged, [&] { ++publications; });
    time->advance(1000ms);
    EXPECT_EQ(c->state().timeRemainingSeconds, 4);
    EXPECT_EQ(publications, 1); // two ticks, one new whole second
    time->advance(3000ms);
    EXPECT_EQ(c->state().timeRemainingSeconds, 1);
    // Publications at 4, 3, 2 and 1 seconds left: one per whole second, not one per tick.
    EXPECT_EQ(publications, 4);
    time->advance(100ms); // 0.9 s left
    // The tick that finds less than one second left ends the attempt, and 0 is shown.
    time->advance(500ms);
    waitFor([&] { return c->state().phase == QuizPhase::loadingResults; });
    EXPECT_EQ(c->state().timeRemainingSeconds, 0);
    EXPECT_EQ(c->state().answers, (QList<int>{1, -1, -1}));
    time->advance(CompetitionController::kResultsPause);
    waitFor([&] { return c->state().phase == QuizPhase::results; });
    EXPECT_EQ(answersSent().size(), 1); // unanswered questions are not sent
    EXPECT_EQ(thisWeeksRow()->answersJson, QString("[1,-1,-1]"));
    // Time taken uses the beginner length (600 s, per the table test), not the 5 s duration from
    // the server.
    EXPECT_EQ(thisWeeksRow()->timeTakenSeconds, 600); // the category's length, less the 0 s left
}

TEST_F(CompetitionControllerTest, TimeTakenIsTheCategoryLengthLessTheSecondsLeftAndNeverNegative)
{
    // Traced: beginner 600 − 120 = 480, and expert 1500 − 0 = 1500. With 900 s left, intermediate
    // gives 0, and beginner's 600 − 900 is clamped to 0.
    const std::tuple<AgeCategory, int, int> cases[] = {{AgeCategory::beginner, 120, 480},
                                                       {AgeCategory::expert, 0, 1500},
                                                       {AgeCategory::intermediate, 900, 0},
                                                       {AgeCategory::beginner, 900, 0}};
    for (const auto &[category, left, taken] : cases)
        EXPECT_EQ(CompetitionController::timeTakenSeconds(category, left), taken);
}

TEST_F(CompetitionControllerTest, WindowHoursTable)
{
    // The window is the seven hours ending at closeAt, on a 12-hour clock where noon and midnight
    // read 12. Minutes appear only when they are not zero.
    const std::pair<QTime, const char *> cases[] = {{QTime(21, 0), "2 PM to 9 PM"},
                                                    {QTime(20, 30), "1:30 PM to 8:30 PM"},
                                                    {QTime(7, 0), "12 AM to 7 AM"},
                                                    {QTime(19, 5), "12:05 PM to 7:05 PM"}};
    for (const auto &[close, text] : cases) {
        QuizState s;
        s.closeAt = QDateTime(QDate(2026, 3, 7), close);
        EXPECT_EQ(s.formattedWindowHours(), QString::fromLatin1(text));
    }
    // With no closeAt, the text is empty.
    EXPECT_EQ(QuizState{}.formattedWindowHours(), QString());
}

TEST_F(CompetitionControllerTest, AnAttemptEndsOnceWhenTheTimeOutMeetsTheLastTap)
{
    server.on("POST", "/quiz/start", FakeReply::json(200, competitionStartReply(1, "att-1", 2)));
    auto c = make();
    start(*c);
    time->advance(1500ms); // 0.5 s left: the countdown ends the attempt
    c->submitAnswer(0);    // the tap that arrives too late
    c->submitAnswer(1);
    finishPause(*c);
    EXPECT_EQ(c->state().phase, QuizPhase::results);
    // The end triggered by the timeout is the only one: a single finish and a single play, and
    // neither late tap is sent.
    EXPECT_EQ(server.count("POST", "/quiz/attempt/att-1/finish"), 1);
    EXPECT_EQ(recorder->plays, 1);
    EXPECT_EQ(answersSent().size(), 0);
}

TEST_F(CompetitionControllerTest, TheWeekIdOfTheStartHoldsForEveryWriteOfTheAttempt)
{
    // Sunday 23:59:30: the attempt crosses into a new week before it ends.
    time->setWallClock(QDateTime(QDate(2026, 3, 8), QTime(23, 59, 30)));
    const QString startWeek = weekNow();
    auto c = make();
    start(*c);
    time->advance(60s);
    ASSERT_NE(weekNow(), startWeek);
    // Offline, so the end leaves a pending row whose week can be read back.
    network->online = false;
    for (int i = 0; i < 3; ++i)
        c->submitAnswer(1);
    finishPause(*c);
    EXPECT_EQ(c->state().phase, QuizPhase::offlinePending);
    EXPECT_EQ(rowCount(), 1);
    const auto weekOfRow = onDb([](DbSession &s) {
        return std::get<QString>(s.select(QStringLiteral("SELECT week_id FROM quiz_attempts")).front().begin().value());
    });
    EXPECT_EQ(weekOfRow, startWeek);
    // The attempt-id preference is also keyed by the start week.
    EXPECT_TRUE(prefs->getString("quiz_backend_attempt_id_" + startWeek).has_value());
}

TEST_F(CompetitionControllerTest, LostLiveAnswersAreSentAgainBeforeTheFinish)
{
    struct Case {
        const char *name;
        QList<FakeReply> replies; // per answer request, in order
        QuizPhase end;
        int finishes;
    };
    const FakeReply ok = FakeReply::json(200, QJsonObject{});
    const FakeReply down = FakeReply::error(503, "SERVICE_UNAVAILABLE", "x");
    // Case 1: the first live send of q0 gets 503, then q1 and q2 succeed, and the resend of q0
    // before the finish succeeds, giving 4 sends. Case 2: the resend fails too, so there is no
    // finish and the attempt is offline pending. Case 3: a 400 refusal is not resent, giving 3
    // sends.
    const QList<Case> cases = {
        {"5xx then delivered", {down, ok, ok, ok}, QuizPhase::results, 1},
        {"still failing goes offline", {down, ok, ok, down}, QuizPhase::offlinePending, 0},
        {"a refusal is not retried", {FakeReply::error(400, "BAD", "x"), ok, ok}, QuizPhase::results, 1},
    };
    for (const Case &c : cases) {
        onDb([](DbSession &s) { s.execute(QStringLiteral("DELETE FROM quiz_attempts"), {}, {QStringLiteral("quiz_attempts")}); });
        server.clearRequests();
        server.on("POST", "/quiz/attempt/att-1/answer", c.replies);
        // The backend's attempt ids never repeat, and a repository answers a second finish of one from memory:
        // each case with a repository of its own.
        repository = std::make_shared<QuizRepositoryImpl>(remote);
        auto controller = make();
        start(*controller);
        for (int i = 0; i < 3; ++i)
            controller->submitAnswer(i);
        finishPause(*controller);
        EXPECT_EQ(controller->state().phase, c.end) << c.name;
        EXPECT_EQ(server.count("POST", "/quiz/attempt/att-1/finish"), c.finishes) << c.name;
        const QList<RecordedRequest> sent = server.requests("POST", "/quiz/attempt/att-1/answer");
        EXPECT_EQ(sent.size(), c.replies.size()) << c.name;
        if (sent.size() > 3) { // the resend comes after the live sends
            EXPECT_EQ(sent.last().json().toObject().value("questionIndex").toInt(), 0) << c.name;
        }
        // Only a finish the server accepted marks the row synced.
        EXPECT_EQ(thisWeeksRow()->syncStatus, c.end == QuizPhase::results ? "synced" : "completed_pending_sync") << c.name;
    }
}

TEST_F(CompetitionControllerTest, AFailedPlayRecordIsLoggedAndTheEndGoesOn)
{
    // The recorder fails the play record. The end must log this and still reach the results.
    recorder->failPlay = true;
    auto c = make();
    start(*c);
    for (int i = 0; i < 3; ++i)
        c->submitAnswer(0);
    finishPause(*c);
    EXPECT_EQ(c->state().phase, QuizPhase::results);
    EXPECT_TRUE(LogCapture::contains("QuizController: recording the play failed: "));
}

TEST_F(CompetitionControllerTest, OfflineEndLeavesThePendingRowWithoutASync)
{
    auto c = make();
    start(*c);
    network->online = false;
    time->advance(120s);
    for (int i = 0; i < 3; ++i)
        c->submitAnswer(1);
    finishPause(*c);
    EXPECT_EQ(c->state().phase, QuizPhase::offlinePending);
    const auto row = thisWeeksRow();
    EXPECT_EQ(row->syncStatus, "completed_pending_sync");
    // 120 s of clock run before the end: 600 − 480 left = 120 taken.
    EXPECT_EQ(row->timeTakenSeconds, 120);
    EXPECT_TRUE(row->submittedAt.has_value());
    EXPECT_EQ(recorder->plays, 1);
    EXPECT_EQ(recorder->syncs, 0);
    // Offline, the finish is never sent; the row is left for a later sync.
    EXPECT_EQ(server.count("POST", "/quiz/attempt/att-1/finish"), 0);
}

TEST_F(CompetitionControllerTest, DisposalInThePauseOrTheFinishLeavesTheRowPending)
{
    // Reply delays such as after(5s) now run on the fake clock, so the held finish reply waits for
    // the advances below.
    server.setTimers(time.get());
    int finishReplies = 0;
    QObject::connect(&server, &FakeHttpServer::replied, [&](const RecordedRequest &r, int) {
        if (r.path.endsWith("/finish"))
            ++finishReplies;
    });
    // Two runs: the controller is dropped during the results pause, or while its finish reply is
    // held back 5 s.
    for (const bool inFinish : {false, true}) {
        onDb([](DbSession &s) { s.execute(QStringLiteral("DELETE FROM quiz_attempts"), {}, {QStringLiteral("quiz_attempts")}); });
        server.clearRequests();
        finishReplies = 0;
        server.on("POST", "/quiz/attempt/att-1/finish", competitionFinished().after(5s));
        auto c = make();
        start(*c);
        for (int i = 0; i < 3; ++i)
            c->submitAnswer(0);
        waitFor([&] { return c->state().phase == QuizPhase::loadingResults; });
        // The answers' replies first: on a busy machine an answer still being written when the clock jumps below
        // would time out on the test's clock and wait for a retry that clock never reaches.
        waitFor([] { return everyRequestSettled(); });
        if (inFinish) {
            time->advance(CompetitionController::kResultsPause);
            // The finish request must have reached the server before the screen goes.
            waitFor([&] { return server.count("POST", "/quiz/attempt/att-1/finish") == 1; });
        }
        c.reset(); // the screen has gone
        // Carries the clock past both the pause and the held reply, so a timer left by a disposed
        // controller would still be counted below.
        time->advance(CompetitionController::kResultsPause + 5s);
        if (inFinish)
            waitFor([&] { return finishReplies == 1; });
        // The answers' and the finish's replies travel over a real socket: they are handled when they arrive.
        waitFor([] { return everyRequestSettled(); });
        FakeTime::flush();
        // A disposed controller never marks the row synced and never asks for a sync, even when
        // the server scored the finish.
        EXPECT_EQ(thisWeeksRow()->syncStatus, "completed_pending_sync") << inFinish;
        EXPECT_EQ(server.count("POST", "/quiz/attempt/att-1/finish"), inFinish ? 1 : 0);
        EXPECT_EQ(recorder->syncs, 0);
        EXPECT_EQ(time->activeTimers(), 0);
    }
}

TEST_F(CompetitionControllerTest, AReplayInTheResultsPauseAndTheQuizsOwnFinishShowTheScoredResult)
{
    // The backend scores an attempt once; a second finish is refused as already finished.
    server.on("POST", "/quiz/attempt/att-1/finish",
              QList<FakeReply>{competitionFinished(), FakeReply::error(409, "QUIZ_ATTEMPT_FINISHED", "This attempt is already finished")});
    auto c = make();
    start(*c);
    for (int i = 0; i < 3; ++i)
        c->submitAnswer(1);
    waitFor([&] { return c->state().phase == QuizPhase::loadingResults; });
    // At the pause the row is already pending, so a sync could replay it through this repository.
    ASSERT_EQ(thisWeeksRow()->syncStatus, "completed_pending_sync");
    // A sync in the pause replays the pending row through the same repository: its finish arrives first.
    EXPECT_EQ(runTask(repository->finishQuiz(QStringLiteral("att-1"), 0)).totalScore, 35);
    time->advance(CompetitionController::kResultsPause);
    waitFor([&] { return c->state().phase != QuizPhase::loadingResults; });
    EXPECT_EQ(c->state().phase, QuizPhase::results);
    ASSERT_TRUE(c->state().result);
    EXPECT_EQ(c->state().result->totalScore, 35);
    // The server saw one finish: the replay's. The controller's own finish was answered by the
    // repository from memory, so the 409 reply is never used.
    EXPECT_EQ(server.count("POST", "/quiz/attempt/att-1/finish"), 1);
    EXPECT_EQ(thisWeeksRow()->syncStatus, "synced");
}
