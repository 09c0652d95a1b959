#include "dev_backend/modules/identity_module.h"

#include "app/core/db/sqlite_connection.h"
#include "app/core/utils/wall_clock.h"
#include "dev_backend/backend_context.h"
#include "dev_backend/backend_router.h"
#include "dev_backend/backend_rows.h"
#include "dev_backend/password_hasher.h"
#include "dev_backend/seed_table.h"
#include "dev_backend/user_store.h"
#include "fake_backend/fake_identity_service.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>

namespace {
// Refresh tokens last one year, in seconds; id tokens instead last options.tokenSeconds, set in
// useBackendStorage.
constexpr int kRefreshTokenSeconds = 365 * 24 * 3600;

// A seeded personal account. `completed` decides whether a finished user profile is also written,
// and `note` only labels the seed listing.
struct DemoAccount {
    const char *email, *password, *name, *note;
    bool completed;
};
constexpr DemoAccount kAccounts[] = {
    {"sam.demo@vantrel.test", "demo-pass-1", "Sam Demo", "personal, registration completed", true},
    {"new.demo@vantrel.test", "demo-pass-2", "", "personal, no profile yet", false},
    {"kai.demo@vantrel.test", "demo-pass-3", "Kai Demo", "personal, registration completed (second)", true},
};
constexpr const char *kGoogleEmail = "google.demo@vantrel.test";
constexpr const char *kGoogleName = "Gia Demo";

// Returns two lowercase hex characters per byte from the system random source. For example, 10
// bytes give the 20 characters that follow "u-" in a new uid.
QString randomHex(int bytes)
{
    QByteArray data(bytes, Qt::Uninitialized);
    for (int i = 0; i < bytes; ++i)
        data[i] = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(data.toHex());
}

// Token-endpoint style error: status 400 with only an `error` field.
FakeReply oauthError(const QString &error)
{
    return FakeReply::json(400, QJsonObject{{QStringLiteral("error"), error}});
}
} // namespace

// The service gets its storage later, when install calls useBackendStorage.
IdentityModule::IdentityModule(FakeHttpServer &http, const BackendAddresses &addresses)
    : service_(std::make_unique<FakeIdentityService>(http, addresses.apiKey, addresses.identityPrefix, addresses.tokenPrefix))
{
}

IdentityModule::~IdentityModule() = default;

QStringList IdentityModule::schema() const
{
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS identity_accounts (uid TEXT PRIMARY KEY, email TEXT NOT NULL, "
                           "password_hash TEXT NOT NULL, display_name TEXT NOT NULL, photo_url TEXT NOT NULL, "
                           "created_at_ms INTEGER NOT NULL, providers TEXT NOT NULL, disabled INTEGER NOT NULL)")};
}

// Points the service's persistence and token hooks at this context. The lambdas hold a raw
// pointer, so the context must outlive the service.
void IdentityModule::useBackendStorage(BackendContext &context)
{
    BackendContext *ctx = &context;
    FakeIdentityService::Storage storage;
    storage.newUid = [] { return QStringLiteral("u-") + randomHex(10); };
    // Upserts the whole account row. Providers are stored comma-joined and `disabled` as 0 or 1,
    // which are the forms restoreAccounts reads back.
    storage.saved = [ctx](const FakeIdentityService::Account &account) {
        ctx->db.execute(QStringLiteral("INSERT OR REPLACE INTO identity_accounts VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {account.uid, account.email, account.password, account.displayName, account.photoUrl,
                         account.createdAtMs, account.providers.join(QLatin1Char(',')), qint64(account.disabled ? 1 : 0)});
    };
    // Removing an account also revokes every token issued to its uid.
    storage.removed = [ctx](const QString &uid) {
        ctx->db.execute(QStringLiteral("DELETE FROM identity_accounts WHERE uid = ?"), {uid});
        ctx->tokens.revokeAllOf(uid);
    };
    storage.hashPassword = [](const QString &password) { return PasswordHasher::hash(password); };
    storage.checkPassword = [](const QString &stored, const QString &password) { return PasswordHasher::matches(stored, password); };
    storage.mintIdToken = [ctx](const QString &uid, int seconds) { return ctx->tokens.mint(uid, QStringLiteral("personal"), seconds); };
    // A uid is read back only from a token of the kind it was minted as, so a refresh token is
    // refused as an id token and vice versa.
    storage.uidOfIdToken = [ctx](const QString &token) -> std::optional<QString> {
        const auto claims = ctx->tokens.verify(token);
        if (!claims || claims->kind != QStringLiteral("personal"))
            return std::nullopt;
        return claims->subject;
    };
    storage.mintRefreshToken = [ctx](const QString &uid) { return ctx->tokens.mint(uid, QStringLiteral("refresh"), kRefreshTokenSeconds); };
    storage.uidOfRefreshToken = [ctx](const QString &token) -> std::optional<QString> {
        const auto claims = ctx->tokens.verify(token);
        if (!claims || claims->kind != QStringLiteral("refresh"))
            return std::nullopt;
        return claims->subject;
    };
    storage.resetMailSent = [ctx](const QString &email) {
        ctx->log(QStringLiteral("password-reset mail for %1 (not sent: development backend)").arg(email));
    };
    // Account timestamps follow the backend clock rather than the system time.
    storage.nowMs = [ctx] { return ctx->clock.now().toMSecsSinceEpoch(); };
    service_->setStorage(std::move(storage));
    service_->setTokenLifetime(context.options.tokenSeconds);
}

