#pragma once

#include "app/core/db/table_info.h"
#include "app/core/db/tables/zuno_progress_companion.h"
#include "app/core/db/tables/zuno_progress_data.h"

// The table `zuno_progress`: the single row of block-coding progress.
class ZunoProgress : public Table<ZunoProgressData, ZunoProgressCompanion> {
public:
    explicit ZunoProgress(const QString &alias = {});
    ZunoProgress createAlias(const QString &alias) const { return ZunoProgress(alias); }
};
