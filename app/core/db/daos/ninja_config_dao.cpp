/*
 * Writes and reads the config row through AppDatabase::run, keyed on id.
 */
#include "app/core/db/daos/ninja_config_dao.h"

#include "app/core/db/app_database.h"
#include "app/core/db/tables/ninja_config_data.h"
#include "app/core/db/tables/ninja_config_table.h"
#include "app/core/db/tables/ninja_config_table_companion.h"

const NinjaConfigTable &NinjaConfigDao::ninjaConfigTable() const { return db_.ninjaConfigTable(); }

QCoro::Task<qint64> NinjaConfigDao::upsertConfig(NinjaConfigTableCompanion config)
{
    const NinjaConfigTable *table = &db_.ninjaConfigTable();
    return db_.run([table, columns = config.toColumns()](DbSession &s) {
        // Conflicts are matched on id alone. getConfig only ever reads id 1, so it does not return
        // a row stored under another id.
        return s.insertOnConflictUpdate(*table, columns, {QStringLiteral("id")});
    });
}

QCoro::Task<std::optional<NinjaConfigData>> NinjaConfigDao::getConfig()
{
    const NinjaConfigTable *table = &db_.ninjaConfigTable();
    return db_.run([table](DbSession &s) {
        return s.selectFirst(*table, QStringLiteral("\"id\" = ?"), {qint64(1)});
    });
}
