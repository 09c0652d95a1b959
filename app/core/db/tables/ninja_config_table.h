#pragma once

#include "app/core/db/table_info.h"
#include "app/core/db/tables/ninja_config_table_companion.h"
#include "app/core/db/tables/ninja_config_data.h"

// The table `ninja_config_table`: the single row (id 1) of Raduza Dired tuning values from the backend.
class NinjaConfigTable : public Table<NinjaConfigData, NinjaConfigTableCompanion> {
public:
    explicit NinjaConfigTable(const QString &alias = {});
    NinjaConfigTable createAlias(const QString &alias) const { return NinjaConfigTable(alias); }
};
