#pragma once

#include "app/core/db/table_info.h"
#include "app/core/db/tables/ninja_progress_companion.h"
#include "app/core/db/tables/ninja_progress_data.h"

// The table `ninja_progress`: the single row of Raduza Dired totals.
class NinjaProgress : public Table<NinjaProgressData, NinjaProgressCompanion> {
public:
    explicit NinjaProgress(const QString &alias = {});
    NinjaProgress createAlias(const QString &alias) const { return NinjaProgress(alias); }
};
