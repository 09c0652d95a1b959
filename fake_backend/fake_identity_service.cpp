/*
 * Imitates the identity service's REST endpoints on a FakeHttpServer. The constructor registers
 * one POST handler per account operation plus one for token refresh, and each handler checks the
 * API key and body before reaching the operation. Accounts live in accounts_, keyed by uid; by
 * default, id and refresh tokens are counter-built strings kept in idTokens_ and refreshTokens_.
 * Each storage_ hook that is set either replaces one default (uid, clock, password hashing, token
 * minting and lookup) or is told of a change (saved, removed, reset mail), so a stateful back end
 * can persist accounts and issue its own tokens.
 */
#include "fake_backend/fake_identity_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

// The message appears both at the top level and in a one-entry errors array, and the numeric code
// equals the HTTP status sent.
FakeReply identityError(const QString &message, int status)
{
    const QJsonObject error{{QStringLiteral("code"), status},
                            {QStringLiteral("message"), message},
                            {QStringLiteral("errors"),
                             QJsonArray{QJsonObject{{QStringLiteral("message"), message},
                                                    {QStringLiteral("domain"), QStringLiteral("global")},
                                                    {QStringLiteral("reason"), QStringLiteral("invalid")}}}}};
    return FakeReply::json(status, QJsonObject{{QStringLiteral("error"), error}});
}

FakeIdentityService::FakeIdentityService(FakeHttpServer &server, QString apiKey, QString identityPrefix, QString tokenPrefix)
    : server_(server), apiKey_(std::move(apiKey)), identityPrefix_(std::move(identityPrefix)), tokenPrefix_(std::move(tokenPrefix))
{
    // The handlers capture this, so the service must stay alive for as long as the server can call
    // them.
    for (const QString &operation : {QStringLiteral("signUp"), QStringLiteral("signInWithPassword"),
                                     QStringLiteral("signInWithIdp"), QStringLiteral("sendOobCode"),
                                     QStringLiteral("update"), QStringLiteral("lookup"), QStringLiteral("delete")}) {
        server_.handle(QStringLiteral("POST"), operationPath(operation),
                       [this, operation](const RecordedRequest &request) { return dispatch(operation, request); });
    }
    server_.handle(QStringLiteral("POST"), tokenPath(), [this](const RecordedRequest &request) { return refresh(request); });
}

QString FakeIdentityService::addAccount(const QString &email, const QString &password, const QString &displayName,
                                        const QString &photoUrl)
{
    Account account;
    // Without a hook, uids come from next_, a counter shared with the token strings: a first
    // account gets "uid-1", and its first id token then gets "idt-uid-1-2".
    account.uid = storage_.newUid ? storage_.newUid() : QStringLiteral("uid-%1").arg(++next_);
    account.email = email;
    // An empty password stays empty, which passwordMatches never accepts, so such an account can
    // sign in only through an identity provider.
    account.password = password.isEmpty() ? QString() : storedPassword(password);
    account.displayName = displayName;
    account.photoUrl = photoUrl;
    // Without a hook, each new account is stamped 1000 ms after the previous one.
    account.createdAtMs = storage_.nowMs ? storage_.nowMs() : (clockMs_ += 1000);
    account.providers = {QStringLiteral("password")};
    accounts_.insert(account.uid, account);
    save(account.uid);
    return account.uid;
}

// Puts back an account as given, without calling save or advancing next_; an account with the same
// uid is replaced.
void FakeIdentityService::restoreAccount(const Account &account) { accounts_.insert(account.uid, account); }

void FakeIdentityService::setPassword(const QString &uid, const QString &password)
{
    if (!accounts_.contains(uid))
        return;
    // The new value goes through storedPassword, so the hashing hook applies as it does in
    // addAccount.
    accounts_[uid].password = storedPassword(password);
    save(uid);
}

QString FakeIdentityService::storedPassword(const QString &password) const
{
    return storage_.hashPassword ? storage_.hashPassword(password) : password;
}

