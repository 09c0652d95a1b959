#include "app/core/providers/session_storage_cleaner_provider.h"

#include "app/core/providers/container_link.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/shared_preferences_provider.h"

const Provider<std::shared_ptr<SessionStorageCleaner>> sessionStorageCleanerProvider(
    QStringLiteral("sessionStorageCleanerProvider"), [](Ref &ref) {
        const ContainerLink link(ref);
        // The preferences store is read at wipe time, not when the cleaner is built.
        return std::make_shared<SessionStorageCleaner>(ref.watch(databaseProvider), [link]() -> std::shared_ptr<PreferencesStore> {
            return link.alive() ? link.read(sharedPreferencesProvider) : nullptr;
        });
    });
