#pragma once

#include "app/core/db/tables/ninja_config_data.h"
#include "app/core/db/tables/ninja_config_table.h"
#include "app/core/db/tables/ninja_config_table_companion.h"

#include <qcoro/qcorotask.h>

#include <optional>

class AppDatabase;

// The Raduza Dired tuning row (id 1).
class NinjaConfigDao {
public:
    explicit NinjaConfigDao(AppDatabase &db) : db_(db) {}
    const NinjaConfigTable &ninjaConfigTable() const;

    // Inserts, or updates the present columns of the row with the same id. Yields the connection's last
    // inserted row number (unchanged on the update path).
    QCoro::Task<qint64> upsertConfig(NinjaConfigTableCompanion config);
    // The row with id 1, or null.
    QCoro::Task<std::optional<NinjaConfigData>> getConfig();

private:
    AppDatabase &db_;
};
