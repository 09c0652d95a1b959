#pragma once

#include "app/core/api/api_client.h"
#include "app/core/db/app_database.h"
#include "app/core/db/db_session.h"
#include "app/core/managers/token_manager.h"
#include "app/platform/preferences_store.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/fake_identity_auth.h"
#include "tests/support/fake_network_info.h"
#include "tests/support/fake_time.h"
#include "tests/support/log_capture.h"
#include "tests/support/memory_key_store.h"
#include "tests/support/run_task.h"

#include <QTemporaryDir>

#include <memory>

// A signed-in learner's REST client against the fake back end on 127.0.0.1 (real sockets), a real database
// file, preferences in a temporary folder, reachability set by hand and one fake clock. The log starts empty.
struct SignedInBackend {
    SignedInBackend()
        : prefs(std::make_shared<PreferencesStore>(dir.filePath(QStringLiteral("prefs.json")))),
          tokens(std::make_shared<TokenManager>(keys, identity, time, [this]() { return prefs.get(); })),
          db(std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("db.sqlite"))))
    {
        identity->signIn();
        api = std::make_shared<APIClient>(APIClient::Options{server.baseUrl(), std::nullopt, {}, tokens, time, time});
        LogCapture::clear();
    }
    ~SignedInBackend() { runTask(db->close()); }
    SignedInBackend(const SignedInBackend &) = delete;
    SignedInBackend &operator=(const SignedInBackend &) = delete;

    // A statement on the database thread, awaited.
    template <typename F>
    auto onDb(F job)
    {
        return runTask(db->run(std::move(job)));
    }

    FakeHttpServer server;
    QTemporaryDir dir;
    std::shared_ptr<PreferencesStore> prefs;
    std::shared_ptr<MemoryKeyStore> keys = std::make_shared<MemoryKeyStore>();
    std::shared_ptr<FakeIdentityAuth> identity = std::make_shared<FakeIdentityAuth>();
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<TokenManager> tokens;
    std::shared_ptr<AppDatabase> db;
    std::shared_ptr<FakeNetworkInfo> network = std::make_shared<FakeNetworkInfo>();
    std::shared_ptr<APIClient> api;
};
