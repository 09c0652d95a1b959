/*
 * Wipes per-learner storage in two independent halves: first the preferences whose keys are not
 * kept, then the whole database through clearAllData. Each half catches its own failure, logs it
 * as a warning and lets the next half run, so wipe itself completes normally.
 */
#include "app/core/session/session_storage_cleaner.h"

#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"

#include <QSet>

SessionStorageCleaner::SessionStorageCleaner(std::shared_ptr<AppDatabase> database, PreferencesAccessor preferences)
    : database_(std::move(database)), preferences_(std::move(preferences))
{
}

bool SessionStorageCleaner::keeps(const QString &key)
{
    static const QSet<QString> kept = {
        QStringLiteral("has_completed_onboarding"), QStringLiteral("has_seen_notification_prompt"),
        QStringLiteral("bgm_enabled"),              QStringLiteral("sfx_enabled"),
        QStringLiteral("vtrl_install_marker"),      QStringLiteral("vtrl_student_clear_pending"),
        QStringLiteral("desktop_window_bounds"),    QStringLiteral("desktop_window_set_up_by")};
    // Apart from the fixed set, any key ending in "_profile_completed" also survives, for example
    // "abc_profile_completed".
    return kept.contains(key) || key.endsWith(QStringLiteral("_profile_completed"));
}

QCoro::Task<void> SessionStorageCleaner::wipe()
{
    std::exception_ptr prefsError;
    try {
        // A missing accessor, or one that returns null, is turned into a thrown error so it
        // follows the same warning path as a failed write.
        const std::shared_ptr<PreferencesStore> store = preferences_ ? preferences_() : nullptr;
        if (!store)
            throw std::runtime_error("the preferences store is not available");
        QStringList gone;
        for (const QString &key : store->getKeys())
            if (!keeps(key))
                gone << key;
        if (!store->removeKeys(gone))
            throw std::runtime_error("the preferences file could not be written");
    } catch (...) {
        prefsError = std::current_exception();
    }
    if (prefsError)
        AppLogger::w(QStringLiteral("SessionStorageCleaner: Non-fatal error clearing prefs: ") + exceptionText(prefsError));

    std::exception_ptr databaseError;
    try {
        if (!database_)
            throw std::runtime_error("the database is not available");
        // Awaited inside the try, so a failure thrown when the clear completes is caught and
        // logged here as well.
        co_await database_->clearAllData();
    } catch (...) {
        databaseError = std::current_exception();
    }
    if (databaseError)
        AppLogger::w(QStringLiteral("SessionStorageCleaner: Non-fatal error clearing database: ") + exceptionText(databaseError));
}
