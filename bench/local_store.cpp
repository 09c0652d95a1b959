// Writes and reads 10,000 match-history and quiz-attempt rows through the data-access objects and,
// for comparison, as raw SQLite statements on the calling thread (each write its own commit in both),
// then the same match writes batched in one transaction, through transaction() and raw. Every raw
// step is checked and the rows written are counted. Prints the DAO/raw time ratios at the end.
#include "app/core/db/app_database.h"
#include "bench/support/await_task.h"
#include "bench/support/run_benchmarks.h"
#include "app/core/db/sqlite_connection.h"
#include "app/core/db/daos/match_history_dao.h"
#include "app/core/db/daos/quiz_dao.h"
#include "app/core/db/daos/user_dao.h"
#include "app/core/db/tables/match_history.h"
#include "app/core/db/tables/match_history_companion.h"
#include "app/core/db/tables/match_history_data.h"
#include "app/core/db/tables/quiz_attempt.h"
#include "app/core/db/tables/quiz_attempts_companion.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace {

// Rows each bench writes and reads, the count every check expects, and the divisor of the per-row
// figures main prints.
constexpr int kRows = 10000;
// Set by main before any bench runs. Every database path is built under it by freshPath.
QTemporaryDir *tempDir = nullptr;
// Written by record() and read by main after all benches have run. A bench that did not run leaves
// its keys absent, and printRatio then skips that line.
std::map<std::string, double> seconds; // per benchmark, for the ratios

// Removes any earlier file of this name and its rollback journal, so each iteration starts on an
// empty database rather than adding to old rows.
QString freshPath(const char *name)
{
    const QString path = tempDir->filePath(QString::fromLatin1(name));
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
    return path;
}

// Row i of the match table. Only the id, result, scores and time vary. For example, i = 4 gives
// match-4, loss (4 % 3 = 1), scores 4 and 2, and a time 4 seconds after the base. Sync status and
// xp are not set here.
MatchHistoryCompanion match(int i)
{
    MatchHistoryCompanion m;
    m.id = QStringLiteral("match-%1").arg(i);
    m.gameType = QStringLiteral("raduza_dired");
    m.opponentName = QStringLiteral("Opponent");
    m.result = i % 3 == 0 ? QStringLiteral("win") : QStringLiteral("loss");
    m.playerScore = qint64(i);
    m.opponentScore = qint64(i / 2);
    m.playedAt = QDateTime::fromSecsSinceEpoch(1760000000 + i);
    return m;
}

// Each attempt in its own week, so every write is a new row and every read finds one.
QDateTime weekDate(int i) { return QDateTime(QDate(1900, 1, 10), QTime(12, 0), Qt::LocalTime).addDays(7LL * i); }

// Each attempt's week id comes from weekDate(i), so no two attempts share a week. The score cycles
// 0 to 49: i = 57 gives 7.
QuizAttemptsCompanion attempt(int i)
{
    QuizAttemptsCompanion q;
    q.weekId = AppDatabase::currentWeekId(weekDate(i));
    q.ageCategory = QStringLiteral("junior");
    q.totalQuestions = qint64(10);
    q.totalScore = qint64(i % 50);
    q.answersJson = QStringLiteral("[0,1,2,3,0,1,2,3,0,1]");
    return q;
}

// A raw step that fails ends the bench: a ratio against a loop that silently wrote nothing means nothing.
void checkStep(sqlite3 *db, int rc, int expected)
{
    // Prints the connection's last error message and exits with status 1. The remaining benches
    // and the ratio table are then skipped.
    if (rc != expected) {
        std::fprintf(stderr, "raw SQLite step failed (%d): %s\n", rc, sqlite3_errmsg(db));
        std::exit(1);
    }
}

