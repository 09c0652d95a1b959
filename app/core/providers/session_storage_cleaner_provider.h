#pragma once

#include "app/core/providers/provider_container.h"
#include "app/core/session/session_storage_cleaner.h"

#include <memory>

// The wipe over the current database; rebuilt when the database provider changes.
extern const Provider<std::shared_ptr<SessionStorageCleaner>> sessionStorageCleanerProvider;
