#pragma once

#include "dev_backend/backend_addresses.h"
#include "dev_backend/backend_options.h"
#include "dev_backend/token_service.h"
#include "fake_backend/fake_http_server.h"

#include <QHash>
#include <QJsonObject>

#include <expected>
#include <functional>

class BackendRouter;
class FakeHttpServer;
class FakeWsServer;
class ProgressStore;
class SeedTable;
class SqliteConnection;
class TimerFactory;
class UserStore;
class AppClock;
class WallClock;
struct WsConnection;

// Handles one WebSocket event name; gets the connection it came on (its learner) and the whole envelope.
using WsEventHandler = std::function<void(const WsConnection &, const QJsonObject &)>;

// What every module of the development backend works with.
struct BackendContext {
    SqliteConnection &db;
    TokenService &tokens;
    UserStore &users;
    ProgressStore &progress;
    BackendRouter &router;
    FakeHttpServer &http;
    FakeWsServer &ws;
    const WallClock &clock;
    // Durations (match clocks) are measured on it: a wall clock set back or forward changes none.
    const AppClock &monotonic;
    // Delays and timers go through it, never a QTimer of their own, so tests can drive them.
    TimerFactory &timers;
    const BackendOptions &options;
    const BackendAddresses &addresses;
    SeedTable &seeds;
    std::function<void(const QString &)> log;
    // Envelope handlers by event name; the live front dispatches to them.
    QHash<QString, WsEventHandler> wsHandlers;

    void onWsEvent(const QString &event, WsEventHandler handler) { wsHandlers.insert(event, std::move(handler)); }

    // The caller of a REST call from its bearer token: 401 "AUTH_REQUIRED" without one, "AUTH_INVALID_TOKEN"
    // for an unknown, revoked or refresh token, "AUTH_EXPIRED_TOKEN" for an expired personal one.
    std::expected<TokenClaims, FakeReply> authenticate(const RecordedRequest &request) const;
    // The caller and the JSON object body of a call that needs both; the caller is checked first.
    struct CallerAndBody {
        TokenClaims caller;
        QJsonObject body;
    };
    std::expected<CallerAndBody, FakeReply> authenticateWithBody(const RecordedRequest &request) const;
    // The learner's profile under "user" beside the progress members: the body of the login reply and of the
    // snapshot.
    QJsonObject snapshotOf(const QString &userId) const;
};
