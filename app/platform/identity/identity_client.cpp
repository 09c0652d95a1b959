/*
 * Keeps one signed-in session against an identity REST service and a token service. The session
 * holds the user, the refresh token, and a cached ID token with its expiry. The refresh token and
 * user are persisted in a key store, and each user change is published to userChanges_. A sign-in
 * posts credentials, checks the reply, looks up the account record, then replaces the session.
 * idToken() refreshes the cached token near its expiry. generation_ rises on every sign-out and
 * every completed sign-in; each awaiting coroutine compares it with the value it started with and
 * drops stale results.
 */
#include "app/platform/identity/identity_client.h"

#include "app/core/utils/app_logger.h"
#include "app/core/utils/json_fields.h"
#include "app/platform/identity/identity_error_codes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

// The key-store entry that holds the JSON from persist(), read back by restore().
const QString IdentityClient::kStorageKey = QStringLiteral("vtrl_identity_user");

namespace {

// Refresh the ID token when less than this is left of it.
constexpr qint64 kRefreshMarginSeconds = 5 * 60;
// A service (or a proxy in front of it) that takes a request and never answers must not keep a sign-in busy
// for good: the wait ends in the network error.
constexpr std::chrono::seconds kIdentityReceiveTimeout{30};

// Writes only the fields that are set; creationTime is stored as decimal millisecond text, the
// same shape timeFromMillisText reads back.
QJsonObject userToJson(const IdentityUser &user)
{
    QJsonObject json{{QStringLiteral("uid"), user.uid}};
    if (user.email)
        json.insert(QStringLiteral("email"), *user.email);
    if (user.displayName)
        json.insert(QStringLiteral("displayName"), *user.displayName);
    if (user.photoUrl)
        json.insert(QStringLiteral("photoUrl"), *user.photoUrl);
    if (user.creationTime)
        json.insert(QStringLiteral("creationTime"), QString::number(user.creationTime->toMSecsSinceEpoch()));
    json.insert(QStringLiteral("providerIds"), QJsonArray::fromStringList(user.providerIds));
    return json;
}

// Accepts only decimal text, so a JSON number converts to an empty string and gives nullopt. For
// example, "1500" is 1.5 s after the epoch, while "-1" or "abc" give nullopt.
std::optional<QDateTime> timeFromMillisText(const QJsonValue &value)
{
    bool ok = false;
    const qint64 ms = value.toString().toLongLong(&ok);
    // Beyond year 9999 is not a creation time.
    if (!ok || ms < 0 || ms > 253402300799999LL)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(ms);
}

// A stored user without a uid is rejected whole, and restore() then treats the storage as damaged.
std::optional<IdentityUser> userFromJson(const QJsonObject &json)
{
    const QString uid = json.value(QStringLiteral("uid")).toString();
    if (uid.isEmpty())
        return std::nullopt;
    IdentityUser user;
    user.uid = uid;
    user.email = json_fields::nonEmptyText(json, QStringLiteral("email"));
    user.displayName = json_fields::nonEmptyText(json, QStringLiteral("displayName"));
    user.photoUrl = json_fields::nonEmptyText(json, QStringLiteral("photoUrl"));
    if (json.contains(QStringLiteral("creationTime")))
        user.creationTime = timeFromMillisText(json.value(QStringLiteral("creationTime")));
    // Provider ids that are not strings are skipped silently.
    for (const QJsonValue &id : json.value(QStringLiteral("providerIds")).toArray())
        if (id.isString())
            user.providerIds << id.toString();
    return user;
}

// The user record of an "accounts:lookup" reply.
IdentityUser userFromRecord(const QJsonObject &record)
{
    // The uid may come out empty here; callers compare it with the expected localId or the current
    // uid before using the user.
    IdentityUser user;
    user.uid = record.value(QStringLiteral("localId")).toString();
    user.email = json_fields::nonEmptyText(record, QStringLiteral("email"));
    user.displayName = json_fields::nonEmptyText(record, QStringLiteral("displayName"));
    user.photoUrl = json_fields::nonEmptyText(record, QStringLiteral("photoUrl"));
    user.creationTime = timeFromMillisText(record.value(QStringLiteral("createdAt")));
    // Duplicate provider ids are dropped, keeping the order in which they first appear.
    for (const QJsonValue &info : record.value(QStringLiteral("providerUserInfo")).toArray()) {
        const QString id = info.toObject().value(QStringLiteral("providerId")).toString();
        if (!id.isEmpty() && !user.providerIds.contains(id))
            user.providerIds << id;
    }
    // A record with no linked provider but a password hash counts as a password account.
    if (user.providerIds.isEmpty() && record.contains(QStringLiteral("passwordHash")))
        user.providerIds << QStringLiteral("password");
    return user;
}

IdentityException malformedReply()
{
    return IdentityException(QStringLiteral("internal-error"), QStringLiteral("The sign-in service sent an unreadable reply."));
}

} // namespace

