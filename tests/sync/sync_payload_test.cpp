/*
 * Tests reading of the cloud snapshot JSON, the bulk upload body, the tracking of which local
 * progress rows still need uploading, and the sync session gate. The snapshot test passes a table
 * of JSON texts to CloudSnapshotPayload::fromJson with a fixed read time. Each case either checks
 * the defaults that were filled in or expects a FormatException. The pending-rows tests run on
 * SyncFixture's real database. markAllClean sets every row's modified and synced stamps equal,
 * writes then move last_modified_local, and PendingSync::collect, PendingSync::stamp and
 * PendingSyncCounter are checked against each other. The gate test takes SyncSessionGate through a
 * personal session, a pupil sign-in and epoch bumps.
 */
#include "app/core/exceptions/app_exception.h"
#include "app/core/sync/bulk_sync_payload.h"
#include "app/core/sync/cloud_snapshot_payload.h"
#include "app/core/sync/pending_sync.h"
#include "app/core/sync/pending_sync_counter.h"
#include "tests/sync/sync_fixture.h"
#include "app/core/services/streak_service.h"
#include "app/features/games/zuno/data/zuno_progress_local_source.h"
#include "app/core/db/tables/daily_streak_data.h"
#include "app/core/db/tables/match_history_data.h"
#include "app/core/db/tables/ninja_progress_data.h"
#include "app/core/db/tables/quiz_attempt.h"
#include "app/core/db/tables/zuno_level_progress_data.h"

#include <QJsonDocument>

#include <functional>

namespace {

// Qt gives an empty object for text that is not a JSON object, so a mistyped case turns into an
// empty snapshot here rather than a parse error.
QJsonObject parseObject(const char *json) { return QJsonDocument::fromJson(json).object(); }

// No time spec is given, so this is local time. The cases show it becomes the value of every
// timestamp the JSON leaves out, such as updatedAt, playedAt and startedAt.
const QDateTime kReadAt(QDate(2026, 3, 2), QTime(9, 0));

} // namespace

