#pragma once

#include "app/core/db/daos/user_dao.h"
#include "app/core/services/identity_auth.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// Profile fields a backend call changed; an absent field leaves its column alone (an empty text is present).
struct UserProfileFields {
    std::optional<QString> displayName;
    std::optional<QString> avatarKey;
    std::optional<QString> ageCategory;
    std::optional<QString> ageRange;
    std::optional<QString> registrationStatus;

    bool isEmpty() const { return !displayName && !avatarKey && !ageCategory && !ageRange && !registrationStatus; }
};

// Mirrors a profile change into the local users row of `uid`: patches the row with the present fields, or,
// when there is no row yet, inserts one with the e-mail, name and avatar of `account` as fallbacks (else
// empty texts). Nothing happens when no field is present.
QCoro::Task<void> writeUserProfile(UserDao &dao, QString uid, UserProfileFields fields, std::optional<IdentityUser> account);
