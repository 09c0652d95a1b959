/*
 * Exercises how a cloud snapshot is merged into the local database, and how server values are
 * cleaned before they are stored. Merging keeps the larger of each local and server counter,
 * unites streak dates, and skips quiz attempts and matches that are still pending locally. Rows
 * are re-stamped as uploaded only when the server already holds everything they carry. The merge
 * runs as one transaction, so a parse failure or a changed session epoch leaves no partial write.
 * Separate tests cover SnapshotMerge::sanitize for ninja tuning values and snapshotUserCompanion's
 * mapping of a profile into a users row.
 */
#include "app/core/exceptions/app_exception.h"
#include "app/core/sync/pending_sync.h"
#include "app/core/sync/snapshot_merge.h"
#include "app/features/games/zuno/data/zuno_progress_local_source.h"
#include "tests/sync/sync_fixture.h"
#include "app/core/db/daos/ninja_config_dao.h"
#include "app/core/db/tables/users_companion.h"

#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace {

// Invalid JSON yields an empty object, because fromJson then returns a null document.
QJsonObject parse(const char *json) { return QJsonDocument::fromJson(json).object(); }

class SnapshotMergeTest : public SyncFixture {
protected:
    // The payload is stamped with the fake clock's current time.
    CloudSnapshotPayload snapshot(const char *json) { return CloudSnapshotPayload::fromJson(parse(json), time->now()); }
    MergeOutcome merge(const char *json) { return runTask(manager->mergeSnapshot(snapshot(json))); }
    QString text(const QString &sql)
    {
        return onDb([sql](DbSession &s) {
            const auto rows = s.select(sql);
            if (rows.empty())
                return QStringLiteral("<none>");
            const SqlValue v = rows.front().begin().value();
            return std::holds_alternative<QString>(v) ? std::get<QString>(v) : QStringLiteral("<not text>");
        });
    }
};

} // namespace

TEST_F(SnapshotMergeTest, NeverLowersACounterAndStampsAsUploadedWhatTheServerHolds)
{
    markAllClean();
    const qint64 changed = nowSeconds() - 10; // after the rows' last upload: pending
    exec("UPDATE maths_progress SET total_xp = 120, highest_streak = 1, games_played = 9", {}, {"maths_progress"});
    exec("UPDATE ninja_progress SET total_xp = 80, highest_streak = 7, last_modified_local = ?", {changed}, {"ninja_progress"});
    exec("UPDATE zuno_progress SET highest_unlocked_section = 1, last_modified_local = ?", {changed}, {"zuno_progress"});
    // Level 1 is clean, with modified and synced both at 5; level 3 has never been uploaded, so it
    // is pending.
    exec("INSERT INTO zuno_level_progress (level_id, stars_earned, last_modified_local, last_synced_local) VALUES "
         "(1, 3, 5, 5), (3, 1, ?, NULL)",
         {changed}, {"zuno_level_progress"});
    const qint64 cleanStamp = scalar("SELECT last_synced_local FROM maths_progress");

    // Each counter keeps the larger value. Maths: xp 120 over 100, streak 4 over 1, games 9 over
    // 2. Ninja: xp 100 over 80, but streak 7 over 2. The section becomes 2 over 1. Level stars:
    // level 1 stays 3, level 2 arrives as 2, level 3 rises from 1 to 2.
    EXPECT_EQ(merge(R"({"mathsProgress": {"totalXp": 100, "highestStreak": 4, "gamesPlayed": 2},
                        "ninjaProgress": {"totalXp": 100, "highestStreak": 2},
                        "zunoProgress": {"highestUnlockedSection": 2},
                        "zunoLevelProgress": [{"levelId": 1, "starsEarned": 1}, {"levelId": 2, "starsEarned": 2},
                                              {"levelId": 3, "starsEarned": 2}]})"),
              MergeOutcome::merged);
    EXPECT_EQ(scalar("SELECT total_xp FROM maths_progress"), 120);
    EXPECT_EQ(scalar("SELECT highest_streak FROM maths_progress"), 4);
    EXPECT_EQ(scalar("SELECT games_played FROM maths_progress"), 9);
    EXPECT_EQ(scalar("SELECT total_xp FROM ninja_progress"), 100);
    EXPECT_EQ(scalar("SELECT highest_streak FROM ninja_progress"), 7);
    EXPECT_EQ(scalar("SELECT highest_unlocked_section FROM zuno_progress"), 2);
    EXPECT_EQ(scalar("SELECT stars_earned FROM zuno_level_progress WHERE level_id = 1"), 3);
    EXPECT_EQ(scalar("SELECT stars_earned FROM zuno_level_progress WHERE level_id = 2"), 2);
    EXPECT_EQ(scalar("SELECT stars_earned FROM zuno_level_progress WHERE level_id = 3"), 2);
    // A clean row keeps its stamps, however the merge changed it.
    EXPECT_EQ(scalar("SELECT last_synced_local FROM maths_progress"), cleanStamp);
    EXPECT_EQ(scalar("SELECT last_modified_local FROM maths_progress"), cleanStamp);
    // What the server holds whole (a level only it knew, a pending section and level it reaches) reads as sent;
    // the ninja row's streak of 7 is more than the server's, so the row still goes with the next push.
    const PendingSync pending = onDb([this](DbSession &s) { return PendingSync::collect(s, *db); });
    EXPECT_EQ(pending.reasons(), "mathsToSync=false, ninjaToSync=true, zunoToSync=false, zunoLevelsToSync=false, "
                                 "streakToSync=false, pendingQuizzes=false, pendingMatches=false");
    EXPECT_EQ(scalar("SELECT last_modified_local FROM ninja_progress"), changed);

    // A write after the merge, even with the clock set back an hour, is unsent again.
    runTask(ZunoProgressLocalSource(db).saveBestStars(2, 3, time->now().addSecs(-3600)));
    EXPECT_EQ(onDb([this](DbSession &s) { return PendingSync::collect(s, *db); }).zunoLevels.size(), 1u);
}

