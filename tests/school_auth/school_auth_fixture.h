/*
 * Builds the pupil sign-in stack for tests. One temporary directory holds the preferences file,
 * the SQLite database and the classroom file. Every object shares one FakeTime, one MemoryKeyStore
 * and one TokenManager. repository() wires a StudentAuthRepositoryImpl from these parts: two API
 * clients, a workstation reader over classroomFile, an epoch read live from the epoch field, and a
 * snapshot merge that records into merged and obeys mergeThrows and mergeKeepsSession. On teardown
 * every client made through client() is disposed, queued events run, and the captured log is
 * searched for the PIN and the token.
 */
#pragma once

#include "app/core/api/api_client.h"
#include "app/core/db/app_database.h"
#include "app/core/managers/token_manager.h"
#include "app/core/session/classroom_workstation_reader.h"
#include "app/features/school_auth/data/repositories/student_auth_repository_impl.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/fake_identity_auth.h"
#include "tests/support/fake_time.h"
#include "tests/support/log_capture.h"
#include "tests/support/memory_key_store.h"
#include "tests/support/run_task.h"
#include "tests/support/task_probe.h"
#include "app/core/db/tables/users_companion.h"

#include <vector>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// The pupil's data layer against the fake back end: real REST clients, a real database file, an in-memory
// key store, one FakeTime, and a session epoch the test moves by hand.
class SchoolAuthFixture : public ::testing::Test {
protected:
    // The teardown searches the captured log for these two values, so the tests use them as the
    // PIN and as the token of a successful login.
    static inline const QString kPin = QStringLiteral("4817");
    static inline const QString kToken = QStringLiteral("pupil-token-xyz");

    // Members are built in declaration order, so dir exists before prefs and database take paths
    // inside it, and time, keys and identity exist before tokens receives them. The token manager
    // reaches prefs only through a lambda that returns its address.
    SchoolAuthFixture()
        : prefs(dir.filePath(QStringLiteral("prefs.json"))),
          tokens(std::make_shared<TokenManager>(keys, identity, time, [this]() { return &prefs; })),
          database(std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("db.sqlite"))))
    {
        // This only names the path; the file exists once writeClassroom runs, and the provider
        // tests treat a missing file as a home computer.
        classroomFile = dir.filePath(QStringLiteral("classroom.json"));
    }
    ~SchoolAuthFixture() override
    {
        // As the container closes them: a request still in flight (a revoke the flow stopped waiting for) is
        // cancelled here, not left to fail and log while a later test runs.
        for (const auto &made : clients)
            made->dispose();
        // Runs the events queued by the disposals before the log is searched, so anything they log
        // still counts toward this test.
        deliverPostedEvents();
        // Fails the test for each secret found in the captured log, and prints the secret that
        // leaked.
        for (const QString &secret : {kPin, kToken})
            EXPECT_FALSE(LogCapture::contains(secret)) << secret.toStdString();
    }

    // Each call makes a new client against the fake server and keeps it for disposal. With
    // withTokens false the client gets no token manager.
    std::shared_ptr<APIClient> client(bool withTokens)
    {
        clients.push_back(std::make_shared<APIClient>(APIClient::Options{server.baseUrl(), std::nullopt, {},
                                                                         withTokens ? tokens : nullptr, time, time}));
        return clients.back();
    }

    // Truncates and rewrites the whole file. A failed open fails the test, but an ASSERT inside a
    // void helper returns only from the helper, so the caller keeps running.
    void writeClassroom(const QByteArray &contents)
    {
        QFile file(classroomFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
    }
    void makeWorkstation() { writeClassroom(R"({"workstation": true, "school": {"id": "s-lab", "name": "Lab School", "role": "lab"}})"); }

    // Each call builds a new repository with new clients but the same key store, token manager,
    // database and clock. A school saved or forgotten through one repository is therefore seen by
    // the next.
    std::shared_ptr<StudentAuthRepositoryImpl> repository()
    {
        StudentAuthRepositoryImpl::Dependencies d;
        // The first client is built without tokens and the second with them.
        d.remote = std::make_shared<SchoolAuthRemoteDataSource>(client(false), client(true));
        d.local = std::make_shared<SchoolAuthLocalDataSource>(keys);
        d.tokens = tokens;
        d.workstation = std::make_shared<const ClassroomWorkstationReader>(classroomFile);
        d.database = database;
        d.timers = time;
        // Reads epoch when called, so a test moves the session epoch by assigning the field.
        d.currentEpoch = [this]() { return epoch; };
        // Always copies the display name. Registration status and institution id are set only when
        // the JSON holds them as strings, and are left unset otherwise.
        d.userCompanion = [](const QString &uid, const QJsonObject &user) {
            UsersCompanion c = UsersCompanion::insert(uid, QString(), user.value(QStringLiteral("displayName")).toString());
            if (user.value(QStringLiteral("registrationStatus")).isString())
                c.registrationStatus = std::optional<QString>(user.value(QStringLiteral("registrationStatus")).toString());
            if (user.value(QStringLiteral("institutionId")).isString())
                c.institutionId = std::optional<QString>(user.value(QStringLiteral("institutionId")).toString());
            return c;
        };
        // Appends the snapshot before checking mergeThrows, so merged also counts merges that then
        // fail.
        d.mergeSnapshot = [this](QJsonObject snapshot) -> QCoro::Task<bool> {
            merged.append(snapshot);
            if (mergeThrows)
                throw std::runtime_error("disk full");
            co_return mergeKeepsSession;
        };
        return std::make_shared<StudentAuthRepositoryImpl>(std::move(d));
    }

    // User p-1 belongs to school s-1, which matches school() below; the status defaults to
    // completed.
    static QJsonObject pupilJson(QString status = QStringLiteral("completed"))
    {
        return QJsonObject{{"id", "p-1"}, {"displayName", "Ana"}, {"username", "ana"},
                           {"registrationStatus", status}, {"institutionId", "s-1"}};
    }
    static InstitutionInfo school() { return InstitutionInfo{QStringLiteral("s-1"), QStringLiteral("North School"), QStringLiteral("NS")}; }

    QTemporaryDir dir;
    QString classroomFile;
    FakeHttpServer server;
    std::vector<std::shared_ptr<APIClient>> clients; // every client made, closed when the test ends
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    PreferencesStore prefs;
    std::shared_ptr<MemoryKeyStore> keys = std::make_shared<MemoryKeyStore>();
    std::shared_ptr<FakeIdentityAuth> identity = std::make_shared<FakeIdentityAuth>();
    std::shared_ptr<TokenManager> tokens;
    std::shared_ptr<AppDatabase> database;
    qint64 epoch = 1;
    QList<QJsonObject> merged;
    bool mergeThrows = false;
    bool mergeKeepsSession = true;
};