// Counts through a separate connection on the file, so it sees only committed rows. The table name
// is spliced into the SQL, and callers pass fixed names.
qint64 countRows(const QString &path, const char *table)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_stmt *count = nullptr;
    sqlite3_prepare_v2(db, (std::string("SELECT COUNT(*) FROM ") + table).c_str(), -1, &count, nullptr);
    checkStep(db, sqlite3_step(count), SQLITE_ROW);
    const qint64 rows = sqlite3_column_int64(count, 0);
    sqlite3_finalize(count);
    sqlite3_close(db);
    return rows;
}

void expectRows(const QString &path, const char *table, qint64 expected)
{
    const qint64 rows = countRows(path, table);
    // A wrong count exits the run, so a loop that wrote fewer rows never yields a ratio.
    if (rows != expected) {
        std::fprintf(stderr, "%s holds %lld rows, expected %lld\n", table, static_cast<long long>(rows),
                     static_cast<long long>(expected));
        std::exit(1);
    }
}

// Stores the time in seconds under name, replacing any earlier value. For example, 2.5 s is kept
// for the ratio line and also shown as a per-name counter. A bench that records writes and reads
// gets two counters.
void record(benchmark::State &state, const std::string &name, std::chrono::steady_clock::duration elapsed)
{
    seconds[name] = std::chrono::duration<double>(elapsed).count();
    state.counters["rows"] = kRows;
    state.counters[name + " (s)"] = seconds[name]; // read by scripts/bench's table
}

// One awaited read, so the database is fully set up, schema included, before timing starts. The
// users it returns are discarded.
void prepareDb(AppDatabase &db) { awaitTask(db.userDao().getAllUsers()); }

// A fresh database file with the program's schema, opened raw for the comparison loops.
sqlite3 *openRawWithSchema(const QString &path)
{
    {
        // The program's database object creates the schema. It is destroyed at the end of this
        // block, before the raw connection opens the file.
        AppDatabase schema(path);
        prepareDb(schema);
    }
    // The caller owns the handle and must close it with sqlite3_close.
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    return db;
}

QString columnText(sqlite3_stmt *statement, int column)
{
    // SQLite's text pointer is valid only until the next step or reset on the statement, so it is
    // copied into a QString at once.
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)));
}

// Each insert is awaited before the next one starts, so every row is its own job and its own
// commit. Opening the database is done before the clock starts.
void BM_DaoMatchWrites(benchmark::State &state)
{
    for (auto _ : state) {
        const QString path = freshPath("dao_match.sqlite");
        AppDatabase db(path);
        prepareDb(db);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRows; ++i)
            awaitTask(db.matchHistoryDao().insertMatchHistory(match(i)));
        record(state, "match writes dao", std::chrono::steady_clock::now() - start);
        const auto readStart = std::chrono::steady_clock::now();
        // The read must return every row written: a pending-sync query that finds kRows rows
        // confirms the DAO stored them as pending.
        const auto rows = awaitTask(db.matchHistoryDao().getPendingMatchHistorySyncs());
        benchmark::DoNotOptimize(rows);
        record(state, "match reads dao", std::chrono::steady_clock::now() - readStart);
        if (rows.size() != size_t(kRows)) {
            std::fprintf(stderr, "DAO read %zu rows, expected %d\n", rows.size(), kRows);
            std::exit(1);
        }
        expectRows(path, "match_history", kRows);
    }
}

// The raw match insert of row i on a prepared statement.
void rawInsertMatch(sqlite3 *db, sqlite3_stmt *insert, int i)
{
    // Id and result are taken from match(i)'s column map by position (0 and 3). The other values
    // are literals or computed from i, as match(i) computes them.
    const ColumnMap c = match(i).toColumns();
    const QByteArray id = std::get<QString>(c[0].second).toUtf8();
    const QByteArray result = std::get<QString>(c[3].second).toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because the QByteArrays are destroyed when
    // this function returns. The literals live for the whole program, so SQLITE_STATIC suffices
    // for them.
    sqlite3_bind_text(insert, 1, id.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, "raduza_dired", -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 3, "Opponent", -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 4, result.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert, 5, i);
    sqlite3_bind_int64(insert, 6, i / 2);
    sqlite3_bind_int64(insert, 7, 1760000000 + i);
    // Reset readies the statement for the next row. Every parameter is bound again on each call,
    // so no value carries over.
    checkStep(db, sqlite3_step(insert), SQLITE_DONE);
    sqlite3_reset(insert);
}

