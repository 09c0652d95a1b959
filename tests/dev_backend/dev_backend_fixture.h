/*
 * Runs the real development backend in-process for each test and wires the program's own clients
 * to it. Construction starts the backend, which gets its own fake clock (`backendTime`), log
 * capture and match-seed source, and then builds the identity client, token manager and API client
 * on a separate program clock (`time`). Because the two clocks are separate, a test can age tokens
 * or attempts on the server alone. `startBackend` can be called again with other options; it
 * reuses the same data folder, so stored state outlives a restart, and it rebuilds the clients for
 * the new ports.
 */
#pragma once

#include "app/core/api/api_client.h"
#include "app/core/db/app_database.h"
#include "app/core/exceptions/api_error.h"
#include "app/core/exceptions/app_exception.h"
#include "app/core/managers/token_manager.h"
#include "app/core/services/app_update_gate.h"
#include "app/core/sync/snapshot_merge.h"
#include "app/core/session/classroom_workstation_reader.h"
#include "app/features/school_auth/data/repositories/student_auth_repository_impl.h"
#include "app/platform/identity/identity_client.h"
#include "app/platform/preferences_store.h"
#include "dev_backend/dev_backend.h"
#include "tests/support/fake_time.h"
#include "tests/support/memory_key_store.h"
#include "tests/support/run_task.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

// The status and error code a REST call ends with; 200 and nothing when it worked.
inline std::pair<int, QString> outcomeOf(QCoro::Task<QJsonValue> task)
{
    // Only the status and code are kept; a successful task's value is discarded. An error that
    // cannot be parsed gives 0 and an empty code, and exceptions of other types propagate.
    try {
        runTask(std::move(task));
    } catch (const HttpClientException &error) {
        const std::optional<ApiError> parsed = ApiError::fromDio(error);
        return {parsed ? parsed->statusCode : 0, parsed ? parsed->code : QString()};
    }
    return {200, QString()};
}

// The development backend started in-process on free ports of 127.0.0.1 with its data in a temporary
// folder, on a clock of its own, and the program's real REST client, token manager, identity client and
// pupil repository pointed at it.
class DevBackendFixture : public ::testing::Test {
protected:
    static inline const QString kSchoolId = QStringLiteral("school-brightwater");
    static inline const QString kPersonalEmail = QStringLiteral("sam.demo@vantrel.test");
    static inline const QString kPersonalPassword = QStringLiteral("demo-pass-1");
    static inline const QString kNewEmail = QStringLiteral("new.demo@vantrel.test");
    static inline const QString kNewPassword = QStringLiteral("demo-pass-2");

    // The backend is already running before GoogleTest calls SetUp, so subclasses can sign in
    // there.
    DevBackendFixture() { startBackend(); }

    void startBackend(BackendOptions options = {})
    {
        // The old backend is destroyed before the new one is built on the same data folder.
        backend.reset();
        // The fixture's folder always overrides any data folder passed in the options.
        options.dataDir = dataDir.path();
        BackendAddresses addresses; // every port 0: free ones
        // The aliasing shared_ptr shares ownership of the FakeTime but is typed as its
        // TimerFactory. The seed lambda reads nextMatchSeed at each call, so changes made later in
        // a test take effect.
        backend = std::make_unique<DevBackend>(
            DevBackend::Setup{options, addresses, backendTime.get(), std::shared_ptr<TimerFactory>(backendTime, backendTime.get()),
                              [this](const QString &line) { backendLog << line; }, backendTime.get(),
                              [this]() { return nextMatchSeed; }});
        const auto started = backend->start();
        // ASSERT inside a void function only returns from it, so after a failed start no clients
        // are made.
        ASSERT_TRUE(started.has_value()) << started.error().toStdString();
        // The ports are free ones chosen anew on each start, so every client must be rebuilt
        // against the new port.
        makeClients();
    }

