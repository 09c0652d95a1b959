#pragma once

#include "app/core/db/table_info.h"
#include "app/core/db/tables/zuno_level_progress_companion.h"
#include "app/core/db/tables/zuno_level_progress_data.h"

// The table `zuno_level_progress`: one row per block-coding level that has earned stars.
class ZunoLevelProgress : public Table<ZunoLevelProgressData, ZunoLevelProgressCompanion> {
public:
    explicit ZunoLevelProgress(const QString &alias = {});
    ZunoLevelProgress createAlias(const QString &alias) const { return ZunoLevelProgress(alias); }
};
