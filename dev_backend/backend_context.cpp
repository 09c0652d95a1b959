/*
 * Implements the caller checks shared by the REST modules of the backend, plus the body of the
 * login and snapshot replies, using the context's token service, user store and progress store.
 */
#include "dev_backend/backend_context.h"

#include "dev_backend/backend_http.h"
#include "dev_backend/progress_store.h"
#include "dev_backend/user_store.h"

std::expected<TokenClaims, FakeReply> BackendContext::authenticate(const RecordedRequest &request) const
{
    const QByteArray authorization = request.header("Authorization");
    // The header needs "Bearer " and at least one byte after it; the token is the text from byte 7
    // on.
    if (!authorization.startsWith("Bearer ") || authorization.size() <= 7)
        return std::unexpected(FakeReply::error(401, QStringLiteral("AUTH_REQUIRED"), QStringLiteral("Sign in first")));
    const auto claims = tokens.verify(QString::fromLatin1(authorization.mid(7)));
    // An expired token yields no claims, so its kind is read again from the raw token text.
    if (!claims && claims.error() == TokenProblem::expired) {
        // Only personal tokens are refreshed by the program; an old pupil token is simply no longer valid.
        const bool personal = tokens.kindOf(QString::fromLatin1(authorization.mid(7))) == QStringLiteral("personal");
        return std::unexpected(personal ? FakeReply::error(401, QStringLiteral("AUTH_EXPIRED_TOKEN"), QStringLiteral("The token has expired"))
                                        : FakeReply::error(401, QStringLiteral("AUTH_INVALID_TOKEN"), QStringLiteral("The token is not valid")));
    }
    // A refresh token is refused even when it verifies, so it cannot be used in place of an access
    // token.
    if (!claims || claims->kind == QStringLiteral("refresh"))
        return std::unexpected(FakeReply::error(401, QStringLiteral("AUTH_INVALID_TOKEN"), QStringLiteral("The token is not valid")));
    return *claims;
}

std::expected<BackendContext::CallerAndBody, FakeReply> BackendContext::authenticateWithBody(const RecordedRequest &request) const
{
    // The caller is checked first, so a request with neither a token nor a valid body gets 401,
    // not 400.
    auto caller = authenticate(request);
    if (!caller)
        return std::unexpected(caller.error());
    auto body = jsonObjectBody(request);
    if (!body)
        return std::unexpected(body.error());
    return CallerAndBody{std::move(*caller), std::move(*body)};
}

QJsonObject BackendContext::snapshotOf(const QString &userId) const
{
    QJsonObject reply = progress.snapshot(userId);
    // An unknown user still gets a "user" member, as an empty object. It replaces any "user"
    // member the progress snapshot already had.
    reply.insert(QStringLiteral("user"), users.json(userId).value_or(QJsonObject()));
    return reply;
}