bool FakeIdentityService::passwordMatches(const Account &account, const QString &password) const
{
    // An empty stored password matches nothing, not even an empty input.
    if (account.password.isEmpty())
        return false;
    // With a hook, the stored value and the offered password go to checkPassword; otherwise the
    // two texts are compared directly.
    return storage_.checkPassword ? storage_.checkPassword(account.password, password) : account.password == password;
}

void FakeIdentityService::save(const QString &uid)
{
    // Only existing accounts are reported, so disable or setProviders on an unknown uid tells the
    // hook nothing.
    if (storage_.saved && accounts_.contains(uid))
        storage_.saved(accounts_.value(uid));
}

QString FakeIdentityService::mintIdToken(const QString &uid)
{
    // A hook-minted token isn't recorded in idTokens_; it is resolved later only through
    // uidOfIdToken.
    if (storage_.mintIdToken)
        return storage_.mintIdToken(uid, lifetime_);
    const QString idToken = QStringLiteral("idt-%1-%2").arg(uid).arg(++next_);
    idTokens_.insert(idToken, uid);
    return idToken;
}

void FakeIdentityService::addGoogleIdentity(const QString &googleIdToken, const QString &email, const QString &displayName)
{
    googleIdentities_.insert(googleIdToken, {email, displayName});
}

std::optional<FakeIdentityService::Account> FakeIdentityService::account(const QString &uid) const
{
    if (!accounts_.contains(uid))
        return std::nullopt;
    return accounts_.value(uid);
}

std::optional<FakeIdentityService::Account> FakeIdentityService::accountByEmail(const QString &email) const
{
    for (const Account &a : accounts_)
        if (a.email.compare(email, Qt::CaseInsensitive) == 0)
            return a;
    return std::nullopt;
}

void FakeIdentityService::disable(const QString &uid)
{
    if (accounts_.contains(uid))
        accounts_[uid].disabled = true;
    save(uid);
}

void FakeIdentityService::setProviders(const QString &uid, const QStringList &providers)
{
    if (accounts_.contains(uid))
        accounts_[uid].providers = providers;
    save(uid);
}

std::optional<QString> FakeIdentityService::uidForIdToken(const QString &idToken) const
{
    if (storage_.uidOfIdToken) {
        const std::optional<QString> uid = storage_.uidOfIdToken(idToken);
        // Both paths also require the account to still exist, so tokens of a removed account stop
        // resolving.
        return uid && accounts_.contains(*uid) ? uid : std::nullopt;
    }
    if (!idTokens_.contains(idToken) || !accounts_.contains(idTokens_.value(idToken)))
        return std::nullopt;
    return idTokens_.value(idToken);
}

void FakeIdentityService::revokeRefreshTokens(const QString &uid)
{
    // erase returns the next iterator, which keeps the loop valid while it removes entries.
    for (auto it = refreshTokens_.begin(); it != refreshTokens_.end();)
        it = it.value() == uid ? refreshTokens_.erase(it) : std::next(it);
}

QJsonObject FakeIdentityService::issueTokens(const Account &account)
{
    const QString idToken = mintIdToken(account.uid);
    QString refreshToken;
    if (storage_.mintRefreshToken) {
        refreshToken = storage_.mintRefreshToken(account.uid);
    } else {
        refreshToken = QStringLiteral("rt-%1-%2").arg(account.uid).arg(++next_);
        refreshTokens_.insert(refreshToken, account.uid);
    }
    // expiresIn is lifetime_ in seconds, sent as a string, and registered is always true.
    return QJsonObject{{QStringLiteral("kind"), QStringLiteral("identitytoolkit#VerifyPasswordResponse")},
                       {QStringLiteral("localId"), account.uid},
                       {QStringLiteral("email"), account.email},
                       {QStringLiteral("displayName"), account.displayName},
                       {QStringLiteral("idToken"), idToken},
                       {QStringLiteral("registered"), true},
                       {QStringLiteral("refreshToken"), refreshToken},
                       {QStringLiteral("expiresIn"), QString::number(lifetime_)}};
}

