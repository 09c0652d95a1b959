#pragma once

#include "app/core/managers/token_manager.h"
#include "app/platform/preferences_store.h"
#include "app/platform/secure_key_store.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

// What the boot pre-flight of pupil sessions works on.
struct StudentSessionPreflightInput {
    // Wipes the local stores (the session storage cleaner).
    std::function<QCoro::Task<void>()> wipe;
    // Whether this computer is a classroom workstation; may throw.
    std::function<QCoro::Task<bool>()> isClassroomWorkstation;
    std::shared_ptr<PreferencesStore> preferences;
    std::shared_ptr<TokenManager> tokens;
    std::shared_ptr<SecureKeyStore> keyStore;
};

// Before any view exists: on a fresh installation forgets pupil credentials an earlier installation left,
// on a classroom workstation (or when that cannot be told) forgets the stored pupil session, restores the
// token manager, and wipes the local stores when a stale pupil session was found. Never fails.
QCoro::Task<void> runStudentSessionPreflight(StudentSessionPreflightInput input);

inline const QString kInstallMarkerKey = QStringLiteral("vtrl_install_marker");
