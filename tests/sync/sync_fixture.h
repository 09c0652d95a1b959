#pragma once

#include "app/core/db/daos/maths_dao.h"
#include "app/core/db/daos/ninja_dao.h"
#include "app/core/db/daos/streak_dao.h"
#include "app/core/db/daos/zuno_dao.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/provider_container.h"
#include "app/core/session/session_epoch.h"
#include "app/core/sync/cloud_sync_manager.h"
#include "app/core/sync/sync_repository.h"
#include "app/core/sync/sync_session_gate.h"
#include "app/features/games/vantrel_quiz/data/datasources/quiz_remote_data_source.h"
#include "app/features/games/vantrel_quiz/data/repositories/quiz_repository_impl.h"
#include "tests/support/signed_in_backend.h"
#include "app/core/db/tables/daily_streak.h"
#include "app/core/db/tables/maths_progress.h"
#include "app/core/db/tables/ninja_progress.h"
#include "app/core/db/tables/zuno_progress.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

inline const QString kSyncPupilToken = QStringLiteral("pupil-secret-token-77");

// A sync manager over a real database file, the fake back end (real sockets) and one fake clock.
class SyncFixture : public ::testing::Test, protected SignedInBackend {
protected:
    SyncFixture()
    {
        gate = std::make_shared<SyncSessionGate>(epoch, tokens);
        syncRepository = std::make_shared<SyncRepository>(api, time);
        quizRepository = std::make_shared<QuizRepositoryImpl>(std::make_shared<QuizRemoteDataSource>(api));
        manager = makeManager(gate);
        LogCapture::clear();
    }
    ~SyncFixture() override
    {
        // Whatever a test did, no token reaches the log, at any level.
        for (const QString &secret : {kSyncPupilToken, identity->token, identity->refreshedToken})
            EXPECT_FALSE(LogCapture::contains(secret)) << secret.toStdString();
        manager->stopListening();
    }

    // Told by the manager after each cycle that pushed progress.
    std::shared_ptr<Stream<std::monostate>> uploaded = std::make_shared<Stream<std::monostate>>();

    std::shared_ptr<CloudSyncManager> makeManager(std::shared_ptr<SyncSessionGate> withGate)
    {
        return std::make_shared<CloudSyncManager>(CloudSyncManager::Dependencies{
            db, syncRepository, quizRepository, std::move(withGate), network, prefs, time, time, time, uploaded});
    }

    // The back end answers every sync endpoint: an empty snapshot, no tuning, a bulk upload accepted.
    void serveEmptySync()
    {
        server.on(QStringLiteral("GET"), QStringLiteral("/sync/snapshot"), FakeReply::json(200, QJsonObject{}));
        server.on(QStringLiteral("GET"), QStringLiteral("/games/ninja-config"), FakeReply::empty(204));
        server.on(QStringLiteral("POST"), QStringLiteral("/sync/bulk"), FakeReply::json(200, QJsonObject{}));
    }
    int snapshotPulls() const { return server.count(QStringLiteral("GET"), QStringLiteral("/sync/snapshot")); }
    int bulkPushes() const { return server.count(QStringLiteral("POST"), QStringLiteral("/sync/bulk")); }
    QJsonObject lastBulkBody() const
    {
        return server.requests(QStringLiteral("POST"), QStringLiteral("/sync/bulk")).last().json().toObject();
    }

    void signInPupil(const QString &token = kSyncPupilToken)
    {
        runTask(tokens->saveStudentSession(token, false, QStringLiteral("pupil-1")));
    }

    qint64 scalar(const QString &sql)
    {
        return onDb([sql](DbSession &s) {
            const auto rows = s.select(sql);
            if (rows.empty() || rows.front().isEmpty())
                return qint64(-1);
            const SqlValue v = rows.front().begin().value();
            return std::holds_alternative<qint64>(v) ? std::get<qint64>(v) : qint64(-1);
        });
    }
    void exec(const QString &sql, const std::vector<SqlValue> &params = {}, const QStringList &tables = {})
    {
        onDb([sql, params, tables](DbSession &s) { s.execute(sql, params, tables); });
    }
    // Every single row created and everything marked uploaded 100 s before the fake now.
    void markAllClean()
    {
        const qint64 t = nowSeconds() - 100;
        onDb([this, t](DbSession &s) {
            MathsDao::getOrCreate(s, db->mathsProgress());
            NinjaDao::getOrCreate(s, db->ninjaProgress());
            ZunoDao::getOrCreate(s, db->zunoProgress());
            StreakDao::getOrCreate(s, db->dailyStreak());
            for (const QString table : {"maths_progress", "ninja_progress", "zuno_progress", "zuno_level_progress", "daily_streak"})
                s.execute(QStringLiteral("UPDATE \"%1\" SET last_modified_local = ?, last_synced_local = ?;").arg(table), {t, t}, {table});
            s.execute(QStringLiteral("UPDATE match_history SET sync_status = 'synced';"), {}, {QStringLiteral("match_history")});
            s.execute(QStringLiteral("UPDATE quiz_attempts SET sync_status = 'synced';"), {}, {QStringLiteral("quiz_attempts")});
        });
    }
    // Marks the maths row changed at `seconds` (as a game's write would).
    void touchMaths(qint64 seconds, qint64 totalXp = 10)
    {
        exec(QStringLiteral("UPDATE maths_progress SET total_xp = ?, last_modified_local = ?;"), {totalXp, seconds},
             {QStringLiteral("maths_progress")});
    }

    // A container over this fixture's database, with `observers` told of every provider it builds.
    std::unique_ptr<ProviderContainer> makeContainer(std::vector<ProviderOverride> extra = {},
                                                     std::vector<std::shared_ptr<ProviderObserver>> observers = {})
    {
        extra.push_back(overrideWithValue(databaseProvider, db));
        return std::make_unique<ProviderContainer>(std::move(extra), std::move(observers));
    }
    // Keeps `p` alive in `c` while the subscription lives, as a screen watching it would.
    template <typename T>
    Subscription keep(ProviderContainer &c, const Provider<T> &p)
    {
        return c.listen<T>(p, [](const T &) {});
    }

    // Seconds since the epoch of the fake wall clock, as stored.
    qint64 nowSeconds() const { return time->now().toSecsSinceEpoch(); }

    std::shared_ptr<SessionEpoch> epoch = std::make_shared<SessionEpoch>();
    std::shared_ptr<SyncSessionGate> gate;
    std::shared_ptr<SyncRepository> syncRepository;
    std::shared_ptr<QuizReplayClient> quizRepository;
    std::shared_ptr<CloudSyncManager> manager;
};