// Restores before the first publish, so subscribers first see the stored user, or nullopt when
// there is none.
IdentityClient::IdentityClient(Config config) : config_(std::move(config))
{
    if (!config_.timers)
        config_.timers = std::make_shared<QtTimerFactory>();
    if (!config_.clock)
        config_.clock = std::make_shared<SystemWallClock>();
    identity_ = std::make_shared<HttpClient>(HttpClient::Config{config_.baseUrl, {}, std::chrono::milliseconds(15000), config_.timers});
    token_ = std::make_shared<HttpClient>(HttpClient::Config{config_.tokenBaseUrl, {}, std::chrono::milliseconds(15000), config_.timers});
    restore();
    userChanges_.add(currentUser());
}

IdentityClient::~IdentityClient() { dispose(); }

// Only closes the two HTTP clients; the session and the stored sign-in are kept.
void IdentityClient::dispose()
{
    identity_->close();
    token_->close();
}

std::optional<IdentityUser> IdentityClient::currentUser() const
{
    if (!session_)
        return std::nullopt;
    return session_->user;
}

// The read has three outcomes. A read error keeps storage untouched and leaves nobody signed in.
// An empty entry means nothing was stored. Unreadable content is removed. The restored session has
// no ID token, so the first idToken() call refreshes it.
void IdentityClient::restore()
{
    if (!config_.keyStore)
        return;
    const auto stored = config_.keyStore->read(kStorageKey);
    if (!stored) {
        AppLogger::w(QStringLiteral("IdentityClient: the stored sign-in could not be read: ") + stored.error());
        return;
    }
    if (!stored->has_value())
        return;
    const QJsonObject json = QJsonDocument::fromJson(stored->value().toUtf8()).object();
    const QString refreshToken = json.value(QStringLiteral("refreshToken")).toString();
    const std::optional<IdentityUser> user = userFromJson(json.value(QStringLiteral("user")).toObject());
    if (refreshToken.isEmpty() || !user) {
        AppLogger::w(QStringLiteral("IdentityClient: the stored sign-in is damaged; it was removed."));
        (void)config_.keyStore->remove(kStorageKey);
        return;
    }
    session_ = Session{*user, refreshToken, {}, {}};
}

// Stores only the refresh token and the user; the ID token and its expiry are never written.
void IdentityClient::persist()
{
    if (!config_.keyStore || !session_)
        return;
    const QJsonObject json{{QStringLiteral("refreshToken"), session_->refreshToken},
                           {QStringLiteral("user"), userToJson(session_->user)}};
    const auto written = config_.keyStore->write(kStorageKey, QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)));
    if (!written)
        AppLogger::w(QStringLiteral("IdentityClient: the sign-in could not be kept for the next start: ") + written.error());
}

void IdentityClient::publish()
{
    userChanges_.add(currentUser());
}

// Bumps the generation first, so any coroutine still awaiting with the old value discards its
// reply. It publishes only when a user was present, so repeated sign-outs emit nothing.
void IdentityClient::signOutLocally()
{
    ++generation_;
    const bool hadUser = session_.has_value();
    session_.reset();
    if (config_.keyStore) {
        const auto removed = config_.keyStore->remove(kStorageKey);
        if (!removed)
            AppLogger::w(QStringLiteral("IdentityClient: the stored sign-in could not be removed: ") + removed.error());
    }
    if (hadUser)
        publish();
}