TEST_F(SnapshotMergeTest, StreakDatesAreUnitedQuizzesAndMatchesRespectLocalRows)
{
    markAllClean();
    exec(R"(UPDATE daily_streak SET played_dates = '["2024-05-02"]', last_played_date = '2024-05-02', current_streak = 1)",
         {}, {"daily_streak"});
    exec("INSERT INTO quiz_attempts (week_id, age_category, sync_status, total_questions, total_score) VALUES "
         "('W-pending', 'beginner', 'completed_pending_sync', 3, NULL), ('W-open', 'beginner', 'in_progress', 3, NULL)",
         {}, {"quiz_attempts"});
    exec("INSERT INTO match_history (id, game_type, opponent_name, result, xp_earned, played_at, sync_status) VALUES "
         "('m1', 'speed_race', 'Local', 'win', 3, 0, 'pending_sync')",
         {}, {"match_history"});

    // Dates are united and sorted: local 05-02 plus server 05-02 and 05-01 gives 05-01, 05-02. The
    // current streak takes the server's 2 over the local 1, yet last_played_date stays 2024-05-02
    // rather than the server's 2024-05-03.
    EXPECT_EQ(merge(R"({"dailyStreak": {"currentStreak": 2, "longestStreak": 4, "lastPlayedDate": "2024-05-03",
                                        "playedDates": ["2024-05-02", "2024-05-01"]},
                        "quizAttempts": [{"weekId": "W-pending", "totalScore": 90, "totalQuestions": 3},
                                         {"weekId": "W-open", "totalScore": 70, "totalQuestions": 3}],
                        "matchHistory": [{"id": "m1", "opponentName": "Server"}, {"id": "m2", "opponentName": "Bo"}]})"),
              MergeOutcome::merged);
    EXPECT_EQ(text("SELECT played_dates FROM daily_streak"), R"(["2024-05-01","2024-05-02"])");
    EXPECT_EQ(text("SELECT last_played_date FROM daily_streak"), "2024-05-02");
    EXPECT_EQ(scalar("SELECT current_streak FROM daily_streak"), 2);
    EXPECT_EQ(scalar("SELECT longest_streak FROM daily_streak"), 4);
    // W-pending is completed_pending_sync locally, so the server's score of 90 is not applied.
    // W-open was only in_progress, so it takes the server's 70 and becomes synced.
    EXPECT_EQ(text("SELECT sync_status FROM quiz_attempts WHERE week_id = 'W-pending'"), "completed_pending_sync");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM quiz_attempts WHERE week_id = 'W-pending' AND total_score IS NULL"), 1);
    EXPECT_EQ(text("SELECT sync_status FROM quiz_attempts WHERE week_id = 'W-open'"), "synced");
    EXPECT_EQ(scalar("SELECT total_score FROM quiz_attempts WHERE week_id = 'W-open'"), 70);
    // m1 is pending locally and keeps its own opponent name; m2, unknown locally, is inserted as
    // synced.
    EXPECT_EQ(text("SELECT opponent_name FROM match_history WHERE id = 'm1'"), "Local");
    EXPECT_EQ(text("SELECT sync_status FROM match_history WHERE id = 'm1'"), "pending_sync");
    EXPECT_EQ(text("SELECT sync_status FROM match_history WHERE id = 'm2'"), "synced");
    EXPECT_TRUE(LogCapture::contains("Skipping snapshot merge for quiz W-pending because it is completed_pending_sync locally"));
}

