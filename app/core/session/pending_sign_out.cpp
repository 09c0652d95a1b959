/*
 * Keeps one learner id under a fixed preferences key, fetching the store anew on each call; with
 * no store, nothing reads as pending and a record only logs a warning.
 */
#include "app/core/session/pending_sign_out.h"

#include "app/core/utils/app_logger.h"

namespace {
const QString kPendingSignOutKey = QStringLiteral("vtrl_sign_out_pending");
}

void PendingSignOut::record(const QString &userId)
{
    const std::shared_ptr<PreferencesStore> store = preferences_();
    // A failed or impossible write is only logged; the caller's sign-out carries on.
    if (!store || !store->setString(kPendingSignOutKey, userId))
        AppLogger::w(QStringLiteral("PendingSignOut: could not keep the confirmed sign-out"));
}

std::optional<QString> PendingSignOut::userId() const
{
    const std::shared_ptr<PreferencesStore> store = preferences_();
    if (!store || !store->containsKey(kPendingSignOutKey))
        return std::nullopt;
    return store->getString(kPendingSignOutKey);
}

void PendingSignOut::clear()
{
    const std::shared_ptr<PreferencesStore> store = preferences_();
    // Removal is tried only when the key exists, so clearing twice logs nothing.
    if (store && store->containsKey(kPendingSignOutKey) && !store->remove(kPendingSignOutKey))
        AppLogger::w(QStringLiteral("PendingSignOut: could not forget the finished sign-out"));
}