TEST(SnapshotReaderTest, ReadsEachPartWithItsDefaultsAndRefusesWrongTypes)
{
    struct Case {
        const char *json;
        std::function<void(const CloudSnapshotPayload &)> check; // none: the reading must fail
    };
    const std::vector<Case> cases = {
        {R"({"mathsProgress": null})",
         [](const CloudSnapshotPayload &p) {
             // A part sent as null reads as absent, and so does every part the object does not
             // mention.
             EXPECT_FALSE(p.mathsProgress);
             EXPECT_FALSE(p.matchHistory);
             EXPECT_FALSE(p.quizAttempts);
         }},
        {R"({"zunoProgress": {}, "ninjaProgress": {"totalXp": 40}})",
         [](const CloudSnapshotPayload &p) {
             // An empty object still yields a value. Its highestUnlockedSection defaults to 1, not
             // 0.
             EXPECT_EQ(p.zunoProgress->highestUnlockedSection, 1);
             EXPECT_EQ(p.ninjaProgress->totalXp, 40);
             EXPECT_EQ(p.ninjaProgress->highestStreak, 0);
             // A missing updatedAt takes the read time rather than epoch zero.
             EXPECT_EQ(p.ninjaProgress->updatedAt, kReadAt);
             // A row read from the cloud has id -1 and no local sync stamp.
             EXPECT_EQ(p.ninjaProgress->id, -1);
             EXPECT_FALSE(p.ninjaProgress->lastSyncedLocal);
         }},
        {R"({"matchHistory": [{"id": "m1"}, {"id": "m2", "playedAt": "2024-05-01T10:00:00Z", "playerScore": 3}]})",
         [](const CloudSnapshotPayload &p) {
             // ASSERT, so that the at(0) and at(1) calls below are never reached on a shorter
             // list.
             ASSERT_EQ(p.matchHistory->size(), 2u);
             const MatchHistoryData &first = p.matchHistory->at(0);
             // Missing fields are filled in: the opponent name becomes "Opponent", the result
             // "tie", and the score stays empty.
             EXPECT_EQ(first.opponentName, "Opponent");
             EXPECT_EQ(first.result, "tie");
             EXPECT_EQ(first.playedAt, kReadAt);
             // Rows that come from the snapshot count as already uploaded.
             EXPECT_EQ(first.syncStatus, "synced");
             EXPECT_FALSE(first.playerScore);
             // The Z suffix is read as UTC, so 10:00Z on 1 May 2024 must be the same instant as
             // this UTC value.
             EXPECT_EQ(p.matchHistory->at(1).playedAt.toMSecsSinceEpoch(),
                       QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC).toMSecsSinceEpoch());
             EXPECT_EQ(p.matchHistory->at(1).playerScore, 3);
         }},
        {R"({"quizAttempts": [{"weekId": "2026-W09"}], "zunoLevelProgress": [{"levelId": 4}]})",
         [](const CloudSnapshotPayload &p) {
             const QuizAttempt &q = p.quizAttempts->at(0);
             // A missing answer list becomes the JSON text "[]", and the status becomes "synced"
             // as for matches.
             EXPECT_EQ(q.answersJson, "[]");
             EXPECT_EQ(q.totalScore, 0);
             EXPECT_EQ(q.startedAt, kReadAt);
             EXPECT_EQ(q.syncStatus, "synced");
             EXPECT_EQ(p.zunoLevelProgress->at(0).levelId, 4);
             EXPECT_EQ(p.zunoLevelProgress->at(0).starsEarned, 0);
         }},
        {R"({"dailyStreak": {"currentStreak": 2, "playedDates": ["2024-05-01", "2024-05-02"]}})",
         [](const CloudSnapshotPayload &p) {
             // The played dates array is stored back as compact JSON text, with no spaces after
             // the commas.
             EXPECT_EQ(p.dailyStreak->playedDates, R"(["2024-05-01","2024-05-02"])");
             EXPECT_FALSE(p.dailyStreak->lastPlayedDate);
             EXPECT_EQ(p.dailyStreak->longestStreak, 0);
         }},
        {R"({"matchHistory": [{"id": "m1", "playedAt": 1714557600000}]})", nullptr},
        {R"({"matchHistory": [{"id": "m1", "playedAt": "yesterday"}]})", nullptr},
        {R"({"mathsProgress": {"totalXp": "5"}})", nullptr},
        {R"({"mathsProgress": {"totalXp": 2.5}})", nullptr},
        {R"({"matchHistory": [1]})", nullptr},
        {R"({"zunoProgress": []})", nullptr},
        {R"({"dailyStreak": {"playedDates": [1]}})", nullptr},
    };
    // The cases with no check expect a FormatException for each of these inputs: a playedAt given
    // as epoch milliseconds, an unparsable date, a number given as a string or with a fraction, a
    // list item that is not an object, an array where an object is due, and a played date that is
    // not a string.
    for (const Case &c : cases) {
        // Labels any failure with the JSON of its case.
        SCOPED_TRACE(c.json);
        if (!c.check) {
            EXPECT_THROW(CloudSnapshotPayload::fromJson(parseObject(c.json), kReadAt), FormatException);
            continue;
        }
        c.check(CloudSnapshotPayload::fromJson(parseObject(c.json), kReadAt));
    }
}

