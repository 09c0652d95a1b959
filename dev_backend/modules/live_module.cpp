/*
 * Wires the WebSocket server to the backend. Handshakes are checked against the token issuer, and
 * incoming envelopes are dispatched by their "event" name to handlers registered in the context.
 * Opens and closes are logged, and each revocation sweeps the open connections.
 */
#include "dev_backend/modules/live_module.h"

#include "dev_backend/backend_context.h"
#include "fake_backend/fake_ws_server.h"

#include <QJsonDocument>
#include <QJsonObject>

void LiveModule::install(BackendContext &context)
{
    BackendContext *ctx = &context;
    context.ws.setRecording(false);
    context.ws.setTokenCheck([ctx](const QString &token) -> std::optional<QString> {
        const auto claims = ctx->tokens.verify(token);
        // Any verified token except a refresh token may open a connection, and its subject tags
        // the connection.
        if (!claims || claims->kind == QStringLiteral("refresh"))
            return std::nullopt;
        return claims->subject;
    });
    context.ws.setOnConnectionEnvelope([ctx](const WsConnection &connection, const QJsonObject &envelope) {
        // An event with no registered handler gives an empty handler, and the envelope is dropped
        // without a reply.
        const WsEventHandler handler = ctx->wsHandlers.value(envelope.value(QStringLiteral("event")).toString());
        if (handler)
            handler(connection, envelope);
    });
    QObject::connect(&context.ws, &FakeWsServer::connectionOpened, &context.ws, [ctx](const WsConnection &connection) {
        ctx->log(QStringLiteral("ws open #%1 user %2").arg(connection.id).arg(connection.user));
    });
    QObject::connect(&context.ws, &FakeWsServer::connectionClosed, &context.ws, [ctx](const WsConnection &connection) {
        ctx->log(QStringLiteral("ws closed #%1").arg(connection.id));
    });
    // The hook does not say whose token was revoked, so every open connection's token is verified
    // again.
    context.tokens.setOnRevoked([ctx]() {
        const QString error = QString::fromUtf8(
            QJsonDocument(QJsonObject{{QStringLiteral("event"), QStringLiteral("error")},
                                      {QStringLiteral("code"), QStringLiteral("AUTH_INVALID_TOKEN")},
                                      {QStringLiteral("message"), QStringLiteral("The session has ended")}})
                .toJson(QJsonDocument::Compact));
        for (const WsConnection &connection : ctx->ws.connections()) {
            const auto claims = ctx->tokens.verify(connection.token);
            // Only a token that now fails as `invalid` is cut. A token that still verifies, or
            // that fails for any other reason, keeps its connection.
            if (claims || claims.error() != TokenProblem::invalid)
                continue;
            ctx->ws.sendTextTo(connection.id, error);
            ctx->ws.closeConnection(connection.id, QStringLiteral("token revoked"));
        }
    });
}
