#pragma once

#include "app/core/db/table_info.h"
#include "app/core/db/tables/match_history_companion.h"
#include "app/core/db/tables/match_history_data.h"

// The table `match_history`: one row per online match known to the backend.
class MatchHistory : public Table<MatchHistoryData, MatchHistoryCompanion> {
public:
    explicit MatchHistory(const QString &alias = {});
    MatchHistory createAlias(const QString &alias) const { return MatchHistory(alias); }
};