TEST_F(SnapshotMergeTest, StreakInsertedIntoAnEmptyTableAndBadDatesFailTheWholeMerge)
{
    markAllClean();
    exec("DELETE FROM daily_streak", {}, {"daily_streak"});
    // With no local streak row, the server's row is inserted and counts as already uploaded.
    merge(R"({"dailyStreak": {"currentStreak": 3, "longestStreak": 3, "playedDates": ["2024-05-01"]}})");
    EXPECT_EQ(scalar("SELECT current_streak FROM daily_streak"), 3);
    EXPECT_FALSE(onDb([this](DbSession &s) { return PendingSync::collect(s, *db); }).streak) << "the server's own row";

    // A broken local text fails the merge, and nothing of it stays (one transaction).
    exec("UPDATE daily_streak SET played_dates = 'broken'", {}, {"daily_streak"});
    const qint64 xpBefore = scalar("SELECT total_xp FROM maths_progress");
    // The maths update in the same snapshot is rolled back together with the failed parse of the
    // local streak dates.
    EXPECT_THROW(merge(R"({"mathsProgress": {"totalXp": 999}, "dailyStreak": {"playedDates": []}})"), FormatException);
    EXPECT_EQ(scalar("SELECT total_xp FROM maths_progress"), xpBefore);
    EXPECT_TRUE(LogCapture::contains("Failed to merge snapshot: "));
}

TEST_F(SnapshotMergeTest, AMergeWhoseSessionMovedIsRolledBack)
{
    markAllClean();
    const qint64 before = scalar("SELECT total_xp FROM maths_progress");
    const qint64 noted = epoch->value();
    epoch->bump(); // the session ended while the snapshot was on its way
    // Passing the epoch noted before the bump makes the merge see a different session and roll
    // back, so total_xp stays as it was.
    const auto outcome = runTask(manager->mergeSnapshot(snapshot(R"({"mathsProgress": {"totalXp": 5000}})"), noted));
    EXPECT_EQ(outcome, MergeOutcome::sessionChanged);
    EXPECT_EQ(scalar("SELECT total_xp FROM maths_progress"), before);
}

TEST(NinjaConfigSanitizerTest, EachValueFallsBackToItsDefault)
{
    struct Case {
        QJsonValue value;
        double fallback;
        double minimum;
        double expected;
    };
    // Each case calls sanitize(value, fallback, minimum). A number, or text that parses to one,
    // above the minimum passes through. Anything below the minimum, non-numeric text, another JSON
    // type, null, undefined, NaN or an infinity yields the fallback. For example, 0.5 with minimum
    // 1 gives 800, while "7.5" gives 7.5.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {QJsonValue(0.5), 800, 1, 800},          // below the minimum
        {QJsonValue("7.5"), 9, 0.001, 7.5},      // a text that parses
        {QJsonValue(-1), 2, 0.001, 2},
        {QJsonValue(true), 4, 0.001, 4},         // another type
        {QJsonValue(), 3, 0.001, 3},             // null
        {QJsonValue(QJsonValue::Undefined), 3, 0.001, 3},
        {QJsonValue("fast"), 7, 0.001, 7},
        {QJsonValue("NaN"), 7, 0.001, 7},        // parses, but is no number to play with
        {QJsonValue("inf"), 400, 1, 400},
        {QJsonValue("-inf"), 400, 1, 400},
        {QJsonValue(nan), 6.5, 0.001, 6.5},
        {QJsonValue(12), 7, 0.001, 12},
    };
    for (const Case &c : cases) {
        // A bare JSON value cannot form a document on its own, so it is wrapped in an array to
        // print it in the trace.
        SCOPED_TRACE(QJsonDocument(QJsonArray{c.value}).toJson(QJsonDocument::Compact).toStdString());
        EXPECT_EQ(SnapshotMerge::sanitize(c.value, c.fallback, c.minimum), c.expected);
    }
}