TEST(BulkPayloadTest, BodyCarriesOnlyWhatIsPresent)
{
    // An empty payload gives an empty object: absent parts are left out, not sent as null.
    EXPECT_EQ(BulkSyncPayload{}.toJson(), QJsonObject{});

    BulkSyncPayload payload;
    // gamesPlayed is not set here, yet it still goes out as 0, because every field of a present
    // part is written.
    payload.ninjaProgress = NinjaProgressData{.totalXp = 50, .highestStreak = 4};
    payload.dailyStreak = DailyStreakData{.currentStreak = 2, .longestStreak = 5, .playedDates = R"(["2024-05-01"])"};
    MatchHistoryData match;
    match.id = "m1";
    match.gameType = "speed_race";
    match.opponentName = "Ana";
    match.result = "win";
    match.xpEarned = 30;
    match.playedAt = QDateTime::fromMSecsSinceEpoch(1714557600000);
    payload.newMatchHistory = {match};
    payload.zunoLevelProgress = {ZunoLevelProgressData{.levelId = 3, .starsEarned = 2}};

    // Inside a present part, empty optional fields appear as null rather than being dropped.
    // playedDates goes out as a real array parsed from its stored text. playedAt goes out as epoch
    // milliseconds, the form the snapshot reader refuses.
    const QJsonObject expected = parseObject(R"({
        "ninjaProgress": {"totalXp": 50, "highestStreak": 4, "gamesPlayed": 0},
        "zunoLevelProgress": [{"levelId": 3, "starsEarned": 2}],
        "dailyStreak": {"currentStreak": 2, "longestStreak": 5, "lastPlayedDate": null, "playedDates": ["2024-05-01"]},
        "newMatchHistory": [{"id": "m1", "gameType": "speed_race", "opponentName": "Ana", "opponentAvatar": null,
                             "result": "win", "playerScore": null, "opponentScore": null, "xpEarned": 30,
                             "playedAt": 1714557600000}]})");
    EXPECT_EQ(payload.toJson(), expected);

    // The stored text must parse as JSON; if it does not, the whole body fails with a
    // FormatException.
    payload.dailyStreak->playedDates = "not json";
    EXPECT_THROW(payload.toJson(), FormatException);
}

class PendingRowsTest : public SyncFixture {};

TEST_F(PendingRowsTest, StampClearsARowPushedAsItIsAndLeavesOneChangedAfterTheReadPending)
{
    // Both changed in the very second of the stamp time; the ninja row changes again after the push read it.
    markAllClean();
    const qint64 t = nowSeconds();
    // The maths and ninja rows are both changed in second t, after markAllClean left them synced
    // 100 s earlier.
    touchMaths(t);
    exec("UPDATE ninja_progress SET total_xp = 7, last_modified_local = ?", {t}, {"ninja_progress"});
    PendingSync pending = onDb([this](DbSession &s) { return PendingSync::collect(s, *db); });
    ASSERT_TRUE(pending.maths);
    ASSERT_TRUE(pending.ninja);
    // Second write in the same second t: the modified stamp does not move, only the row's content
    // does.
    exec("UPDATE ninja_progress SET total_xp = 9, last_modified_local = ?", {t}, {"ninja_progress"});
    // The stamp time is 400 ms past now and passed as a QDateTime, so stamp receives a sub-second
    // instant.
    const QDateTime stampTime = time->now().addMSecs(400);
    onDb([this, pending, stampTime](DbSession &s) { PendingSync::stamp(s, *db, pending, stampTime); });

    // Maths was unchanged since collect read it, so it is stamped synced at t, equal to its
    // modified stamp, which reads as clean.
    EXPECT_EQ(scalar("SELECT last_synced_local FROM maths_progress"), t);
    EXPECT_EQ(scalar("SELECT last_modified_local FROM maths_progress"), t);
    // Ninja no longer matches what collect read, so it gets t - 1. That keeps modified (t) after
    // synced, so the row stays pending.
    EXPECT_EQ(scalar("SELECT last_synced_local FROM ninja_progress"), t - 1);
    const PendingSync after = onDb([this](DbSession &s) { return PendingSync::collect(s, *db); });
    EXPECT_FALSE(after.maths) << "what the back end took counts as unsent";
    EXPECT_TRUE(after.ninja) << "a change the push never read must upload next time";
    // The counter agrees with collect: only the ninja row is pending.
    EXPECT_EQ(runTask(PendingSyncCounter(*db).count()), 1);

    // Equal stamps are clean; one second later it is pending again.
    touchMaths(t + 1);
    // Modified t + 1 against synced t makes the maths row pending again.
    EXPECT_TRUE(onDb([this](DbSession &s) { return PendingSync::collect(s, *db); }).maths);
}

