/*
 * Registers the personal learner's routes on the shared router. Every handler authenticates first,
 * then checks the caller's kind and the body, and works through the user and progress stores of
 * the BackendContext. Login and the profile update create the personal user row from the identity
 * service's account when it is missing, then apply the body's profile members. readProfile reads
 * the optional text members into a UserStore::Profile and stops at the first member of the wrong
 * type.
 */
#include "dev_backend/modules/account_module.h"

#include "dev_backend/backend_context.h"
#include "dev_backend/backend_http.h"
#include "dev_backend/backend_router.h"
#include "dev_backend/progress_store.h"
#include "dev_backend/user_store.h"
#include "fake_backend/fake_identity_service.h"

namespace {
// The profile members of a login or profile body; a member of the wrong type is an error naming it.
std::expected<UserStore::Profile, QString> readProfile(const QJsonObject &body, bool withEmail)
{
    UserStore::Profile profile;
    // A table of member names and the Profile fields they fill, so every member is read the same
    // way; the pointers aim into the local profile, which outlives the loop.
    const struct {
        const char *key;
        std::optional<QString> *field;
    } fields[] = {{"displayName", &profile.displayName}, {"avatarKey", &profile.avatarKey},
                  {"ageCategory", &profile.ageCategory}, {"ageRange", &profile.ageRange},
                  {"registrationStatus", &profile.registrationStatus}, {"email", &profile.email}};
    for (const auto &field : fields) {
        // Skipped for the profile update, so PUT /users/me never takes an email from the body;
        // login reads it.
        if (!withEmail && QLatin1String(field.key) == QLatin1String("email"))
            continue;
        const auto value = optionalText(body, QString::fromLatin1(field.key));
        if (!value)
            return std::unexpected(value.error());
        *field.field = *value;
    }
    return profile;
}

FakeReply personalOnly()
{
    return FakeReply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Only personal accounts can do this"));
}
} // namespace

void AccountModule::install(BackendContext &context)
{
    BackendContext *ctx = &context;
    FakeIdentityService *identity = &identity_;

    context.router.add(QStringLiteral("POST"), QStringLiteral("/auth/login"), [ctx, identity](const BackendRequest &request) {
        const auto caller = ctx->authenticate(request.http);
        if (!caller)
            return caller.error();
        // The kind is checked before the body is read, so a pupil gets 403 even when the body is
        // malformed.
        if (caller->kind != QStringLiteral("personal"))
            return personalOnly();
        const auto body = jsonObjectBody(request.http);
        if (!body)
            return body.error();
        const auto profile = readProfile(*body, true);
        if (!profile)
            return validationFailed(profile.error());
        const auto account = identity->account(caller->subject);
        // When the identity service has no account for the subject, the row is ensured with empty
        // email and name.
        ctx->users.ensurePersonal(caller->subject, account ? account->email : QString(),
                                  account ? account->displayName : QString());
        // The profile is applied after the row is ensured, then the login time is recorded; the
        // reply is the caller's snapshot.
        ctx->users.update(caller->subject, *profile);
        ctx->users.touchLogin(caller->subject);
        return FakeReply::json(200, ctx->snapshotOf(caller->subject));
    });

    context.router.add(QStringLiteral("PATCH"), QStringLiteral("/auth/fcm-token"), [ctx](const BackendRequest &request) {
        const auto call = ctx->authenticateWithBody(request.http);
        if (!call)
            return call.error();
        const QJsonObject &body = call->body;
        // Push messages do not exist on the desktop: the token is checked and dropped.
        if (const auto token = requiredText(body, QStringLiteral("fcmToken")); !token)
            return validationFailed(token.error());
        return FakeReply::json(200, QJsonObject{{QStringLiteral("ok"), true}});
    });

    context.router.add(QStringLiteral("DELETE"), QStringLiteral("/user/account"), [ctx](const BackendRequest &request) {
        const auto caller = ctx->authenticate(request.http);
        if (!caller)
            return caller.error();
        if (caller->kind != QStringLiteral("personal"))
            return personalOnly();
        // The caller's progress and user row are both removed here; only personal callers reach
        // this.
        ctx->progress.removeUser(caller->subject);
        ctx->users.remove(caller->subject);
        // The caller's tokens are the identity service's: they stay valid for the account's deletion there, which
        // the program sends next (and which revokes them).
        return FakeReply::json(200, QJsonObject{{QStringLiteral("ok"), true}});
    });

    context.router.add(QStringLiteral("PUT"), QStringLiteral("/users/me"), [ctx, identity](const BackendRequest &request) {
        const auto call = ctx->authenticateWithBody(request.http);
        if (!call)
            return call.error();
        const TokenClaims &caller = call->caller;
        const QJsonObject &body = call->body;
        const auto profile = readProfile(body, false);
        if (!profile)
            return validationFailed(profile.error());
        // A personal caller gets a row created on demand; any other caller must already have one,
        // or the call ends with 404.
        if (caller.kind == QStringLiteral("personal")) {
            const auto account = identity->account(caller.subject);
            ctx->users.ensurePersonal(caller.subject, account ? account->email : QString(),
                                      account ? account->displayName : QString());
        } else if (!ctx->users.exists(caller.subject)) {
            return notFound();
        }
        ctx->users.update(caller.subject, *profile);
        // value_or gives an empty user object when json returns none.
        return FakeReply::json(200, QJsonObject{{QStringLiteral("user"), ctx->users.json(caller.subject).value_or(QJsonObject())}});
    });
}
