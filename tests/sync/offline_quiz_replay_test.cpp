/*
 * Drives the sync manager's replay of a quiz attempt that was finished offline, against a fake
 * server. The setup is a stored completed_pending_sync row plus an attempt id in prefs under kKey.
 * The replay should send one answer POST per chosen answer and then a finish POST. The table cases
 * vary the finish or answer reply and check which requests went out, the row's final sync_status
 * and whether the stored id is cleared. Each case first deletes the previous row and clears
 * recorded requests, so status() and the request lists see only that case.
 */
#include "tests/sync/sync_fixture.h"

namespace {

const QString kWeek = QStringLiteral("2026-W10");
// Prefs key holding this week's backend attempt id; it is set before a replay and expected to be
// gone once the attempt reaches synced.
const QString kKey = QStringLiteral("quiz_backend_attempt_id_2026-W10");

// A successful finish reply, used wherever a test only needs the finish to succeed.
FakeReply finished() {
    return FakeReply::json(200, QJsonObject{{"totalScore", 9}, {"rank", 1}, {"correctAnswers", 1}, {"baseScore", 9}, {"speedBonus", 0}});
}

class OfflineQuizReplayTest : public SyncFixture {
protected:
    // Every test starts from an empty server sync and all local rows marked clean, so the quiz row
    // is the only pending work.
    void SetUp() override
    {
        serveEmptySync();
        markAllClean();
    }
    // Inserts one pending attempt of 3 questions; a missing timeTaken stores SQL NULL in
    // time_taken_seconds.
    void storeAttempt(const QString &answers, std::optional<qint64> timeTaken)
    {
        exec("INSERT INTO quiz_attempts (week_id, age_category, answers_json, sync_status, total_questions, time_taken_seconds) "
             "VALUES (?, 'beginner', ?, 'completed_pending_sync', 3, ?)",
             {kWeek, answers, timeTaken ? SqlValue(*timeTaken) : SqlValue()}, {"quiz_attempts"});
    }
    // Reads sync_status of the first row; each test keeps a single quiz row, so that is the
    // attempt under test.
    QString status() { return onDb([](DbSession &s) { return std::get<QString>(s.select("SELECT sync_status FROM quiz_attempts").front().begin().value()); }); }
    // Collects the JSON bodies of every answer POST for the given id, in the order the server
    // recorded them.
    QList<QJsonObject> answersSent(const QString &id = "att-1")
    {
        QList<QJsonObject> bodies;
        for (const RecordedRequest &r : server.requests("POST", "/quiz/attempt/" + id + "/answer"))
            bodies << r.json().toObject();
        return bodies;
    }
};

} // namespace