TEST_F(SnapshotMergeTest, TuningRowIsWrittenWithEveryValue)
{
    // The keys mirror the sanitize table: 0.5 falls below its minimum, "7.5" parses, -1 and true
    // are rejected and "inf" is not finite. spawnRateHard is absent and must still get its default
    // of 3.
    runTask(manager->mergeNinjaConfig(parse(R"({"spawnRateScaleDivider": 0.5, "fallTimeEasy": "7.5", "minFallTime": -1,
                                               "fallTimeHard": true, "spawnRateEasy": "inf"})")));
    auto row = runTask(db->ninjaConfigDao().getConfig());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->spawnRateScaleDivider, 800);
    EXPECT_EQ(row->fallTimeEasy, 7.5);
    EXPECT_EQ(row->minFallTime, 2);
    EXPECT_EQ(row->fallTimeHard, 4);
    EXPECT_EQ(row->spawnRateHard, 3);
    EXPECT_EQ(row->spawnRateEasy, 7);
    // lastSyncedAt is the fake clock's time at the merge.
    EXPECT_EQ(row->lastSyncedAt->toSecsSinceEpoch(), nowSeconds());
    EXPECT_TRUE(LogCapture::contains("Ninja config merged successfully."));
}

TEST(SnapshotUserCompanionTest, FillsEveryColumnFromTheProfile)
{
    // An absent displayName becomes an empty string, while an absent ageCategory is set present
    // with a null value. A null institution falls back to the flat institutionId, with no name or
    // code.
    const UsersCompanion user = snapshotUserCompanion(
        "u1", parse(R"({"email": "a@b.c", "avatarKey": "avatar_3", "createdAt": "2024-05-01T10:00:00Z",
                        "lastLoginAt": 1714557600, "institution": null, "institutionId": "school-9",
                        "institutionRole": "pupil"})"));
    EXPECT_EQ(user.uid.value(), "u1");
    EXPECT_EQ(user.displayName.value(), "");
    EXPECT_EQ(user.avatarKey.value(), "avatar_3");
    EXPECT_TRUE(user.ageCategory.present());
    EXPECT_FALSE(user.ageCategory.value());
    EXPECT_EQ(user.createdAt.value()->toMSecsSinceEpoch(), QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC).toMSecsSinceEpoch());
    EXPECT_TRUE(user.lastLoginAt.present());
    EXPECT_FALSE(user.lastLoginAt.value()); // a number is no date
    EXPECT_EQ(user.institutionId.value(), "school-9");
    EXPECT_FALSE(user.institutionName.value());
    EXPECT_FALSE(user.institutionCode.value());
    EXPECT_EQ(user.institutionRole.value(), "pupil");

    // A nested institution object supplies id, name and code and overrides the flat institutionId;
    // an absent institutionRole stays null.
    const UsersCompanion nested = snapshotUserCompanion(
        "u1", parse(R"({"institution": {"id": "s1", "name": "Hill", "code": "H1"}, "institutionId": "ignored"})"));
    EXPECT_EQ(nested.institutionId.value(), "s1");
    EXPECT_EQ(nested.institutionName.value(), "Hill");
    EXPECT_FALSE(nested.institutionRole.value());

    // A non-object institution or a non-string displayName rejects the whole profile with
    // FormatException.
    EXPECT_THROW(snapshotUserCompanion("u1", parse(R"({"institution": "Hill"})")), FormatException);
    EXPECT_THROW(snapshotUserCompanion("u1", parse(R"({"displayName": 5})")), FormatException);
}