QCoro::Task<void> IdentityClient::signOut()
{
    signOutLocally();
    co_return;
}

// Throws before any network use when the client is not configured. Every call carries the API key
// as the key query item and uses a 30 s receive timeout.
QCoro::Task<ApiResponse> IdentityClient::rawPost(std::shared_ptr<HttpClient> http, QString path, QJsonValue body, bool form)
{
    if (!isConfigured())
        throw IdentityErrorCodes::notConfigured();
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("key"), config_.apiKey);
    ApiRequest request = http->makeRequest(QStringLiteral("POST"), path, std::move(body), query);
    request.setHeader(QStringLiteral("Content-Type"),
                      form ? QStringLiteral("application/x-www-form-urlencoded") : QStringLiteral("application/json"));
    request.setHeader(QStringLiteral("Accept"), QStringLiteral("application/json"));
    request.receiveTimeout = kIdentityReceiveTimeout;
    ApiResponse response = co_await http->fetch(std::move(request));
    co_return response;
}

// An HTTP error that carries a reply becomes the service's own IdentityException. An error without
// a reply is rethrown unchanged. A successful reply that is not a JSON object counts as malformed.
QCoro::Task<QJsonObject> IdentityClient::post(QString path, QJsonObject body)
{
    std::optional<ApiResponse> response;
    std::optional<IdentityException> refused;
    try {
        response = co_await rawPost(identity_, path, body, false);
    } catch (const HttpClientException &e) {
        if (!e.response())
            throw;
        refused = IdentityErrorCodes::fromReplyBody(e.response()->body);
    }
    if (refused)
        throw *refused;
    if (!response->data.isObject())
        throw malformedReply();
    co_return response->data.toObject();
}

// Does nothing without a session or an ID token. The expiry is read as text first, then as a
// number, defaulting to 3600, and clamped to 0..86400: "3600" gives now plus one hour, and 100000
// gives one day. The refresh token is replaced only when the reply has one.
void IdentityClient::acceptTokens(const QJsonObject &reply, const QString &idKey, const QString &refreshKey,
                                  const QString &expiresKey)
{
    if (!session_)
        return;
    const QString idToken = reply.value(idKey).toString();
    if (idToken.isEmpty())
        return;
    bool ok = false;
    qint64 expiresIn = reply.value(expiresKey).toString().toLongLong(&ok);
    if (!ok)
        expiresIn = reply.value(expiresKey).toInteger(3600);
    expiresIn = std::clamp<qint64>(expiresIn, 0, 24 * 3600);
    session_->idToken = idToken;
    session_->idTokenExpiry = config_.clock->now().addSecs(expiresIn);
    const QString refreshToken = reply.value(refreshKey).toString();
    if (!refreshToken.isEmpty())
        session_->refreshToken = refreshToken;
}

// Uses only the first user in the reply; an empty list or a non-object entry throws
// USER_NOT_FOUND.
QCoro::Task<QJsonObject> IdentityClient::lookupRecord(QString token)
{
    const QString path = QStringLiteral("/accounts:lookup");
    const QJsonObject request = QJsonObject{{QStringLiteral("idToken"), token}};
    auto call = post(path, request);
    const QJsonObject reply = co_await std::move(call);
    const QJsonArray users = reply.value(QStringLiteral("users")).toArray();
    if (users.isEmpty() || !users.first().isObject())
        throw IdentityErrorCodes::fromServiceCode(QStringLiteral("USER_NOT_FOUND"));
    co_return users.first().toObject();
}

namespace {
IdentityException identityClientInterruptedSignIn()
{
    return IdentityException(QStringLiteral("internal-error"), QStringLiteral("The sign-in was interrupted."));
}
} // namespace