std::optional<QString> FakeIdentityService::uidOfBody(const QJsonObject &body) const
{
    return uidForIdToken(body.value(QStringLiteral("idToken")).toString());
}

FakeReply FakeIdentityService::dispatch(const QString &operation, const RecordedRequest &request)
{
    // The key comes from the URL query, not the body, and a wrong key is rejected before the body
    // is parsed.
    if (request.query.queryItemValue(QStringLiteral("key")) != apiKey_)
        return identityError(QStringLiteral("API key not valid. Please pass a valid API key."));
    const QJsonDocument document = QJsonDocument::fromJson(request.body);
    if (!document.isObject())
        return identityError(QStringLiteral("INVALID_JSON_PAYLOAD"));
    const QJsonObject body = document.object();
    if (operation == QStringLiteral("signUp"))
        return signUp(body);
    if (operation == QStringLiteral("signInWithPassword"))
        return signInWithPassword(body);
    if (operation == QStringLiteral("signInWithIdp"))
        return signInWithIdp(body);
    if (operation == QStringLiteral("sendOobCode"))
        return sendOobCode(body);
    if (operation == QStringLiteral("update"))
        return update(body);
    if (operation == QStringLiteral("lookup"))
        return lookup(body);
    // Only the seven registered operations reach dispatch, so "delete" is the one that falls
    // through to here.
    return remove(body);
}

FakeReply FakeIdentityService::signUp(const QJsonObject &body)
{
    const QString email = body.value(QStringLiteral("email")).toString();
    const QString password = body.value(QStringLiteral("password")).toString();
    // Checks stop at the first failure in this order. The email check needs only an '@', so "ab@"
    // passes; a five-character password is weak, and six is enough.
    if (email.isEmpty())
        return identityError(QStringLiteral("MISSING_EMAIL"));
    if (!email.contains(QLatin1Char('@')))
        return identityError(QStringLiteral("INVALID_EMAIL"));
    if (password.isEmpty())
        return identityError(QStringLiteral("MISSING_PASSWORD"));
    if (password.size() < 6)
        return identityError(QStringLiteral("WEAK_PASSWORD : Password should be at least 6 characters"));
    if (accountByEmail(email))
        return identityError(QStringLiteral("EMAIL_EXISTS"));
    const QString uid = addAccount(email, password);
    return FakeReply::json(200, issueTokens(accounts_.value(uid)));
}

FakeReply FakeIdentityService::signInWithPassword(const QJsonObject &body)
{
    const QString email = body.value(QStringLiteral("email")).toString();
    const QString password = body.value(QStringLiteral("password")).toString();
    if (email.isEmpty())
        return identityError(QStringLiteral("INVALID_EMAIL"));
    if (password.isEmpty())
        return identityError(QStringLiteral("MISSING_PASSWORD"));
    const std::optional<Account> found = accountByEmail(email);
    // An unknown email and a wrong password give the same error. The disabled flag is checked only
    // after the credentials match, so a wrong password on a disabled account still reports bad
    // credentials.
    if (!found || !passwordMatches(*found, password))
        return identityError(QStringLiteral("INVALID_LOGIN_CREDENTIALS"));
    if (found->disabled)
        return identityError(QStringLiteral("USER_DISABLED : The user account has been disabled by an administrator."));
    return FakeReply::json(200, issueTokens(*found));
}

