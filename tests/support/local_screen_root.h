#pragma once

#include "app/core/db/app_database.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/shared_preferences_provider.h"
#include "app/platform/preferences_store.h"
#include "tests/support/fake_network_info.h"
#include "tests/support/fake_time.h"
#include "tests/support/on_fake_time.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_harness.h"

#include <QTemporaryDir>

#include <memory>

// The signed-in root over a database and preferences of its own in a temporary folder, one fake clock and
// reachability set by hand. The root closes before the database.
struct LocalScreenRoot : ScreenRoot {
    QTemporaryDir dir;
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<AppDatabase> database = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("db.sqlite")));
    std::shared_ptr<PreferencesStore> preferences = std::make_shared<PreferencesStore>(dir.filePath(QStringLiteral("prefs.json")));
    std::shared_ptr<FakeNetworkInfo> network = std::make_shared<FakeNetworkInfo>();

    // The application's clocks on `time`, its database and its preferences, then `more`.
    std::vector<ProviderOverride> localOverrides(std::initializer_list<ProviderOverride> more = {}) const
    {
        std::vector<ProviderOverride> overrides = onFakeTime(time, {overrideWithValue(databaseProvider, database),
                                                                    overrideWithValue(sharedPreferencesProvider, preferences)});
        overrides.insert(overrides.end(), more);
        return overrides;
    }

    ~LocalScreenRoot() override
    {
        closeRoot();
        runTask(database->close());
    }
};
