/*
 * Builds the weekly quiz's data stack for tests on top of fakes: the API client talks to the fake
 * HTTP server through the token manager, the remote data source wraps that client, and the
 * repository wraps the data source. The preferences file and the SQLite file both live in one
 * QTemporaryDir, which is removed with the fixture. A single FakeTime instance feeds the token
 * manager, the API client and the time service, so one advance in a test moves every clock at
 * once. The helpers read the quiz_attempts table and this week's row through the same time service
 * the quiz code is given.
 */
#pragma once

#include "app/core/api/api_client.h"
#include "app/core/db/app_database.h"
#include "app/core/db/daos/quiz_dao.h"
#include "app/core/db/db_session.h"
#include "app/core/managers/token_manager.h"
#include "app/core/network/sntp_client.h"
#include "app/core/network/time_service.h"
#include "app/features/games/vantrel_quiz/data/datasources/quiz_remote_data_source.h"
#include "app/features/games/vantrel_quiz/data/repositories/quiz_repository_impl.h"
#include "app/platform/preferences_store.h"
#include "tests/support/counting_play_recorder.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/fake_identity_auth.h"
#include "tests/support/fake_network_info.h"
#include "tests/support/fake_sntp_server.h"
#include "tests/support/fake_time.h"
#include "tests/support/log_capture.h"
#include "tests/support/memory_key_store.h"
#include "tests/support/run_task.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// The weekly quiz's world: the fake backend on 127.0.0.1, a real database file, preferences, one fake clock,
// a network-time server that answers, hand-set reachability and a counting play recorder.
class QuizFixture : public ::testing::Test {
protected:
    // The initialiser list relies on declaration order. dir is declared before prefs and db, and
    // keys, identity and time get their default values before tokens, so each pointer passed here
    // is already built. The lambda captures this, so tokens reads prefs when it calls it, not at
    // construction.
    QuizFixture()
        : prefs(std::make_shared<PreferencesStore>(dir.filePath(QStringLiteral("prefs.json")))),
          tokens(std::make_shared<TokenManager>(keys, identity, time, [this]() { return prefs.get(); })),
          db(std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("db.sqlite"))))
    {
        // The fake identity is signed in before the API client exists, so every request a test
        // makes starts from a signed-in state.
        identity->signIn();
        // The one fake clock is passed in two parameter slots, so the client shares the clock that
        // the tests advance.
        api = std::make_shared<APIClient>(APIClient::Options{server.baseUrl(), std::nullopt, {}, tokens, time, time});
        remote = std::make_shared<QuizRemoteDataSource>(api);
        repository = std::make_shared<QuizRepositoryImpl>(remote);
        // The SNTP client points at the local fake server's port, so time sync never leaves the
        // machine.
        timeService = std::make_shared<TimeService>(
            time, std::make_shared<SntpClient>(QStringLiteral("127.0.0.1"), sntp.port(), time));
        // The sync is awaited here, so every test and helper starts with a time service that has
        // finished its first sync against the answering server.
        runTask(timeService->syncTime());
        // Cleared after setup, so log checks in a test see only lines written after construction.
        LogCapture::clear();
    }
    // The database is closed, and the close awaited, in the destructor body. This runs before any
    // member is destroyed, and db is destroyed before dir because members are destroyed in reverse
    // order of declaration.
    ~QuizFixture() override { runTask(db->close()); }

    // A statement on the database thread, awaited.
    template <typename F>
    auto onDb(F job)
    {
        // auto passes the job's own return type through, so rowCount gets a qint64 back rather
        // than a task.
        return runTask(db->run(std::move(job)));
    }
    qint64 rowCount()
    {
        return onDb([](DbSession &s) {
            // COUNT(*) yields one row with one column. front() takes that row, begin().value()
            // takes its first value, and std::get requires that value to be held as a qint64.
            return std::get<qint64>(s.select(QStringLiteral("SELECT COUNT(*) FROM quiz_attempts")).front().begin().value());
        });
    }
    // The week is computed from timeService->now(), the same synced clock the quiz code reads, so
    // it matches the row the app wrote for the current week.
    std::optional<QuizAttempt> thisWeeksRow() { return runTask(db->quizDao().getThisWeeksAttempt(timeService->now())); }
    // Uses the same clock as thisWeeksRow, so a test can compare a stored week id against this
    // value.
    QString weekNow() const { return AppDatabase::currentWeekId(timeService->now()); }

    // server and sntp are declared first, so they exist before the constructor asks for their base
    // URL and port.
    FakeHttpServer server;
    FakeSntpServer sntp;
    QTemporaryDir dir;
    std::shared_ptr<PreferencesStore> prefs;
    std::shared_ptr<MemoryKeyStore> keys = std::make_shared<MemoryKeyStore>();
    std::shared_ptr<FakeIdentityAuth> identity = std::make_shared<FakeIdentityAuth>();
    // Shared by the token manager, the API client and the time service. Advancing it moves all
    // three.
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<TokenManager> tokens;
    std::shared_ptr<AppDatabase> db;
    // Declared here but not wired into this fixture's stack; tests set its online flag directly.
    std::shared_ptr<FakeNetworkInfo> network = std::make_shared<FakeNetworkInfo>();
    std::shared_ptr<CountingPlayRecorder> recorder = std::make_shared<CountingPlayRecorder>();
    std::shared_ptr<APIClient> api;
    std::shared_ptr<QuizRemoteDataSource> remote;
    std::shared_ptr<QuizRepository> repository;
    std::shared_ptr<TimeService> timeService;
};