    void makeClients()
    {
        IdentityClient::Config config;
        config.baseUrl = QStringLiteral("http://127.0.0.1:%1/identity/v1").arg(backend->httpPort());
        config.tokenBaseUrl = QStringLiteral("http://127.0.0.1:%1/securetoken/v1").arg(backend->httpPort());
        config.apiKey = QStringLiteral("dev-api-key");
        config.keyStore = keys;
        // The identity client and token manager run on the program clock, never on the backend's
        // clock.
        config.clock = std::shared_ptr<WallClock>(time, time.get());
        config.timers = std::shared_ptr<TimerFactory>(time, time.get());
        identity = std::make_shared<IdentityClient>(config);
        tokens = std::make_shared<TokenManager>(keys, identity, std::shared_ptr<WallClock>(time, time.get()),
                                                [this]() { return &prefs; });
        api = client(true);
    }

    // Without tokens, the client sends no credentials. The version string is what the backend
    // compares against its required version, and any required version it reports is handed to the
    // update gate.
    std::shared_ptr<APIClient> client(bool withTokens, QString version = QStringLiteral("1.1.9"))
    {
        return std::make_shared<APIClient>(APIClient::Options{
            backend->apiBaseUrl(), AppBuildInfo{version, QStringLiteral("windows")},
            [this](std::optional<QString> v) { gate.require(std::move(v)); }, withTokens ? tokens : nullptr,
            std::shared_ptr<TimerFactory>(time, time.get()), std::shared_ptr<WallClock>(time, time.get())});
    }

    std::shared_ptr<StudentAuthRepositoryImpl> pupilRepository()
    {
        StudentAuthRepositoryImpl::Dependencies d;
        d.remote = std::make_shared<SchoolAuthRemoteDataSource>(client(false), api);
        d.local = std::make_shared<SchoolAuthLocalDataSource>(keys);
        d.tokens = tokens;
        // The workstation file is never created in appDir.
        d.workstation = std::make_shared<const ClassroomWorkstationReader>(appDir.filePath(QStringLiteral("none.json")));
        d.database = database;
        d.timers = std::shared_ptr<TimerFactory>(time, time.get());
        d.currentEpoch = [] { return qint64(1); };
        d.userCompanion = snapshotUserCompanion;
        // The merge records each snapshot for later inspection and always reports success.
        d.mergeSnapshot = [this](QJsonObject snapshot) -> QCoro::Task<bool> {
            snapshots.append(snapshot);
            co_return true;
        };
        return std::make_shared<StudentAuthRepositoryImpl>(std::move(d));
    }

    static InstitutionInfo school() { return InstitutionInfo{kSchoolId, QStringLiteral("Brightwater Primary School"), QStringLiteral("BWP01")}; }

    // Signs the pupil in through the program's repository; the token manager then holds the pupil token.
    StudentAccount signInPupil(const QString &username = QStringLiteral("ada.demo"), const QString &pin = QStringLiteral("1234"))
    {
        auto repository = pupilRepository();
        const Result<StudentAccount> account = runTask(repository->signIn(school(), username, pin));
        // EXPECT rather than ASSERT, so a failed sign-in still returns a default account and the
        // test goes on.
        EXPECT_TRUE(account.has_value()) << (account ? std::string() : account.error().message.toStdString());
        return account.value_or(StudentAccount{});
    }

    QJsonValue get(const QString &path)
    {
        auto task = api->get(path);
        return runTask(std::move(task));
    }
    QJsonValue post(const QString &path, const QJsonValue &body)
    {
        auto task = api->post(path, body);
        return runTask(std::move(task));
    }

    // Declaration order matters: appDir exists before prefs and database take paths in it, and
    // backend is destroyed before the clocks and the data folder it uses.
    QTemporaryDir dataDir;
    QTemporaryDir appDir;
    std::shared_ptr<FakeTime> backendTime = std::make_shared<FakeTime>();
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    QStringList backendLog;
    // The seed of the matches made from now on; none: random ones.
    std::optional<qint64> nextMatchSeed;
    std::unique_ptr<DevBackend> backend;
    PreferencesStore prefs{appDir.filePath(QStringLiteral("prefs.json"))};
    std::shared_ptr<MemoryKeyStore> keys = std::make_shared<MemoryKeyStore>();
    std::shared_ptr<AppDatabase> database = std::make_shared<AppDatabase>(appDir.filePath(QStringLiteral("db.sqlite")));
    std::shared_ptr<IdentityClient> identity;
    std::shared_ptr<TokenManager> tokens;
    std::shared_ptr<APIClient> api;
    AppUpdateGate gate;
    QList<QJsonObject> snapshots;
};
