#pragma once

// The application's services set up on one FakeTime, as the screen and controller tests open them.

#include "app/core/db/app_database.h"
#include "app/core/network/network_info.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/provider_container.h"
#include "app/core/sync/cloud_sync_manager.h"
#include "tests/support/fake_time.h"

#include <initializer_list>
#include <memory>
#include <vector>

// The application's three clocks (its timers, its wall clock and its monotonic clock) all on `time`, then `more`.
inline std::vector<ProviderOverride> onFakeTime(const std::shared_ptr<FakeTime> &time,
                                                std::initializer_list<ProviderOverride> more = {})
{
    std::vector<ProviderOverride> overrides{
        overrideWithValue(timerFactoryProvider, std::shared_ptr<TimerFactory>(time, time.get())),
        overrideWithValue(wallClockProvider, std::shared_ptr<WallClock>(time, time.get())),
        overrideWithValue(appClockProvider, std::shared_ptr<AppClock>(time, time.get())),
    };
    overrides.insert(overrides.end(), more);
    return overrides;
}

// `more` after what `overrides` holds (a later override of the same provider wins).
inline void appendOverrides(std::vector<ProviderOverride> &overrides, std::vector<ProviderOverride> more)
{
    for (ProviderOverride &o : more)
        overrides.push_back(std::move(o));
}

// A sync manager over `database` on `time` that asks `network` whether it may sync: a screen test keeps that
// offline, so the manager stays on this machine.
inline std::shared_ptr<CloudSyncManager> syncManagerOn(std::shared_ptr<AppDatabase> database, std::shared_ptr<INetworkInfo> network,
                                                       const std::shared_ptr<FakeTime> &time)
{
    return std::make_shared<CloudSyncManager>(CloudSyncManager::Dependencies{
        .database = std::move(database), .networkInfo = std::move(network), .timers = time, .monotonicClock = time,
        .wallClock = time});
}