// Columns not named here take the table's defaults.
const char *const rawMatchInsertSql =
    "INSERT INTO match_history (id, game_type, opponent_name, result, player_score, opponent_score, played_at) "
    "VALUES (?, ?, ?, ?, ?, ?, ?)";

void BM_RawMatchWrites(benchmark::State &state)
{
    for (auto _ : state) {
        const QString path = freshPath("raw_match.sqlite");
        sqlite3 *db = openRawWithSchema(path);
        // Preparing the statement is inside the timed span, as the DAO's own statement handling is
        // on its side.
        const auto start = std::chrono::steady_clock::now();
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db, rawMatchInsertSql, -1, &insert, nullptr);
        // Outside a transaction, each step runs in autocommit, which gives one commit per row,
        // matching the DAO loop.
        for (int i = 0; i < kRows; ++i)
            rawInsertMatch(db, insert, i);
        sqlite3_finalize(insert);
        record(state, "match writes raw", std::chrono::steady_clock::now() - start);
        // The count check runs after the write time is recorded and before the read clock starts.
        expectRows(path, "match_history", kRows);
        const auto readStart = std::chrono::steady_clock::now();
        sqlite3_stmt *select = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM match_history WHERE sync_status IN ('pending_sync', 'local_only')", -1, &select, nullptr);
        std::vector<MatchHistoryData> rows;
        int rc = SQLITE_ROW;
        // The loop stops on SQLITE_DONE or on an error. The check after it exits on anything but
        // SQLITE_DONE.
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            // Each row is built into the same data type the DAO read returns, so both reads do
            // comparable work per row.
            MatchHistoryData row;
            row.id = columnText(select, 0);
            row.gameType = columnText(select, 1);
            row.opponentName = columnText(select, 2);
            row.result = columnText(select, 4);
            row.playerScore = sqlite3_column_int64(select, 5);
            row.opponentScore = sqlite3_column_int64(select, 6);
            row.xpEarned = sqlite3_column_int64(select, 7);
            row.playedAt = QDateTime::fromSecsSinceEpoch(sqlite3_column_int64(select, 8));
            row.syncStatus = columnText(select, 9);
            rows.push_back(std::move(row));
        }
        checkStep(db, rc, SQLITE_DONE);
        sqlite3_finalize(select);
        benchmark::DoNotOptimize(rows);
        record(state, "match reads raw", std::chrono::steady_clock::now() - readStart);
        sqlite3_close(db);
    }
}

void BM_DaoQuizWritesAndReads(benchmark::State &state)
{
    for (auto _ : state) {
        const QString path = freshPath("dao_quiz.sqlite");
        AppDatabase db(path);
        prepareDb(db);
        const auto start = std::chrono::steady_clock::now();
        // One save awaited per row, each its own commit.
        for (int i = 0; i < kRows; ++i)
            awaitTask(db.quizDao().saveQuizAttempt(attempt(i)));
        record(state, "quiz writes dao", std::chrono::steady_clock::now() - start);
        expectRows(path, "quiz_attempts", kRows);
        const auto readStart = std::chrono::steady_clock::now();
        // Each lookup passes the same date the row was written with, so every read finds exactly
        // one attempt.
        for (int i = 0; i < kRows; ++i)
            benchmark::DoNotOptimize(awaitTask(db.quizDao().getThisWeeksAttempt(weekDate(i))));
        record(state, "quiz reads dao", std::chrono::steady_clock::now() - readStart);
    }
}