QCoro::Task<QJsonObject> IdentityClient::postSignIn(QString path, QJsonObject body, quint64 generation)
{
    auto call = post(path, body);
    const QJsonObject reply = co_await std::move(call);
    // A sign-out or another sign-in completed during the request, so this reply no longer belongs
    // to the current attempt.
    if (generation != generation_)
        throw identityClientInterruptedSignIn();
    // The service refuses some sign-ins inside a 200 reply: an address that belongs to a password account
    // asks for confirmation, and an error word may come as "errorMessage".
    if (reply.value(QStringLiteral("needConfirmation")).toBool())
        throw IdentityErrorCodes::fromServiceCode(QStringLiteral("NEED_CONFIRMATION"));
    const QJsonValue errorMessage = reply.value(QStringLiteral("errorMessage"));
    if (errorMessage.isString() && !errorMessage.toString().trimmed().isEmpty())
        throw IdentityErrorCodes::fromServiceCode(errorMessage.toString().section(QStringLiteral(" : "), 0, 0).trimmed());
    co_return reply;
}

QCoro::Task<IdentityUser> IdentityClient::completeSignIn(QJsonObject reply, quint64 generation)
{
    const QString localId = reply.value(QStringLiteral("localId")).toString();
    const QString idToken = reply.value(QStringLiteral("idToken")).toString();
    const QString refreshToken = reply.value(QStringLiteral("refreshToken")).toString();
    // All three values are required and are checked before the extra lookup request is made.
    if (localId.isEmpty() || idToken.isEmpty() || refreshToken.isEmpty())
        throw malformedReply();
    if (generation != generation_)
        throw identityClientInterruptedSignIn();
    const QJsonObject record = co_await lookupRecord(idToken);
    if (generation != generation_)
        throw identityClientInterruptedSignIn();
    IdentityUser user = userFromRecord(record);
    if (user.uid != localId)
        throw malformedReply();
    // The generation is bumped before the new session is set, so calls started under the previous
    // state drop their results. acceptTokens needs session_ set, and persist then publish follow
    // in that order.
    ++generation_;
    session_ = Session{user, refreshToken, {}, {}};
    acceptTokens(reply, QStringLiteral("idToken"), QStringLiteral("refreshToken"), QStringLiteral("expiresIn"));
    persist();
    publish();
    AppLogger::i(QStringLiteral("IdentityClient: signed in ") + user.uid);
    co_return user;
}

QCoro::Task<IdentityUser> IdentityClient::signInWithPassword(QString email, QString password)
{
    return signInWithEmail(QStringLiteral("/accounts:signInWithPassword"), std::move(email), std::move(password));
}

QCoro::Task<IdentityUser> IdentityClient::signUp(QString email, QString password)
{
    return signInWithEmail(QStringLiteral("/accounts:signUp"), std::move(email), std::move(password));
}

QCoro::Task<IdentityUser> IdentityClient::signInWithEmail(QString path, QString email, QString password)
{
    // Any existing session is dropped first, so a failed sign-in leaves nobody signed in. The
    // generation is read after that drop.
    if (session_)
        signOutLocally();
    const quint64 generation = generation_;
    const QJsonObject body{{QStringLiteral("email"), email},
                           {QStringLiteral("password"), password},
                           {QStringLiteral("returnSecureToken"), true}};
    auto call = postSignIn(path, body, generation);
    const QJsonObject reply = co_await std::move(call);
    IdentityUser user = co_await completeSignIn(reply, generation);
    co_return user;
}

namespace {
// postBody is itself a URL-encoded string inside the JSON, with both tokens percent-encoded, and
// the provider fixed to google.com.
QJsonObject idpBody(const GoogleCredential &credential)
{
    QUrlQuery postBody;
    postBody.addQueryItem(QStringLiteral("id_token"), QString::fromLatin1(QUrl::toPercentEncoding(credential.idToken)));
    postBody.addQueryItem(QStringLiteral("access_token"), QString::fromLatin1(QUrl::toPercentEncoding(credential.accessToken)));
    postBody.addQueryItem(QStringLiteral("providerId"), QStringLiteral("google.com"));
    return QJsonObject{{QStringLiteral("postBody"), postBody.toString(QUrl::FullyEncoded)},
                       {QStringLiteral("requestUri"), QStringLiteral("http://localhost")},
                       {QStringLiteral("returnIdpCredential"), true},
                       {QStringLiteral("returnSecureToken"), true}};
}
} // namespace

