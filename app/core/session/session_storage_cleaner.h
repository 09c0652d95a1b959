#pragma once

#include "app/core/db/app_database.h"
#include "app/platform/preferences_store.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

// Leaves the computer clean for the next learner: every preference outside the keep-list of device settings
// and every database row go (the default rows come back). The kept preferences are never touched, so a
// failing write cannot lose the install marker or the window bounds.
class SessionStorageCleaner {
public:
    using PreferencesAccessor = std::function<std::shared_ptr<PreferencesStore>()>;

    SessionStorageCleaner(std::shared_ptr<AppDatabase> database, PreferencesAccessor preferences);

    // Never fails: each half logs its own failure as a warning and the other half still runs.
    QCoro::Task<void> wipe();

    // True for the device settings that survive a wipe.
    static bool keeps(const QString &key);

private:
    std::shared_ptr<AppDatabase> database_;
    PreferencesAccessor preferences_;
};