void BM_RawQuizWritesAndReads(benchmark::State &state)
{
    for (auto _ : state) {
        const QString path = freshPath("raw_quiz.sqlite");
        sqlite3 *db = openRawWithSchema(path);
        const auto start = std::chrono::steady_clock::now();
        sqlite3_stmt *upsert = nullptr;
        // ON CONFLICT on week_id turns a repeated week into an update. Because every i has its own
        // week, all kRows steps insert, and the count check expects kRows.
        sqlite3_prepare_v2(db,
                           "INSERT INTO quiz_attempts (week_id, age_category, answers_json, total_score, total_questions) "
                           "VALUES (?, ?, ?, ?, ?) ON CONFLICT (week_id) DO UPDATE SET week_id = excluded.week_id, "
                           "age_category = excluded.age_category, answers_json = excluded.answers_json, "
                           "total_score = excluded.total_score, total_questions = excluded.total_questions",
                           -1, &upsert, nullptr);
        for (int i = 0; i < kRows; ++i) {
            const QByteArray week = AppDatabase::currentWeekId(weekDate(i)).toUtf8();
            sqlite3_bind_text(upsert, 1, week.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(upsert, 2, "junior", -1, SQLITE_STATIC);
            sqlite3_bind_text(upsert, 3, "[0,1,2,3,0,1,2,3,0,1]", -1, SQLITE_STATIC);
            sqlite3_bind_int64(upsert, 4, i % 50);
            sqlite3_bind_int64(upsert, 5, 10);
            checkStep(db, sqlite3_step(upsert), SQLITE_DONE);
            sqlite3_reset(upsert);
        }
        sqlite3_finalize(upsert);
        record(state, "quiz writes raw", std::chrono::steady_clock::now() - start);
        expectRows(path, "quiz_attempts", kRows);

        const auto readStart = std::chrono::steady_clock::now();
        sqlite3_stmt *select = nullptr;
        // One prepared lookup, rebound per week. checkStep exits if any week finds no row.
        sqlite3_prepare_v2(db, "SELECT * FROM quiz_attempts WHERE week_id = ? LIMIT 1", -1, &select, nullptr);
        for (int i = 0; i < kRows; ++i) {
            const QByteArray week = AppDatabase::currentWeekId(weekDate(i)).toUtf8();
            sqlite3_bind_text(select, 1, week.constData(), -1, SQLITE_TRANSIENT);
            QuizAttempt row;
            const int rc = sqlite3_step(select);
            checkStep(db, rc, SQLITE_ROW);
            if (rc == SQLITE_ROW) {
                // Columns are read by their position in the quiz_attempts table.
                row.id = sqlite3_column_int64(select, 0);
                row.weekId = columnText(select, 1);
                row.ageCategory = columnText(select, 2);
                row.answersJson = columnText(select, 3);
                row.syncStatus = columnText(select, 4);
                row.totalScore = sqlite3_column_int64(select, 6);
                row.totalQuestions = sqlite3_column_int64(select, 10);
            }
            benchmark::DoNotOptimize(row);
            // Reset lets the next iteration bind its week to the same statement.
            sqlite3_reset(select);
        }
        sqlite3_finalize(select);
        record(state, "quiz reads raw", std::chrono::steady_clock::now() - readStart);
        sqlite3_close(db);
    }
}

// All inserts run inside one db.transaction job: one hop to the database thread and one commit for
// every row.
void BM_DaoMatchWritesInOneTransaction(benchmark::State &state)
{
    for (auto _ : state) {
        const QString path = freshPath("dao_batch.sqlite");
        AppDatabase db(path);
        prepareDb(db);
        const auto start = std::chrono::steady_clock::now();
        // The job captures only the table pointer, as in the cloud sync seeding.
        const MatchHistory *table = &db.matchHistory();
        awaitTask(db.transaction([table](DbSession &s) {
            for (int i = 0; i < kRows; ++i)
                s.insert(*table, match(i).toColumns());
        }));
        record(state, "match writes dao, one transaction", std::chrono::steady_clock::now() - start);
        expectRows(path, "match_history", kRows);
    }
}

void BM_RawMatchWritesInOneTransaction(benchmark::State &state)
{
    for (auto _ : state) {
        const QString path = freshPath("raw_batch.sqlite");
        sqlite3 *db = openRawWithSchema(path);
        const auto start = std::chrono::steady_clock::now();
        // BEGIN IMMEDIATE takes the write lock at once. All kRows inserts then share the single
        // COMMIT below, whose result is also checked.
        checkStep(db, sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db, rawMatchInsertSql, -1, &insert, nullptr);
        for (int i = 0; i < kRows; ++i)
            rawInsertMatch(db, insert, i);
        sqlite3_finalize(insert);
        checkStep(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        record(state, "match writes raw, one transaction", std::chrono::steady_clock::now() - start);
        // The raw connection is closed before expectRows opens its own on the file.
        sqlite3_close(db);
        expectRows(path, "match_history", kRows);
    }
}

// One empty job awaited from the UI thread: the cost of the hop to the database thread and back.
void BM_EmptyJobHop(benchmark::State &state)
{
    for (auto _ : state) {
        // A fresh database per iteration, opened before timing, so the loop measures only the
        // round trips.
        AppDatabase db(freshPath("hop.sqlite"));
        prepareDb(db);
        const auto start = std::chrono::steady_clock::now();
        // Each empty job is awaited before the next starts, so the time divided by kRows is one
        // round trip.
        for (int i = 0; i < kRows; ++i)
            benchmark::DoNotOptimize(awaitTask(db.run([](DbSession &) { return 0; })));
        record(state, "empty job hop", std::chrono::steady_clock::now() - start);
    }
}

// Benchmarks run in this order, each once. record() keeps one time per name, and every iteration
// would rebuild its file anyway.
BENCHMARK(BM_EmptyJobHop)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DaoMatchWrites)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawMatchWrites)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DaoQuizWritesAndReads)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawQuizWritesAndReads)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DaoMatchWritesInOneTransaction)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawMatchWritesInOneTransaction)->Iterations(1)->Unit(benchmark::kMillisecond);