QCoro::Task<IdentityUser> IdentityClient::signInWithGoogle(GoogleCredential credential)
{
    if (session_)
        signOutLocally();
    const quint64 generation = generation_;
    const QString path = QStringLiteral("/accounts:signInWithIdp");
    const QJsonObject request = idpBody(credential);
    auto call = postSignIn(path, request, generation);
    const QJsonObject reply = co_await std::move(call);
    IdentityUser user = co_await completeSignIn(reply, generation);
    co_return user;
}

// Needs no session and changes no local state; service refusals surface through post().
QCoro::Task<void> IdentityClient::sendPasswordResetEmail(QString email)
{
    const QJsonObject body{{QStringLiteral("requestType"), QStringLiteral("PASSWORD_RESET")}, {QStringLiteral("email"), email}};
    const QString path = QStringLiteral("/accounts:sendOobCode");
    auto call = post(path, body);
    co_await std::move(call);
}

// Throws no-current-user when idToken() has nothing to return.
QCoro::Task<QString> IdentityClient::freshToken()
{
    const std::optional<QString> token = co_await idToken(false);
    if (!token)
        throw IdentityException(QStringLiteral("no-current-user"), QStringLiteral("Nobody is signed in."));
    co_return *token;
}

QCoro::Task<std::optional<QString>> IdentityClient::idToken(bool forceRefresh)
{
    // Nobody is signed in, so there is no token to return.
    if (!session_)
        co_return std::nullopt;
    // The cached token is used only with more than 300 s left: 301 s left returns the cache, 300 s
    // triggers a refresh. An empty token, as after restore(), always refreshes.
    if (!forceRefresh && !session_->idToken.isEmpty()
        && config_.clock->now().secsTo(session_->idTokenExpiry) > kRefreshMarginSeconds)
        co_return std::optional<QString>(session_->idToken);

    const quint64 generation = generation_;
    const QString body = QStringLiteral("grant_type=refresh_token&refresh_token=")
        + QString::fromLatin1(QUrl::toPercentEncoding(session_->refreshToken));
    std::optional<ApiResponse> response;
    bool rejected = false;
    try {
        const QString path = QStringLiteral("/token");
        const QJsonValue form(body);
        auto call = rawPost(token_, path, form, true);
        response = co_await std::move(call);
    } catch (const HttpClientException &e) {
        // Network failures and 5xx replies are rethrown and keep the session; any other reply
        // error means the refresh token was refused.
        if (!e.response() || e.response()->statusCode >= 500)
            throw;
        rejected = true;
    }
    if (generation != generation_) // signed out or another user signed in meanwhile
        co_return session_ ? std::optional<QString>(session_->idToken) : std::nullopt;
    if (rejected) {
        AppLogger::w(QStringLiteral("IdentityClient: the service no longer accepts the sign-in; signing out."));
        signOutLocally();
        throw IdentityErrorCodes::fromServiceCode(QStringLiteral("TOKEN_EXPIRED"));
    }
    const QJsonObject reply = response->data.toObject();
    // A refresh reply counts only if it carries id_token.
    if (reply.value(QStringLiteral("id_token")).toString().isEmpty())
        throw malformedReply();
    acceptTokens(reply, QStringLiteral("id_token"), QStringLiteral("refresh_token"), QStringLiteral("expires_in"));
    persist();
    co_return std::optional<QString>(session_->idToken);
}

// nullopt leaves a field alone, and an empty string deletes it: displayName "" sends
// deleteAttribute ["DISPLAY_NAME"]. The local session changes only if the same session is still
// current when the reply arrives.
QCoro::Task<void> IdentityClient::updateProfile(std::optional<QString> displayName, std::optional<QString> photoUrl)
{
    const QString token = co_await freshToken();
    const quint64 generation = generation_;
    QJsonObject body{{QStringLiteral("idToken"), token}, {QStringLiteral("returnSecureToken"), true}};
    QJsonArray deleted;
    if (displayName) {
        if (displayName->isEmpty())
            deleted.append(QStringLiteral("DISPLAY_NAME"));
        else
            body.insert(QStringLiteral("displayName"), *displayName);
    }
    if (photoUrl) {
        if (photoUrl->isEmpty())
            deleted.append(QStringLiteral("PHOTO_URL"));
        else
            body.insert(QStringLiteral("photoUrl"), *photoUrl);
    }
    if (!deleted.isEmpty())
        body.insert(QStringLiteral("deleteAttribute"), deleted);
    const QString path = QStringLiteral("/accounts:update");
    auto call = post(path, body);
    const QJsonObject reply = co_await std::move(call);
    if (generation != generation_ || !session_)
        co_return;
    if (displayName)
        session_->user.displayName = displayName->isEmpty() ? std::nullopt : displayName;
    if (photoUrl)
        session_->user.photoUrl = photoUrl->isEmpty() ? std::nullopt : photoUrl;
    acceptTokens(reply, QStringLiteral("idToken"), QStringLiteral("refreshToken"), QStringLiteral("expiresIn"));
    persist();
    publish();
}