TEST_F(PendingRowsTest, EveryWriterInThePushsSecondLeavesItsRowUnsentAndANonImprovingOneDoesNot)
{
    using namespace std::chrono_literals;
    markAllClean();
    // A three-star-capable level row and section 2 give the non-improving cases something to
    // compare against.
    exec("INSERT INTO zuno_level_progress (level_id, stars_earned) VALUES (3, 2)", {}, {"zuno_level_progress"});
    exec("UPDATE zuno_progress SET highest_unlocked_section = 2", {}, {"zuno_progress"});
    ZunoProgressLocalSource zuno(db);
    StreakService streak(db, time);
    struct Case {
        const char *name;
        std::function<void()> write;
        const char *table; // the row that must read unsent; none: nothing changed
    };
    // The order matters. "level improved" raises level 3 to 3 stars before "level not improved"
    // offers 1. "section unlocked" reaches 5 before "section already unlocked" offers 1.
    const std::vector<Case> cases = {
        {"maths XP", [&] { runTask(db->mathsDao().addTotalXp(10, time->now())); }, "maths_progress"},
        {"maths solo run", [&] { runTask(db->mathsDao().recordSoloRun(5, 3, time->now())); }, "maths_progress"},
        {"ninja run", [&] { runTask(db->ninjaDao().recordRun(20, 4, time->now())); }, "ninja_progress"},
        {"level improved", [&] { runTask(zuno.saveBestStars(3, 3, time->now())); }, "zuno_level_progress"},
        {"section unlocked", [&] { runTask(zuno.unlockSection(5, time->now())); }, "zuno_progress"},
        {"first play of the day", [&] { runTask(streak.recordPlaySession()); }, "daily_streak"},
        {"level not improved", [&] { runTask(zuno.saveBestStars(3, 1, time->now())); }, nullptr},
        {"section already unlocked", [&] { runTask(zuno.unlockSection(1, time->now())); }, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Everything pushed and stamped in this very second, as a push leaves it.
        time->advance(10s);
        // The synced stamps are cleared so that collect picks up every row holding data. Stamping
        // those rows at pushedAt then leaves the store exactly as a push in this second would.
        for (const QString table : {"maths_progress", "ninja_progress", "zuno_progress", "zuno_level_progress", "daily_streak"})
            exec(QStringLiteral("UPDATE %1 SET last_synced_local = NULL").arg(table), {}, {table});
        const PendingSync pushed = onDb([this](DbSession &s) { return PendingSync::collect(s, *db); });
        const QDateTime pushedAt = time->now();
        onDb([this, pushed, pushedAt](DbSession &s) { PendingSync::stamp(s, *db, pushed, pushedAt); });
        // Nothing is pending before the write, so any count afterwards comes from the write alone.
        ASSERT_EQ(runTask(PendingSyncCounter(*db).count()), 0);

        c.write();
        // An improving write leaves exactly one row pending even within the stamp's own second; a
        // non-improving write leaves none.
        EXPECT_EQ(runTask(PendingSyncCounter(*db).count()), c.table ? 1 : 0);
        const PendingSync next = onDb([this](DbSession &s) { return PendingSync::collect(s, *db); });
        const QString table = c.table ? QString::fromLatin1(c.table) : QString();
        // Each part of the next push is set only for its case's table. For the cases with no
        // table, every part must be empty.
        EXPECT_EQ(next.maths.has_value(), table == "maths_progress");
        EXPECT_EQ(next.ninja.has_value(), table == "ninja_progress");
        EXPECT_EQ(next.zuno.has_value(), table == "zuno_progress");
        EXPECT_EQ(!next.zunoLevels.empty(), table == "zuno_level_progress");
        EXPECT_EQ(next.streak.has_value(), table == "daily_streak");
    }
}

TEST_F(PendingRowsTest, CounterCountsWhatTheNextPushCarries)
{
    markAllClean();
    const qint64 now = nowSeconds();
    // Earned an hour before the session's sign-in (the clock was set back) and never uploaded: unsent all the same.
    exec("UPDATE maths_progress SET total_xp = 40, last_synced_local = NULL, last_modified_local = ?", {now - 3600},
         {"maths_progress"});
    // A fresh row never uploaded holds nothing to send.
    exec("UPDATE ninja_progress SET last_synced_local = NULL, last_modified_local = ?", {now}, {"ninja_progress"});
    // The level row was modified 5 s after it was synced, so it is pending.
    exec("INSERT INTO zuno_level_progress (level_id, stars_earned, last_modified_local, last_synced_local) VALUES (1, 2, ?, ?)",
         {now + 5, now}, {"zuno_level_progress"});
    for (const QString week : {"2026-W01", "2026-W02"})
        exec("INSERT INTO quiz_attempts (week_id, age_category, sync_status, total_questions) VALUES (?, 'beginner', "
             "'completed_pending_sync', 3)",
             {week}, {"quiz_attempts"});
    // A match still marked local_only counts as unsent.
    exec("INSERT INTO match_history (id, game_type, opponent_name, result, xp_earned, played_at, sync_status) VALUES "
         "('m1', 'speed_race', 'Ana', 'win', 3, ?, 'local_only')",
         {now}, {"match_history"});
    PendingSyncCounter counter(*db);
    // 5 = maths + one zuno level + two quizzes + one match. The fresh ninja row is not counted.
    EXPECT_EQ(runTask(counter.count()), 5);
    const PendingSync pending = onDb([this](DbSession &s) { return PendingSync::collect(s, *db); });
    // reasons() shows each row part as a flag and each list as whether it has any entries, while
    // size() counts entries.
    EXPECT_EQ(pending.reasons(), "mathsToSync=true, ninjaToSync=false, zunoToSync=false, zunoLevelsToSync=true, "
                                 "streakToSync=false, pendingQuizzes=true, pendingMatches=true");
    EXPECT_EQ(pending.size(), 5);

    // The store as a wipe leaves it (fresh rows, never uploaded) holds nothing either.
    runTask(db->clearAllData());
    // clearAllData leaves fresh rows that were never uploaded, which the counter treats as holding
    // nothing.
    EXPECT_EQ(runTask(counter.count()), 0);
}

class SyncGateTest : public SyncFixture {};

TEST_F(SyncGateTest, TicketsFollowTheEpochAndThePupilToken)
{
    // Personal session: never gated, no bearer, current until the epoch moves.
    EXPECT_FALSE(gate->isGated());
    // A personal ticket has no bearer and epoch 0, the epoch before any bump.
    const SyncTicket personal = runTask(gate->start());
    EXPECT_EQ(personal, (SyncTicket{std::nullopt, 0}));
    EXPECT_TRUE(runTask(gate->isCurrent(personal)));
    EXPECT_TRUE(identity->calls.isEmpty()) << "a staleness check never asks the identity service";
    // Any epoch bump makes older tickets stale.
    epoch->bump();
    EXPECT_FALSE(runTask(gate->isCurrent(personal)));

    // Pupil session: gated until its snapshot merged in this epoch.
    signInPupil();
    // bump returns the new epoch. The pupil session stays gated until a snapshot is marked merged
    // for exactly that epoch.
    const qint64 e = epoch->bump();
    EXPECT_TRUE(gate->isGated());
    gate->setMergedEpoch(e);
    EXPECT_FALSE(gate->isGated());
    const SyncTicket pupil = runTask(gate->start());
    EXPECT_EQ(pupil.bearer, kSyncPupilToken);
    EXPECT_TRUE(runTask(gate->isCurrent(pupil)));

    // The pupil token replaced in the same epoch: the ticket is no longer current.
    signInPupil(QStringLiteral("another-pupil-token"));
    // Within one epoch, the ticket also records the bearer, so a replaced pupil token makes it
    // stale.
    EXPECT_FALSE(runTask(gate->isCurrent(pupil)));
    // A later session re-gates.
    epoch->bump();
    EXPECT_TRUE(gate->isGated());
}