TEST_F(OfflineQuizReplayTest, FinishOutcomeTable)
{
    struct Case {
        const char *name;
        FakeReply finish;
        bool synced;
    };
    // Only a 200 finish, or a 409 carrying its error code, counts as synced; a 500 whose message
    // merely mentions 409 must leave the attempt pending.
    const std::vector<Case> cases = {
        {"scored", finished(), true},
        {"already closed", FakeReply::error(409, "QUIZ_ALREADY_ATTEMPTED", "already attempted"), true},
        {"a 500 whose text holds 409", FakeReply::error(500, "INTERNAL", "upstream said 409 already attempted"), false},
        {"network error", FakeReply::closeConnection(), false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case its own attempt: the backend's ids never repeat, and the repository answers a second finish
        // of one attempt from memory.
        const QString id = QStringLiteral("att-%1").arg(++n);
        exec("DELETE FROM quiz_attempts", {}, {"quiz_attempts"});
        // With answers [2, -1, 0], the -1 at index 1 is skipped, so only questions 0 and 2 are
        // posted, as checked below.
        storeAttempt("[2, -1, 0]", std::nullopt);
        prefs->setString(kKey, id);
        server.clearRequests();
        server.on("POST", "/quiz/attempt/" + id + "/answer", FakeReply::json(200, QJsonObject{}));
        server.on("POST", "/quiz/attempt/" + id + "/finish", c.finish);
        time->advance(std::chrono::seconds(10));
        runTask(manager->triggerSync());

        EXPECT_EQ(answersSent(id), (QList<QJsonObject>{QJsonObject{{"questionIndex", 0}, {"answerIndex", 2}},
                                                     QJsonObject{{"questionIndex", 2}, {"answerIndex", 0}}}));
        const auto finishes = server.requests("POST", "/quiz/attempt/" + id + "/finish");
        ASSERT_FALSE(finishes.isEmpty());
        // time_taken_seconds is NULL in this row, so the finish body carries 0.
        EXPECT_EQ(finishes.first().json().toObject(), (QJsonObject{{"timeTakenSeconds", 0}}));
        EXPECT_EQ(status(), c.synced ? "synced" : "completed_pending_sync");
        // The stored attempt id is removed only when the attempt is marked synced, so a failed
        // finish can be replayed with the same id.
        EXPECT_EQ(prefs->getString(kKey).has_value(), !c.synced);
        if (!c.synced) {
            EXPECT_TRUE(LogCapture::contains("Failed to manually sync offline quiz 2026-W10: "));
        }
    }
}

TEST_F(OfflineQuizReplayTest, AnAnswerThatDidNotArriveKeepsTheAttemptPendingWithoutAFinish)
{
    struct Case {
        const char *name;
        FakeReply answer;
        bool finishSent;
    };
    // A dropped connection or a 503 on an answer stops the replay before finish; a 400 counts as
    // delivered and the replay goes on to finish.
    const std::vector<Case> cases = {
        {"no reply at all", FakeReply::closeConnection(), false},
        {"server error", FakeReply::error(503, "UNAVAILABLE", "later"), false},
        {"refused with 400: counts as delivered", FakeReply::error(400, "BAD_ANSWER", "no"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM quiz_attempts", {}, {"quiz_attempts"});
        storeAttempt("[1, 1]", 42);
        prefs->setString(kKey, "att-1");
        server.clearRequests();
        server.on("POST", "/quiz/attempt/att-1/answer", c.answer);
        server.on("POST", "/quiz/attempt/att-1/finish", finished());
        time->advance(std::chrono::seconds(10));
        runTask(manager->triggerSync());

        const auto finishes = server.requests("POST", "/quiz/attempt/att-1/finish");
        EXPECT_EQ(finishes.size(), c.finishSent ? 1 : 0);
        if (c.finishSent) {
            // The stored time_taken_seconds of 42 goes into the finish body.
            EXPECT_EQ(finishes.first().json().toObject(), (QJsonObject{{"timeTakenSeconds", 42}}));
        }
        EXPECT_EQ(status(), c.finishSent ? "synced" : "completed_pending_sync");
    }
}

TEST_F(OfflineQuizReplayTest, AMissingAttemptIdOnlyWarnsAndAnIdIsOnePathSegment)
{
    // No attempt id is in prefs yet, so the sync can only warn, naming the week. The row stays
    // pending, no retry is counted and nothing is posted.
    storeAttempt("[0]", 5);
    runTask(manager->triggerSync());
    EXPECT_EQ(status(), "completed_pending_sync");
    EXPECT_TRUE(LogCapture::contains("2026-W10"));
    EXPECT_EQ(manager->retryCount(), 0);
    EXPECT_TRUE(server.requests("POST", "/quiz/attempt/att-1/finish").isEmpty());

    // An id holding slashes and dots must reach the server as one percent-encoded segment, not as
    // path navigation.
    prefs->setString(kKey, "a/../b");
    // Every request gets a success reply, so both the answer and the finish succeed whatever path
    // they arrive on.
    server.setFallback([](const RecordedRequest &) { return finished(); });
    time->advance(std::chrono::seconds(10));
    runTask(manager->triggerSync());
    QStringList paths;
    for (const RecordedRequest &r : server.requests())
        if (r.path.startsWith("/quiz/"))
            paths << r.rawPath;
    // rawPath keeps the percent-encoding, so this compares the exact wire path of both requests.
    const QString segment = QString::fromLatin1(QUrl::toPercentEncoding("a/../b"));
    EXPECT_EQ(paths, (QStringList{"/quiz/attempt/" + segment + "/answer", "/quiz/attempt/" + segment + "/finish"}));
    EXPECT_EQ(status(), "synced");
}