FakeReply FakeIdentityService::signInWithIdp(const QJsonObject &body)
{
    // postBody is a URL-encoded form carried as a JSON string. Its providerId must be google.com,
    // and its id_token must be one registered through addGoogleIdentity.
    const QUrlQuery postBody(body.value(QStringLiteral("postBody")).toString());
    const QString googleIdToken = postBody.queryItemValue(QStringLiteral("id_token"), QUrl::FullyDecoded);
    if (postBody.queryItemValue(QStringLiteral("providerId")) != QStringLiteral("google.com")
        || !googleIdentities_.contains(googleIdToken))
        return identityError(QStringLiteral("INVALID_IDP_RESPONSE : The supplied auth credential is malformed or has expired."));
    const auto [email, name] = googleIdentities_.value(googleIdToken);
    std::optional<Account> found = accountByEmail(email);
    QString uid;
    // An existing account with that email is linked: the provider is added once, and the account's
    // password and other providers stay.
    if (found) {
        uid = found->uid;
        if (!accounts_[uid].providers.contains(QStringLiteral("google.com")))
            accounts_[uid].providers << QStringLiteral("google.com");
    } else {
        // A new account gets no password, and google.com replaces the default provider list set by
        // addAccount.
        uid = addAccount(email, {}, name);
        accounts_[uid].providers = {QStringLiteral("google.com")};
    }
    // The link is saved before the disabled check, so a disabled account is still linked even
    // though this sign-in fails.
    save(uid);
    const Account &account = accounts_[uid];
    if (account.disabled)
        return identityError(QStringLiteral("USER_DISABLED"));
    QJsonObject reply = issueTokens(account);
    reply.insert(QStringLiteral("providerId"), QStringLiteral("google.com"));
    // true only when no account with that email existed before this call.
    reply.insert(QStringLiteral("isNewUser"), !found.has_value());
    return FakeReply::json(200, reply);
}

FakeReply FakeIdentityService::sendOobCode(const QJsonObject &body)
{
    if (body.value(QStringLiteral("requestType")).toString() != QStringLiteral("PASSWORD_RESET"))
        return identityError(QStringLiteral("INVALID_REQ_TYPE"));
    const QString email = body.value(QStringLiteral("email")).toString();
    if (!accountByEmail(email))
        return identityError(QStringLiteral("EMAIL_NOT_FOUND"));
    // The address is recorded as the request gave it, with its own case.
    resetMails_ << email;
    if (storage_.resetMailSent)
        storage_.resetMailSent(email);
    return FakeReply::json(200, QJsonObject{{QStringLiteral("email"), email}});
}

FakeReply FakeIdentityService::update(const QJsonObject &body)
{
    const std::optional<QString> uid = uidOfBody(body);
    if (!uid)
        return identityError(QStringLiteral("INVALID_ID_TOKEN"));
    // uidOfBody has confirmed the account exists, so indexing doesn't create an entry.
    Account &account = accounts_[*uid];
    // Presence of the key is what counts: a null or non-string value is stored as an empty string.
    if (body.contains(QStringLiteral("displayName")))
        account.displayName = body.value(QStringLiteral("displayName")).toString();
    if (body.contains(QStringLiteral("photoUrl")))
        account.photoUrl = body.value(QStringLiteral("photoUrl")).toString();
    // Deletions run after the sets, so a request that both sets and deletes the display name ends
    // with it empty.
    for (const QJsonValue &attribute : body.value(QStringLiteral("deleteAttribute")).toArray()) {
        if (attribute.toString() == QStringLiteral("DISPLAY_NAME"))
            account.displayName.clear();
        if (attribute.toString() == QStringLiteral("PHOTO_URL"))
            account.photoUrl.clear();
    }
    save(account.uid);
    return FakeReply::json(200, QJsonObject{{QStringLiteral("localId"), account.uid},
                                            {QStringLiteral("email"), account.email},
                                            {QStringLiteral("displayName"), account.displayName},
                                            {QStringLiteral("photoUrl"), account.photoUrl}});
}