// Reloads each saved row into the service. The stored hash goes into account.password as it is.
void IdentityModule::restoreAccounts(BackendContext &context)
{
    for (const SqlRow &row : context.db.query(QStringLiteral("SELECT * FROM identity_accounts"))) {
        FakeIdentityService::Account account;
        account.uid = rowText(row, QStringLiteral("uid"));
        account.email = rowText(row, QStringLiteral("email"));
        account.password = rowText(row, QStringLiteral("password_hash"));
        account.displayName = rowText(row, QStringLiteral("display_name"));
        account.photoUrl = rowText(row, QStringLiteral("photo_url"));
        account.createdAtMs = rowInt(row, QStringLiteral("created_at_ms"));
        // SkipEmptyParts turns an empty providers column into an empty list rather than a list
        // holding one empty name.
        account.providers = rowText(row, QStringLiteral("providers")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        account.disabled = rowInt(row, QStringLiteral("disabled")) != 0;
        service_->restoreAccount(account);
    }
}

void IdentityModule::seed(BackendContext &context)
{
    // Keyed on the e-mail address: the accounts of a kept file (restored at install) are left as they are.
    for (const DemoAccount &demo : kAccounts) {
        const QString email = QString::fromLatin1(demo.email);
        const auto kept = service_->accountByEmail(email);
        // A known e-mail keeps its existing uid; only a missing account is created, with the demo
        // password.
        const QString uid =
            kept ? kept->uid : service_->addAccount(email, QString::fromLatin1(demo.password), QString::fromLatin1(demo.name));
        // Accounts without a completed registration get no profile. When ensurePersonal returns
        // false, the profile is left as it is.
        if (!demo.completed || !context.users.ensurePersonal(uid, email, QString::fromLatin1(demo.name)))
            continue;
        context.users.update(uid, UserStore::Profile{.avatarKey = QStringLiteral("avatar_03"),
                                                     .ageCategory = QStringLiteral("beginner"),
                                                     .ageRange = QStringLiteral("Novice"),
                                                     .registrationStatus = QStringLiteral("completed")});
    }
}

void IdentityModule::describeSeeds(BackendContext &context)
{
    // A demo account with an empty name is listed as "-".
    for (const DemoAccount &demo : kAccounts)
        context.seeds.add(QString::fromLatin1(demo.note), QString::fromLatin1(*demo.name ? demo.name : "-"),
                          QString::fromLatin1(demo.email), QString::fromLatin1(demo.password));
    context.seeds.add(QStringLiteral("Google demo identity"), QString::fromLatin1(kGoogleName), QString::fromLatin1(kGoogleEmail),
                      QStringLiteral("(consent page, no password)"));
}

void IdentityModule::install(BackendContext &context)
{
    useBackendStorage(context);
    restoreAccounts(context);
    installGoogle(context);
}

void IdentityModule::installGoogle(BackendContext &context)
{
    BackendContext *ctx = &context;
    // The consent step checks the request, mints a code, and returns a page whose single link
    // carries the code and state back to the redirect address.
    context.router.addSite(QStringLiteral("GET"), context.addresses.googleAuthPath, [this](const BackendRequest &request) {
        // StrictMode parsing leaves a malformed address invalid, so the isValid check below
        // refuses it.
        const QUrl redirect(request.http.formValue(QStringLiteral("redirect_uri")), QUrl::StrictMode);
        const QString state = request.http.formValue(QStringLiteral("state"));
        const QString challenge = request.http.formValue(QStringLiteral("code_challenge"));
        // Only the program's own loopback listener may receive a code.
        if (!redirect.isValid() || redirect.scheme() != QStringLiteral("http") || redirect.host() != QStringLiteral("127.0.0.1")
            || redirect.port() <= 0)
            return FakeReply::text(400, "The redirect address must be http://127.0.0.1:PORT/...\n");
        // Only S256 is accepted, so the token step can always recompute the challenge as the
        // SHA-256 of the verifier.
        if (state.isEmpty() || challenge.isEmpty()
            || request.http.formValue(QStringLiteral("code_challenge_method")) != QStringLiteral("S256"))
            return FakeReply::text(400, "A state and an S256 code challenge are required.\n");
        const QString code = randomHex(16);
        // The code remembers the challenge and the exact redirect string, and the token step must
        // see both again. A code leaves codes_ only when it is exchanged.
        codes_.insert(code, PendingCode{challenge, redirect.toString()});
        QUrl target = redirect;
        QUrlQuery query(redirect);
        query.addQueryItem(QStringLiteral("code"), code);
        // The state is percent-encoded before it is added, so characters such as & or = in it
        // cannot split the query.
        query.addQueryItem(QStringLiteral("state"), QString::fromLatin1(QUrl::toPercentEncoding(state)));
        target.setQuery(query);
        // The link is HTML-escaped because the encoded URL still contains & between its
        // parameters.
        const QString href = target.toString(QUrl::FullyEncoded).toHtmlEscaped();
        const QString page = QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>Sign in</title></head>"
                                            "<body><h1>Development sign-in</h1><p><a href=\"%1\">Continue as %2 (%3)</a></p>"
                                            "</body></html>\n")
                                 .arg(href, QString::fromLatin1(kGoogleName).toHtmlEscaped(),
                                      QString::fromLatin1(kGoogleEmail).toHtmlEscaped());
        return FakeReply::text(200, page.toUtf8(), "text/html; charset=utf-8");
    });

    // Exchanges a code for tokens. The grant type is checked first, so a request with a wrong
    // grant type does not consume the code.
    context.router.addSite(QStringLiteral("POST"), context.addresses.googleTokenPath, [this, ctx](const BackendRequest &request) {
        const QUrlQuery form(QString::fromUtf8(request.http.body));
        if (form.queryItemValue(QStringLiteral("grant_type")) != QStringLiteral("authorization_code"))
            return oauthError(QStringLiteral("unsupported_grant_type"));
        const QString code = form.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
        const QString verifier = form.queryItemValue(QStringLiteral("code_verifier"), QUrl::FullyDecoded);
        const QString redirect = form.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded);
        // A code is good for one exchange, right or wrong.
        const auto pending = codes_.find(code);
        if (pending == codes_.end())
            return oauthError(QStringLiteral("invalid_grant"));
        // The code is copied out and erased before the checks below, so it is spent even when they
        // fail; a second try with the same code gets invalid_grant.
        const PendingCode expected = pending.value();
        codes_.erase(pending);
        // Recomputes the challenge in the form the consent step stored: SHA-256 of the verifier,
        // base64url without '=' padding.
        const QString challenge = QString::fromLatin1(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256)
                                                          .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        // An empty verifier is refused on its own. The redirect must equal, as a string, the one
        // stored at consent.
        if (verifier.isEmpty() || challenge != expected.challenge || redirect != expected.redirect)
            return oauthError(QStringLiteral("invalid_grant"));
        // Each exchange registers a fresh id token for the single demo Google identity with the
        // service. The access_token in the reply is random and is not kept.
        const QString googleIdToken = QStringLiteral("google-") + randomHex(16);
        service_->addGoogleIdentity(googleIdToken, QString::fromLatin1(kGoogleEmail), QString::fromLatin1(kGoogleName));
        ctx->log(QStringLiteral("Google sign-in code exchanged"));
        return FakeReply::json(200, QJsonObject{{QStringLiteral("access_token"), randomHex(16)},
                                                {QStringLiteral("id_token"), googleIdToken},
                                                {QStringLiteral("token_type"), QStringLiteral("Bearer")},
                                                {QStringLiteral("expires_in"), 3600},
                                                {QStringLiteral("scope"), QStringLiteral("openid email profile")}});
    });
}
