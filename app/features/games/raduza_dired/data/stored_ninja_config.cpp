/*
 * Reads the stored ninja tuning row and turns its ten spawn and fall values into a
 * NinjaGameConfig, giving no value when there is no row.
 */
#include "app/features/games/raduza_dired/data/stored_ninja_config.h"

#include "app/core/db/app_database.h"
#include "app/core/db/daos/ninja_config_dao.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"
#include "app/core/db/tables/ninja_config_data.h"

QCoro::Task<std::optional<NinjaGameConfig>> loadStoredNinjaConfig(std::shared_ptr<AppDatabase> database)
{
    std::optional<NinjaConfigData> row;
    // Opening the DAO and awaiting the read are both inside the try, so either one failing is
    // logged and returns none, the same as a missing row.
    try {
        NinjaConfigDao dao(*database);
        auto read = dao.getConfig();
        row = co_await std::move(read);
    } catch (...) {
        AppLogger::e(QStringLiteral("Failed to fetch local ninja config: ") + exceptionText(std::current_exception()));
        co_return std::nullopt;
    }
    if (!row)
        co_return std::nullopt;
    co_return NinjaGameConfig::fromStored(row->spawnRateEasy, row->spawnRateMedium, row->spawnRateHard,
                                          row->spawnRateScaleDivider, row->minSpawnRate, row->fallTimeEasy,
                                          row->fallTimeMedium, row->fallTimeHard, row->fallTimeScaleDivider,
                                          row->minFallTime);
}
