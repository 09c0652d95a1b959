/*
 * Writes a backend profile change into the local users table, trying a patch first and inserting a
 * full row only when the patch touched no row.
 */
#include "app/core/db/user_profile_writer.h"

QCoro::Task<void> writeUserProfile(UserDao &dao, QString uid, UserProfileFields fields, std::optional<IdentityUser> account)
{
    if (fields.isEmpty())
        co_return;
    UsersCompanion patch;
    if (fields.displayName)
        patch.displayName = *fields.displayName;
    if (fields.avatarKey)
        patch.avatarKey = std::optional<QString>(*fields.avatarKey);
    if (fields.ageCategory)
        patch.ageCategory = std::optional<QString>(*fields.ageCategory);
    if (fields.ageRange)
        patch.ageRange = std::optional<QString>(*fields.ageRange);
    if (fields.registrationStatus)
        patch.registrationStatus = std::optional<QString>(*fields.registrationStatus);
    // A positive count ends the write; zero means there is no row for uid yet, so a whole row is
    // built below.
    const int updated = co_await dao.patchUser(uid, patch);
    if (updated > 0)
        co_return;
    UsersCompanion row = patch;
    row.uid = uid;
    row.email = account && account->email ? *account->email : QString();
    // A present field beats the account's value, so a present empty name stays empty rather than
    // falling back to the account's name.
    row.displayName = fields.displayName ? *fields.displayName : (account && account->displayName ? *account->displayName : QString());
    row.avatarKey = std::optional<QString>(fields.avatarKey ? *fields.avatarKey : (account && account->photoUrl ? *account->photoUrl : QString()));
    co_await dao.upsertUser(row);
}
