#pragma once

#include "app/core/db/tables/match_history.h"
#include "app/core/db/tables/match_history_companion.h"
#include "app/core/db/tables/match_history_data.h"

#include <qcoro/qcorotask.h>

#include <vector>

class AppDatabase;

// Online matches.
class MatchHistoryDao {
public:
    explicit MatchHistoryDao(AppDatabase &db) : db_(db) {}
    const MatchHistory &matchHistory() const;

    // A plain insert: an existing id fails with the database's constraint error.
    QCoro::Task<void> insertMatchHistory(MatchHistoryCompanion match);
    // Rows waiting for upload ("pending_sync" or "local_only"), in stored order.
    QCoro::Task<std::vector<MatchHistoryData>> getPendingMatchHistorySyncs();

private:
    AppDatabase &db_;
};
