/*
 * Checks the day-streak rules at three levels. A table calls the static calculation with a given
 * day. A summer-time case uses a service that reads "today" from a fake clock. Fixture-backed
 * cases record play sessions into the daily_streak row and merge a cloud snapshot alongside. The
 * fixture supplies the shared database and clock, and runTask waits for each coroutine to finish
 * before the next check.
 */
#include "app/core/services/streak_service.h"
#include "tests/sync/sync_fixture.h"
#include "tests/support/pinned_zone.h"
#include "app/core/db/daos/streak_dao.h"

#include <QSemaphore>


namespace {

// Parses an ISO date for the table cases, so each case can be written as plain text.
QDate day(const char *text) { return QDate::fromString(QString::fromLatin1(text), Qt::ISODate); }

} // namespace

TEST(StreakService, DayTable)
{
    // Fixes the local zone so that the date comparisons below do not depend on the machine running
    // the test.
    PinnedZone zone("UTC");
    struct Case {
        QStringList dates;
        const char *today;
        int expected;
    };
    // The count runs back one day at a time from today, or from yesterday if today is missing.
    // Case five: 05-10 and 05-09 count, 05-08 is missing, so 05-06 is never reached and the result
    // is 2. The last three cases cross a leap day, 1 March of a non-leap year and a year end.
    const std::vector<Case> cases = {
        {{}, "2024-05-10", 0},
        {{"2024-05-09"}, "2024-05-10", 1},                                 // only yesterday
        {{"2024-05-08"}, "2024-05-10", 0},                                 // the day before yesterday
        {{"2024-05-08", "2024-05-09", "2024-05-10"}, "2024-05-10", 3},     // three in a row
        {{"2024-05-10", "2024-05-06", "2024-05-09"}, "2024-05-10", 2},     // a gap stops the count; any order
        {{"2024-05-10", "2024-05-10", "2024-05-09", "2024-05-09"}, "2024-05-10", 2}, // duplicates
        {{"2024-02-29", "2024-03-01"}, "2024-03-01", 2},
        {{"2023-02-28", "2023-03-01"}, "2023-03-01", 2},
        {{"2024-12-31", "2025-01-01"}, "2025-01-01", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dates.join(",").toStdString() + " @ " + c.today);
        EXPECT_EQ(StreakService::computeCurrentStreak(c.dates, day(c.today)), c.expected);
    }
}

TEST(StreakService, ARunAcrossASummerTimeChangeLosesNoDay)
{
    PinnedZone zone("Europe/Berlin");
    // Clocks go forward on 2024-03-31 at 02:00; the service's "today" comes from its wall clock at 00:30.
    auto time = std::make_shared<FakeTime>(QDateTime(QDate(2024, 4, 1), QTime(0, 30)));
    // No database is given, because only the date helpers are used here.
    StreakService service(nullptr, time);
    EXPECT_EQ(service.todayString(), "2024-04-01");
    // 31 March has only 23 hours here, yet all four dates count, so days are stepped by date and
    // not by 24-hour spans.
    EXPECT_EQ(service.computeCurrentStreak({"2024-03-29", "2024-03-30", "2024-03-31", "2024-04-01"}), 4);
    // One minute before midnight on the day clocks go back still formats as that date.
    EXPECT_EQ(StreakService::dateString(QDateTime(QDate(2024, 10, 27), QTime(23, 59))), "2024-10-27");
}

class StreakServiceTest : public SyncFixture {
protected:
    // Declared in the subclass, so the fixture's db and time already exist when the service is
    // built.
    StreakService service{db, time};
    // Returns the raw JSON text of played_dates, not a parsed list.
    QString playedDates() { return runTask(db->streakDao().getDailyStreak()).playedDates; }
};

TEST_F(StreakServiceTest, RecordsOncePerDayAndKeepsTheLongest)
{
    markAllClean();
    // Seeds a three-day run ending 2026-02-22. The table name passed with the SQL marks which
    // table the statement touches.
    exec(R"(UPDATE daily_streak SET played_dates = '["2026-02-20","2026-02-21","2026-02-22"]', longest_streak = 3,
            current_streak = 3, last_played_date = '2026-02-22')",
         {}, {"daily_streak"});
    // The gap since 22 February resets the current streak to 1, while longest_streak stays at the
    // earlier 3.
    runTask(service.recordPlaySession()); // 2026-03-02: after a gap
    auto row = runTask(db->streakDao().getDailyStreak());
    EXPECT_EQ(row.currentStreak, 1);
    EXPECT_EQ(row.longestStreak, 3);
    EXPECT_EQ(row.lastPlayedDate, "2026-03-02");
    EXPECT_EQ(row.playedDates, R"(["2026-02-20","2026-02-21","2026-02-22","2026-03-02"])");
    EXPECT_EQ(row.lastModifiedLocal.toSecsSinceEpoch(), nowSeconds());

    // One hour later is still the same day, so the second call must leave the row, including its
    // timestamp, untouched.
    time->advance(std::chrono::hours(1));
    runTask(service.recordPlaySession());
    EXPECT_EQ(runTask(db->streakDao().getDailyStreak()).lastModifiedLocal, row.lastModifiedLocal); // nothing written

    // Today already merged in from the cloud, with an older last-played date: not added twice.
    exec(R"(UPDATE daily_streak SET played_dates = '["2026-03-03","2026-03-02"]', last_played_date = '2026-03-02')", {}, {"daily_streak"});
    // Twenty-four hours on is 2026-03-03, which is already listed. The list stays as it is, but
    // the streak (03-02, 03-03) and last_played_date are still updated.
    time->advance(std::chrono::hours(24));
    runTask(service.recordPlaySession());
    row = runTask(db->streakDao().getDailyStreak());
    EXPECT_EQ(row.playedDates, R"(["2026-03-03","2026-03-02"])");
    EXPECT_EQ(row.currentStreak, 2);
    EXPECT_EQ(row.lastPlayedDate, "2026-03-03");

    // A played_dates value that is not JSON makes recording throw, and the stored text is left as
    // it was.
    exec("UPDATE daily_streak SET played_dates = 'oops', last_played_date = NULL", {}, {"daily_streak"});
    EXPECT_ANY_THROW(runTask(service.recordPlaySession()));
    EXPECT_EQ(playedDates(), "oops");
}

TEST_F(StreakServiceTest, ADateMergedWhileRecordingSurvives)
{
    // The semaphore holds the database's worker, so the record and the merge are both queued
    // before either runs.
    auto hold = std::make_shared<QSemaphore>();
    auto blocker = db->run([hold](DbSession &) { hold->acquire(); });
    auto record = service.recordPlaySession();
    auto merge = manager->mergeSnapshot(CloudSnapshotPayload::fromJson(
        QJsonObject{{"dailyStreak", QJsonObject{{"playedDates", QJsonArray{"2026-03-01"}}}}}, time->now()));
    // Release only after both are queued. The final list holds the merged 2026-03-01 as well as
    // the recorded 2026-03-02, so neither write lost the other's date.
    hold->release();
    runTask(std::move(blocker));
    runTask(std::move(record));
    runTask(std::move(merge));
    EXPECT_EQ(playedDates(), R"(["2026-03-01","2026-03-02"])");
}
