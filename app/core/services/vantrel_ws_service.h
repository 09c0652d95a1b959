#pragma once

#include "app/core/managers/token_kind.h"
#include "app/core/network/web_socket_client.h"
#include "app/core/services/ws_connection_state.h"
#include "app/core/utils/liveness_guard.h"
#include "app/core/utils/stream.h"
#include "app/core/utils/subscription.h"
#include "app/platform/app_lifecycle.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QVariantMap>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class AppTimer;
class INetworkInfo;
class TimerFactory;
class TokenManager;
class WallClock;

// The application's single live connection to the back end: bearer at the handshake, JSON envelopes,
// ping/pong with a zombie kill, capped exponential back-off reconnects, a short offline queue, and reactions
// to reachability reports and to the application going to the background. Only the server's "connected"
// envelope makes it connected; the transport opening alone does not.
class VantrelWsService final : public AppLifecycleObserver {
public:
    static constexpr int maxQueuedEvents = 50;
    static constexpr qint64 queuedEventTtlMs = 10'000;
    static constexpr std::chrono::milliseconds pingInterval{10'000};
    static constexpr std::chrono::milliseconds pongTimeout{5'000};

    struct Dependencies {
        QString url; // the WebSocket base URL, used unchanged
        std::shared_ptr<WebSocketClient> client;
        std::shared_ptr<INetworkInfo> networkInfo;
        std::shared_ptr<TokenManager> tokenManager;
        std::shared_ptr<AppLifecycle> lifecycle;
        std::shared_ptr<TimerFactory> timers;
        std::shared_ptr<WallClock> wallClock;
        // The reconnect jitter in ms, 0 to 999 (QRandomGenerator in production, fixed in tests).
        std::function<int()> jitter;
    };

    explicit VantrelWsService(Dependencies dependencies);
    ~VantrelWsService() override;
    VantrelWsService(const VantrelWsService &) = delete;
    VantrelWsService &operator=(const VantrelWsService &) = delete;

    // Turns reconnects on and opens a first connection. Completes once the connection is opened and
    // subscribed (or has failed), not when the server has confirmed it.
    QCoro::Task<void> connect();
    // Manual disconnect: no reconnects, no more reachability or lifecycle reactions.
    void disconnect();
    // Writes the envelope while the client is connected; otherwise queues it (volatile events are dropped).
    void send(const QString &event, const QJsonValue &data = QJsonObject(), bool isVolatile = false);

    // Incoming JSON objects that have an "event", in arrival order ("connected" and "error" included).
    const Stream<QJsonObject> &events() const { return events_; }
    const Stream<WsConnectionState> &connectionStateStream() const { return states_; }
    WsConnectionState state() const { return state_; }
    int queuedEventCount() const { return static_cast<int>(queue_.size()); }

    void didChangeAppLifecycleState(AppLifecycleState state) override;

    // The back-off before a reconnect, without jitter: 1, 2, 4, 8, 16, then 30 s.
    static std::chrono::milliseconds reconnectBaseDelay(int attempts);

private:
    struct QueuedEvent {
        QString event;
        QJsonValue data;
        qint64 queuedAtMs = 0;
    };
    enum class Drop { keepSocket, closeSocket };

    QCoro::Task<void> runConnectProcedure(bool isReconnect);
    void subscribeToClient();
    void onClientEvent(const WebSocketClientEvent &event);
    void onFrame(const QString &text);
    void onServerConnected();
    void onServerError(const QJsonValue &code);
    void handleDisconnect(Drop drop = Drop::keepSocket);
    void cleanUp();
    void startPing();
    void onPingTick();
    void onPongTimeout();
    void flushQueue();
    void onConnectivityChanged(bool online);
    void setState(WsConnectionState state);
    void track(const QString &name, const QVariantMap &parameters = {});
    qint64 nowMs() const;

    Dependencies deps_;
    WsConnectionState state_ = WsConnectionState::disconnected;
    std::optional<Bearer> bearer_;
    bool forceTokenRefresh_ = false;
    int attempts_ = 0;
    bool autoReconnect_ = true;
    // True once the server said "connected" on the client's current connection.
    bool serverConfirmed_ = false;
    // Bumped by a manual disconnect and by going to the background: a connect procedure that was waiting
    // for its bearer then gives up instead of opening a connection nobody wants any more.
    quint64 connectGeneration_ = 0;
    std::deque<QueuedEvent> queue_;
    std::unique_ptr<AppTimer> pingTimer_;
    std::unique_ptr<AppTimer> pongDeadline_;
    std::unique_ptr<AppTimer> reconnectTimer_;
    Subscription clientSubscription_;
    Subscription reachabilitySubscription_;
    Stream<QJsonObject> events_;
    Stream<WsConnectionState> states_;
    LivenessGuard liveness_;
};
