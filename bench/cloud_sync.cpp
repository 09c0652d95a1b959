// One sync cycle that pushes 10,000 pending match rows to the fake back end (real sockets on 127.0.0.1):
// the time of the cycle (pull, merge, tuning, bulk upload of about 2 MB of JSON, stamping, pull again) and
// the process's peak memory.
#include "app/core/api/api_client.h"
#include "app/core/db/app_database.h"
#include "app/core/db/db_session.h"
#include "app/core/sync/cloud_sync_manager.h"
#include "app/features/games/vantrel_quiz/data/repositories/quiz_repository_impl.h"
#include "bench/support/await_task.h"
#include "bench/support/run_benchmarks.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/fake_network_info.h"
#include "app/core/db/tables/match_history.h"
#include "app/core/db/tables/match_history_companion.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>

namespace {

// Rows seeded before the cycle and the count of rows the check after it expects to find stamped as
// synced.
constexpr int kMatches = 10000;
// Set by main to a directory on main's stack, so it is valid only while runRegisteredBenchmarks
// runs. Both the database and the preferences file are created under it.
QTemporaryDir *tempDir = nullptr;

// ru_maxrss is the process's high-water mark, so the figure never falls between two calls. For
// example, 204800 kB reads as 200.0 MB.
double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// Everything up to the timed loop is setup: the server, the object graph and 10,000 seeded rows.
// Only triggerSync falls inside the benchmark's time.
void BM_SyncCyclePushing10000Matches(benchmark::State &state)
{
    FakeHttpServer server;
    // The fake server answers the routes the cycle calls: an empty snapshot to pull, no content
    // for the game config, and success for the bulk upload. It records each request so they can be
    // checked afterwards.
    server.on(QStringLiteral("GET"), QStringLiteral("/sync/snapshot"), FakeReply::json(200, QJsonObject{}));
    server.on(QStringLiteral("GET"), QStringLiteral("/games/ninja-config"), FakeReply::empty(204));
    server.on(QStringLiteral("POST"), QStringLiteral("/sync/bulk"), FakeReply::json(200, QJsonObject{}));

    // The API client, the sync repository and the manager share one timer factory and one wall
    // clock.
    auto db = std::make_shared<AppDatabase>(tempDir->filePath(QStringLiteral("sync.sqlite")));
    auto timers = std::make_shared<QtTimerFactory>();
    auto clock = std::make_shared<SystemWallClock>();
    auto api = std::make_shared<APIClient>(APIClient::Options{server.baseUrl(), std::nullopt, {}, nullptr, timers, clock});
    auto prefs = std::make_shared<PreferencesStore>(tempDir->filePath(QStringLiteral("prefs.json")));
    auto manager = std::make_shared<CloudSyncManager>(CloudSyncManager::Dependencies{
        db, std::make_shared<SyncRepository>(api, clock),
        std::make_shared<QuizRepositoryImpl>(std::make_shared<QuizRemoteDataSource>(api)), nullptr,
        std::make_shared<FakeNetworkInfo>(), prefs, timers, std::make_shared<SystemClock>(), clock});

    // The job runs through db->run, so only the table pointer is captured. The job does not hold
    // the database.
    const MatchHistory *matches = &db->matchHistory();
    awaitTask(db->run([matches](DbSession &s) {
        // One transaction for all inserts, awaited before timing begins, so seeding costs one
        // commit. It stays outside the measured cycle.
        s.transaction([&]() {
            for (int i = 0; i < kMatches; ++i) {
                MatchHistoryCompanion row;
                row.id = QStringLiteral("match-%1").arg(i);
                row.gameType = QStringLiteral("speed_race");
                // The values cycle with i. For example, i = 100 gives opponent 3, loss (100 % 3 =
                // 1), scores 20 and 26, and 10 xp.
                row.opponentName = QStringLiteral("Opponent %1").arg(i % 97);
                row.result = i % 3 == 0 ? QStringLiteral("win") : QStringLiteral("loss");
                row.playerScore = std::optional<qint64>(i % 40);
                row.opponentScore = std::optional<qint64>(i % 37);
                row.xpEarned = qint64(10 + i % 5);
                row.playedAt = QDateTime::fromSecsSinceEpoch(1700000000 + i);
                // Every row starts pending, so the cycle has all kMatches rows to push.
                row.syncStatus = QStringLiteral("pending_sync");
                s.insert(*matches, row.toColumns());
            }
        });
    }));
    // Peak after seeding. Because the peak only rises, the gap to the final figure bounds what the
    // cycle itself added.
    const double before = peakMegabytes();

    for (auto _ : state)
        awaitTask(manager->triggerSync());

    // The count is taken after the timed loop, so the check costs nothing in the reported time.
    const qint64 synced = awaitTask(db->run([](DbSession &s) {
        return std::get<qint64>(s.select(QStringLiteral("SELECT COUNT(*) AS n FROM match_history WHERE sync_status = 'synced'"))
                                    .front()
                                    .value(QStringLiteral("n")));
    }));
    const auto uploads = server.requests(QStringLiteral("POST"), QStringLiteral("/sync/bulk"));
    // Exactly one bulk upload and every row stamped are both required. A mismatch marks the run as
    // an error, but the counters below are still filled.
    if (synced != kMatches || uploads.size() != 1)
        state.SkipWithError("the cycle did not push and stamp every match");
    state.counters["matches"] = static_cast<double>(synced);
    // Body size in MB of the first recorded upload, or 0 when none was recorded.
    state.counters["body_MB"] = uploads.isEmpty() ? 0.0 : static_cast<double>(uploads.first().body.size()) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB_before"] = before;
    state.counters["peak_rss_MB"] = peakMegabytes();
    // Closing is awaited while the server and the temporary files still exist.
    awaitTask(db->close());
}

} // namespace

// A single cycle, because the check expects exactly one bulk upload.
BENCHMARK(BM_SyncCyclePushing10000Matches)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // /dev/shm when it exists, otherwise the system temp path. The directory is removed when main
    // returns.
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    QTemporaryDir dir(base + QStringLiteral("/vantrel-sync-bench-XXXXXX"));
    tempDir = &dir;
    return runRegisteredBenchmarks(argc, argv);
}
