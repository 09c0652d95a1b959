/*
 * Checks that killing a process in the middle of writing leaves the database file intact and every
 * committed row in place. The test starts its own binary again, filtered to a child test that
 * reads the file path from an environment variable, inserts matches one commit at a time and
 * prints each id after its commit. The parent collects those ids, kills the child once at least 40
 * are reported, and then examines the file through a separate connection and a reopened
 * AppDatabase.
 */
#include "tests/db/db_test_support.h"
#include "app/core/db/daos/match_history_dao.h"
#include "app/core/db/tables/match_history_companion.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>
#include <set>

namespace {
// Carries the database path to the child, and its presence is also what marks a process as the
// child.
const char *const writerPathVariable = "VANTREL_DB_WRITER_PATH";
} // namespace

// Runs only as the child of the test below: writes matches one commit at a time and reports each
// committed id on stdout until it is killed.
TEST(KillWriterChild, WritesUntilKilled)
{
    const QString file = qEnvironmentVariable(writerPathVariable);
    // In a normal test run the variable is absent, so the child test skips itself.
    if (file.isEmpty())
        GTEST_SKIP() << "only runs as the child of KillWriterTest";
    AppDatabase db(file);
    for (int i = 0;; ++i) {
        MatchHistoryCompanion m;
        m.id = QStringLiteral("m%1").arg(i);
        m.gameType = QStringLiteral("duel");
        m.opponentName = QStringLiteral("Bo");
        m.result = QStringLiteral("win");
        runTask(db.matchHistoryDao().insertMatchHistory(m));
        // The id is printed only after its insert has been committed, so every reported id must
        // survive the kill.
        std::printf("%d\n", i);
        std::fflush(stdout);
    }
}

class KillWriterTest : public DbFileTest {};

TEST_F(KillWriterTest, KillingAWriterLosesNothingCommitted)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(writerPathVariable), path());
    child.setProcessEnvironment(env);
    // Separate channels keep stderr apart from the ids, so it can be shown if the wait below
    // fails.
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=KillWriterChild.WritesUntilKilled")});
    ASSERT_TRUE(child.waitForStarted(10000));

    QByteArray out;
    int lastCommitted = -1;
    auto readCommitted = [&]() {
        out += child.readAllStandardOutput();
        // The whole buffer is parsed again on every call. Because each id is printed after its
        // commit, even a cut-off last line is only a prefix of a committed id, and taking the max
        // keeps the result correct.
        for (const QByteArray &line : out.split('\n')) {
            bool ok = false;
            const int n = line.trimmed().toInt(&ok);
            if (ok)
                lastCommitted = std::max(lastCommitted, n);
        }
    };
    ASSERT_TRUE(waitUntil([&]() {
        readCommitted();
        return lastCommitted >= 40;
    }, std::chrono::seconds(60))) << child.readAllStandardError().toStdString();
    child.kill(); // SIGKILL, in the middle of the write loop
    ASSERT_TRUE(child.waitForFinished(10000));
    // Collects the ids printed just before the kill.
    readCommitted();
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    const auto check = raw(QStringLiteral("PRAGMA integrity_check"));
    ASSERT_EQ(check.size(), 1u);
    // The integrity check reports a single row reading "ok" when the file is undamaged.
    EXPECT_EQ(check.front().begin().value(), SqlValue(QStringLiteral("ok")));
    std::set<QString> ids;
    for (const SqlRow &row : raw(QStringLiteral("SELECT id FROM match_history")))
        ids.insert(std::get<QString>(row.value(QStringLiteral("id"))));
    // Every id up to the last reported one must be stored.
    for (int i = 0; i <= lastCommitted; ++i)
        EXPECT_TRUE(ids.count(QStringLiteral("m%1").arg(i))) << "committed row m" << i << " is missing";
    // Ids 0 through lastCommitted make lastCommitted + 1 rows, plus at most one that was committed
    // but not yet printed when the kill came.
    EXPECT_LE(ids.size(), size_t(lastCommitted) + 2) << "at most the one in flight beyond the last report";

    AppDatabase reopened(path());
    // The child wrote no sync status, so every stored match counts as pending, and the reopened
    // database must see all of them.
    EXPECT_EQ(runTask(reopened.matchHistoryDao().getPendingMatchHistorySyncs()).size(), ids.size());
}
