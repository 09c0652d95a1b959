#pragma once

#include "app/core/db/app_database.h"
#include "app/core/providers/provider_container.h"

#include <memory>

// The local database. The bootstrap overrides it with the instance it created; without the override
// the provider builds its own and closes it when disposed.
extern const Provider<std::shared_ptr<AppDatabase>> databaseProvider;