// Prints only when both times exist and the raw one is above zero, so there is no division by
// zero. For example, DAO 3.0 s and raw 1.5 s print a ratio of 2.00.
void printRatio(const char *what, const std::string &dao, const std::string &raw)
{
    if (seconds.count(dao) && seconds.count(raw) && seconds[raw] > 0)
        std::printf("  %-14s DAO %.3f s, raw %.3f s, ratio %.2f\n", what, seconds[dao], seconds[raw], seconds[dao] / seconds[raw]);
}

} // namespace

int main(int argc, char **argv)
{
    // A Qt application object exists before any database object is created.
    QCoreApplication app(argc, argv);
    // On a memory file system when there is one: the comparison is about the cost of the layers, not
    // about the disk's flush time, which is the same for both and would dominate every commit.
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    // Removed with everything in it when main returns.
    QTemporaryDir dir(base + QStringLiteral("/vantrel-bench-XXXXXX"));
    tempDir = &dir;
    std::printf("database files in %s\n", qPrintable(dir.path()));
    // A failing run returns its status before any ratio is printed.
    if (const int failed = runRegisteredBenchmarks(argc, argv))
        return failed;
    std::printf("\n%d rows, each write its own commit; ratio = DAO time / raw SQLite time\n", kRows);
    printRatio("match writes", "match writes dao", "match writes raw");
    printRatio("match reads", "match reads dao", "match reads raw");
    printRatio("quiz writes", "quiz writes dao", "quiz writes raw");
    printRatio("quiz reads", "quiz reads dao", "quiz reads raw");
    printRatio("batched writes", "match writes dao, one transaction", "match writes raw, one transaction");
    // Per-row times in microseconds. For example, 0.5 s over 10,000 rows prints 50.0 us.
    if (seconds.count("empty job hop") && seconds.count("match writes raw"))
        std::printf("  thread hop     %.1f us per awaited empty job; one raw commit %.1f us\n",
                    seconds["empty job hop"] * 1e6 / kRows, seconds["match writes raw"] * 1e6 / kRows);
    return 0;
}