// Unlike updateProfile, empty values are dropped here, so nothing is ever deleted. When both end
// up absent, no request is made; otherwise the record is reloaded afterwards.
QCoro::Task<void> IdentityClient::applyProfile(std::optional<QString> displayName, std::optional<QString> photoUrl)
{
    if (displayName && displayName->isEmpty())
        displayName.reset();
    if (photoUrl && photoUrl->isEmpty())
        photoUrl.reset();
    if (!displayName && !photoUrl)
        co_return;
    co_await updateProfile(displayName, photoUrl);
    co_await reload();
}

// Throws no-current-user if the session changed during the lookup. It always persists the record
// but publishes only when the user really changed.
QCoro::Task<IdentityUser> IdentityClient::reload()
{
    const QString token = co_await freshToken();
    const quint64 generation = generation_;
    const QJsonObject record = co_await lookupRecord(token);
    if (generation != generation_ || !session_)
        throw IdentityException(QStringLiteral("no-current-user"), QStringLiteral("Nobody is signed in."));
    IdentityUser user = userFromRecord(record);
    if (user.uid != session_->user.uid)
        throw malformedReply();
    const bool changed = user != session_->user;
    session_->user = user;
    persist();
    if (changed)
        publish();
    co_return user;
}

// The reply must belong to the current uid. Only the tokens are updated; the user is left
// unchanged and nothing is published.
QCoro::Task<void> IdentityClient::reauthenticate(QJsonObject reply)
{
    if (!session_ || reply.value(QStringLiteral("localId")).toString() != session_->user.uid)
        throw IdentityException(QStringLiteral("user-mismatch"), QStringLiteral("These details belong to another account."));
    acceptTokens(reply, QStringLiteral("idToken"), QStringLiteral("refreshToken"), QStringLiteral("expiresIn"));
    persist();
    co_return;
}

// Goes through post() rather than postSignIn(), so the session stays in place and the reply goes
// straight to reauthenticate().
QCoro::Task<void> IdentityClient::reauthenticateWithPassword(QString email, QString password)
{
    if (!session_)
        throw IdentityException(QStringLiteral("no-current-user"), QStringLiteral("Nobody is signed in."));
    const QJsonObject body{{QStringLiteral("email"), email},
                           {QStringLiteral("password"), password},
                           {QStringLiteral("returnSecureToken"), true}};
    const QString path = QStringLiteral("/accounts:signInWithPassword");
    auto call = post(path, body);
    const QJsonObject reply = co_await std::move(call);
    co_await reauthenticate(reply);
}

QCoro::Task<void> IdentityClient::reauthenticateWithGoogle(GoogleCredential credential)
{
    if (!session_)
        throw IdentityException(QStringLiteral("no-current-user"), QStringLiteral("Nobody is signed in."));
    const QString path = QStringLiteral("/accounts:signInWithIdp");
    const QJsonObject request = idpBody(credential);
    auto call = post(path, request);
    const QJsonObject reply = co_await std::move(call);
    co_await reauthenticate(reply);
}

// The local sign-out happens only after the service accepts the delete; a failed request leaves
// the user signed in.
QCoro::Task<void> IdentityClient::deleteUser()
{
    const QString token = co_await freshToken();
    const QString path = QStringLiteral("/accounts:delete");
    const QJsonObject request = QJsonObject{{QStringLiteral("idToken"), token}};
    auto call = post(path, request);
    co_await std::move(call);
    signOutLocally();
}
