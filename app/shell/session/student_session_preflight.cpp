/*
 * Clears pupil credentials before any view exists. A missing install marker deletes the session,
 * legacy-token and last-school keys. A classroom workstation, or an unknown answer, deletes the
 * stored session. The token manager is then restored. A stored session found on either path, a
 * known workstation or a discarded restore ends in one wipe of the local stores.
 */
#include "app/shell/session/student_session_preflight.h"

#include "app/core/utils/app_logger.h"

#include <optional>

namespace {

const QString kLastSchoolKey = QStringLiteral("vtrl_last_school");

// True when a pupil session is stored, false when none, none when the store cannot be read.
std::optional<bool> hasStoredSession(SecureKeyStore &store)
{
    const auto stored = store.read(TokenManager::kSessionKey);
    if (!stored)
        return std::nullopt;
    // A readable key holding an empty value counts as no session.
    return stored->has_value() && !stored->value().isEmpty();
}

void deleteKey(SecureKeyStore &store, const QString &key)
{
    const auto removed = store.remove(key);
    if (!removed)
        AppLogger::w(QStringLiteral("Student session preflight: could not delete ") + key + QStringLiteral(": ") + removed.error());
}

} // namespace

QCoro::Task<void> runStudentSessionPreflight(StudentSessionPreflightInput input)
{
    SecureKeyStore &store = *input.keyStore;
    bool wipe = false;

    if (!input.preferences->containsKey(kInstallMarkerKey)) {
        // A failed read still deletes the keys below but does not force the wipe.
        if (hasStoredSession(store) == true)
            wipe = true;
        for (const QString &key : {TokenManager::kSessionKey, TokenManager::kLegacyTokenKey, kLastSchoolKey})
            deleteKey(store, key);
        input.preferences->setBool(kInstallMarkerKey, true);
    }

    std::optional<bool> workstation;
    try {
        QCoro::Task<bool> check = input.isClassroomWorkstation();
        workstation = co_await std::move(check);
    } catch (...) {
        // A throw leaves the answer unknown, which the check below treats like a workstation.
        workstation.reset();
    }

    if (workstation != false) {
        const std::optional<bool> stored = hasStoredSession(store);
        // Deletes on an unreadable store too; only a key known to be absent is left alone.
        if (stored != false)
            deleteKey(store, TokenManager::kSessionKey);
        if (stored == true)
            wipe = true;
    }
    if (workstation == true)
        wipe = true;

    bool discarded = false;
    try {
        QCoro::Task<bool> restoring = input.tokens->restore();
        // restore reports whether it discarded the token; a throw counts as nothing discarded.
        discarded = co_await std::move(restoring);
    } catch (...) {
        discarded = false;
    }
    if (discarded || wipe) {
        QCoro::Task<void> wiping = input.wipe();
        co_await std::move(wiping);
    }
}
