#include "app/core/providers/session_storage_cleaner_provider.h"

#include "app/core/providers/database_provider.h"
#include "app/core/providers/shared_preferences_provider.h"

const Provider<std::shared_ptr<SessionStorageCleaner>> sessionStorageCleanerProvider(
    QStringLiteral("sessionStorageCleanerProvider"), [](Ref &ref) {
        std::weak_ptr<Ref> weak = ref.weak_from_this();
        // The preferences store is read at wipe time, not when the cleaner is built.
        return std::make_shared<SessionStorageCleaner>(ref.watch(databaseProvider), [weak]() -> std::shared_ptr<PreferencesStore> {
            auto self = weak.lock();
            return self ? self->read(sharedPreferencesProvider) : nullptr;
        });
    });
