/*
 * Defines the streak service provider over the container's database and wall clock.
 */
#include "app/core/providers/streak_service_provider.h"

#include "app/core/providers/clock_providers.h"
#include "app/core/providers/database_provider.h"

const Provider<std::shared_ptr<StreakService>> streakServiceProvider(
    QStringLiteral("streakServiceProvider"), [](Ref &ref) {
        // Watching the database rebuilds the service when the database provider changes; the clock
        // is only read.
        return std::make_shared<StreakService>(ref.watch(databaseProvider), ref.read(wallClockProvider));
    });
