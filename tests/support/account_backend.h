#pragma once

#include "app/core/api/api_client.h"
#include "app/core/db/app_database.h"
#include "app/core/db/daos/user_dao.h"
#include "app/core/db/tables/user.h"
#include "app/core/managers/token_manager.h"
#include "app/platform/identity/identity_client.h"
#include "app/platform/preferences_store.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/fake_identity_service.h"
#include "tests/support/fake_time.h"
#include "tests/support/memory_key_store.h"
#include "tests/support/run_task.h"

#include <QTemporaryDir>

#include <memory>
#include <optional>

// A personal account's clients against the fake identity service and REST back end on 127.0.0.1 (real
// sockets): the real identity client, token manager and REST client, a real database file, preferences in a
// temporary folder and one fake clock.
struct AccountBackend {
    // The learner's row in the local users table.
    std::optional<User> row(const QString &uid) { return runTask(db->userDao().getUser(uid)); }

    FakeHttpServer backend;
    FakeIdentityService service{backend};
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<MemoryKeyStore> keys = std::make_shared<MemoryKeyStore>();
    std::shared_ptr<IdentityClient> identity = std::make_shared<IdentityClient>(
        IdentityClient::Config{service.identityBaseUrl(), service.tokenBaseUrl(), service.apiKey(), keys, time, time});
    QTemporaryDir dir;
    PreferencesStore prefs{dir.filePath(QStringLiteral("prefs.json"))};
    std::shared_ptr<TokenManager> tokens = std::make_shared<TokenManager>(keys, identity, time, [this]() { return &prefs; });
    std::shared_ptr<APIClient> api = std::make_shared<APIClient>(APIClient::Options{backend.baseUrl(), std::nullopt, {}, tokens, time, time});
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("db.sqlite")));
};
