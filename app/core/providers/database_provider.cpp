#include "app/core/providers/database_provider.h"

#include "app/core/utils/guarded_zone.h"

const Provider<std::shared_ptr<AppDatabase>> databaseProvider(
    QStringLiteral("databaseProvider"), [](Ref &ref) {
        auto db = std::make_shared<AppDatabase>();
        ref.onDispose([db]() {
            // The shared pointer keeps the database alive until its connection has closed.
            spawnGuarded([db]() -> QCoro::Task<void> { co_await db->close(); });
        });
        return db;
    });