FakeReply FakeIdentityService::lookup(const QJsonObject &body)
{
    const std::optional<QString> uid = uidOfBody(body);
    if (!uid)
        return identityError(QStringLiteral("INVALID_ID_TOKEN"));
    const Account &account = accounts_[*uid];
    QJsonArray providers;
    for (const QString &provider : account.providers)
        providers.append(QJsonObject{{QStringLiteral("providerId"), provider}, {QStringLiteral("email"), account.email}});
    // emailVerified is always false, times are milliseconds as strings, and lastLoginAt repeats
    // createdAt.
    QJsonObject record{{QStringLiteral("localId"), account.uid},
                       {QStringLiteral("email"), account.email},
                       {QStringLiteral("emailVerified"), false},
                       {QStringLiteral("providerUserInfo"), providers},
                       {QStringLiteral("createdAt"), QString::number(account.createdAtMs)},
                       {QStringLiteral("lastLoginAt"), QString::number(account.createdAtMs)}};
    // Empty names and photo URLs are left out rather than sent as "".
    if (!account.displayName.isEmpty())
        record.insert(QStringLiteral("displayName"), account.displayName);
    if (!account.photoUrl.isEmpty())
        record.insert(QStringLiteral("photoUrl"), account.photoUrl);
    return FakeReply::json(200, QJsonObject{{QStringLiteral("kind"), QStringLiteral("identitytoolkit#GetAccountInfoResponse")},
                                            {QStringLiteral("users"), QJsonArray{record}}});
}

FakeReply FakeIdentityService::remove(const QJsonObject &body)
{
    const std::optional<QString> uid = uidOfBody(body);
    if (!uid)
        return identityError(QStringLiteral("INVALID_ID_TOKEN"));
    // The account's local refresh tokens are dropped. Its id tokens stay in idTokens_ but stop
    // resolving, because uidForIdToken needs the account. The removed hook is called instead of
    // saved.
    accounts_.remove(*uid);
    revokeRefreshTokens(*uid);
    if (storage_.removed)
        storage_.removed(*uid);
    return FakeReply::json(200, QJsonObject{{QStringLiteral("kind"), QStringLiteral("identitytoolkit#DeleteAccountResponse")}});
}

FakeReply FakeIdentityService::refresh(const RecordedRequest &request)
{
    if (request.query.queryItemValue(QStringLiteral("key")) != apiKey_)
        return identityError(QStringLiteral("API key not valid. Please pass a valid API key."));
    // Unlike the other operations, the body here is a URL-encoded form, not JSON.
    const QUrlQuery form(QString::fromUtf8(request.body));
    if (form.queryItemValue(QStringLiteral("grant_type")) != QStringLiteral("refresh_token"))
        return identityError(QStringLiteral("INVALID_GRANT_TYPE"));
    const QString token = form.queryItemValue(QStringLiteral("refresh_token"), QUrl::FullyDecoded);
    // When the hook is set, it alone decides the owner; refreshTokens_ is consulted only without
    // it.
    const std::optional<QString> owner = storage_.uidOfRefreshToken
        ? storage_.uidOfRefreshToken(token)
        : (refreshTokens_.contains(token) ? std::optional<QString>(refreshTokens_.value(token)) : std::nullopt);
    // A token whose owner has been removed is treated like an unknown token.
    if (!owner || !accounts_.contains(*owner))
        return identityError(QStringLiteral("INVALID_REFRESH_TOKEN"));
    const Account &account = accounts_[*owner];
    if (account.disabled)
        return identityError(QStringLiteral("USER_DISABLED"));
    const QString idToken = mintIdToken(account.uid);
    // The same refresh token is returned unchanged, and only the id token is new; the keys here
    // are snake_case, unlike the other replies.
    return FakeReply::json(200, QJsonObject{{QStringLiteral("expires_in"), QString::number(lifetime_)},
                                            {QStringLiteral("token_type"), QStringLiteral("Bearer")},
                                            {QStringLiteral("refresh_token"), token},
                                            {QStringLiteral("id_token"), idToken},
                                            {QStringLiteral("user_id"), account.uid},
                                            {QStringLiteral("project_id"), QStringLiteral("vantrel-zuzu")}});
}
