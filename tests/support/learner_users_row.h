#pragma once

#include "app/core/providers/progress_providers.h"
#include "app/core/providers/provider_container.h"
#include "app/core/session/auth_user.h"

// The signed-in learner's users row, for harnesses that open the home page without the bootstrap: its
// greeting reads the signed-in user, and without a row it would ask the account service, whose clients need
// the configuration the bootstrap sets.
inline ProviderOverride learnerUsersRow(const QString &displayName = QStringLiteral("Test Learner"),
                                        const QString &uid = QStringLiteral("u1"))
{
    AuthUser user;
    user.uid = uid;
    user.displayName = displayName;
    return overrideWithValue(localUserProvider, AsyncValue<std::optional<AuthUser>>::data(user));
}
