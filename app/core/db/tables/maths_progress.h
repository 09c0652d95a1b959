#pragma once

#include "app/core/db/table_info.h"
#include "app/core/db/tables/maths_progress_companion.h"
#include "app/core/db/tables/maths_progress_data.h"

// The table `maths_progress`: the single row of maths-challenge totals.
class MathsProgress : public Table<MathsProgressData, MathsProgressCompanion> {
public:
    explicit MathsProgress(const QString &alias = {});
    MathsProgress createAlias(const QString &alias) const { return MathsProgress(alias); }
};
