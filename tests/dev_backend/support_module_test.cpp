/*
 * Tests the support-report endpoint of the dev backend and the demo account's daily streak. The
 * first test sends one report before any sign-in and then, after signing in, sends bodies that
 * should be refused and one valid report. After each stage it reads the `support_reports` table
 * straight from the backend's SQLite file. The second test pulls the cloud snapshot through
 * `SyncRepository` and checks the demo account's played dates.
 */
#include "tests/dev_backend/dev_backend_fixture.h"

#include "app/core/db/sqlite_connection.h"
#include "app/core/sync/sync_repository.h"
#include "dev_backend/backend_rows.h"

#include <QDir>

namespace {

const QString kReport = QStringLiteral("/support/report-issue");

// Builds a body with all five keys filled; the refusal cases remove one key or replace one value
// of it.
QJsonObject report(const QString &title)
{
    return QJsonObject{{"title", title}, {"description", "The screen goes blank"}, {"appVersion", "1.2.0"}, {"platform", "windows"},
                       {"deviceModel", "Unknown"}};
}

class SupportModuleTest : public DevBackendFixture {
protected:
    // Opens a new connection to the backend's database file on each call, so the rows include
    // every write the API has made so far, in insertion order.
    std::vector<SqlRow> reports()
    {
        SqliteConnection db;
        db.open(QDir(dataDir.path()).filePath(QStringLiteral("dev-backend.sqlite")));
        return db.query(QStringLiteral("SELECT * FROM support_reports ORDER BY id"));
    }
};

} // namespace

TEST_F(SupportModuleTest, AReportIsStoredWithItsCallerAndBadOnesAreRefused)
{
    // No one is signed in yet, so the request must be refused before any validation runs.
    EXPECT_EQ(outcomeOf(client(false)->post(kReport, report(QStringLiteral("Blank")))), std::make_pair(401, QStringLiteral("AUTH_REQUIRED")));

    runTask(identity->signInWithPassword(kPersonalEmail, kPersonalPassword));
    const QString uid = identity->currentUser()->uid;
    QJsonObject missing = report(QStringLiteral("Blank"));
    missing.remove(QStringLiteral("deviceModel"));
    const struct {
        const char *label;
        QJsonObject body;
    } refused[] = {{"a key missing", missing},
                   {"a blank title", report(QStringLiteral("   "))},
                   {"a number for a text", QJsonObject{{"title", 3}, {"description", "d"}, {"appVersion", "1"}, {"platform", "windows"},
                                                       {"deviceModel", "Unknown"}}}};
    for (const auto &c : refused)
        EXPECT_EQ(outcomeOf(api->post(kReport, c.body)), std::make_pair(400, QStringLiteral("VALIDATION_FAILED"))) << c.label;
    // None of the refused bodies may leave a row behind.
    EXPECT_TRUE(reports().empty());

    EXPECT_EQ(outcomeOf(api->post(kReport, report(QStringLiteral("Screen goes blank")))).first, 200);
    const std::vector<SqlRow> stored = reports();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(rowText(stored[0], QStringLiteral("caller")), uid);
    EXPECT_EQ(rowText(stored[0], QStringLiteral("title")), QStringLiteral("Screen goes blank"));
    EXPECT_EQ(rowText(stored[0], QStringLiteral("device_model")), QStringLiteral("Unknown"));
    // Stored text must not be echoed to the backend log.
    EXPECT_FALSE(backendLog.join(u'\n').contains(QStringLiteral("goes blank"))) << "no report text in the log";
}

TEST_F(SupportModuleTest, TheCompletedDemoAccountHasPlayedTheLastThreeDays)
{
    runTask(identity->signInWithPassword(kPersonalEmail, kPersonalPassword));
    // The aliasing constructor shares ownership with the fixture's clock while exposing it as a
    // `WallClock`.
    SyncRepository sync(api, std::shared_ptr<WallClock>(time, time.get()));
    auto pulling = sync.pullSnapshot();
    const CloudSnapshotPayload snapshot = runTask(std::move(pulling));
    ASSERT_TRUE(snapshot.dailyStreak.has_value());
    EXPECT_EQ(snapshot.dailyStreak->playedDates, QStringLiteral(R"(["2026-02-28","2026-03-01","2026-03-02"])"));
    EXPECT_EQ(snapshot.dailyStreak->currentStreak, 3);
}
