/*
 * Keeps one authenticated WebSocket session alive and turns its text frames into events for
 * listeners. runConnectProcedure fetches a bearer token, subscribes to the client stream and then
 * opens the socket. The session counts as connected only when the server sends a "connected"
 * event; that resets the attempt counter, starts pinging and flushes the offline queue. Drops,
 * pong time-outs and network loss go through handleDisconnect, which schedules a reconnect with
 * exponential back-off plus jitter while autoReconnect_ is set. connectGeneration_ and the
 * liveness token void attempts still waiting for a token.
 */
#include "app/core/services/vantrel_ws_service.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/managers/token_manager.h"
#include "app/core/network/network_info.h"
#include "app/core/network/ws_frame_codec.h"
#include "app/core/services/analytics_service.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"
#include "app/core/utils/wall_clock.h"
#include "app/platform/timer_factory.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>

namespace {
const QString kEvent = QStringLiteral("event");
const QString kType = QStringLiteral("type");

// Prints three decimals, then trims trailing zeros but keeps one digit after the point. For
// example, 2000 ms becomes "2.000" and then "2.0", while 2350 ms becomes "2.35".
QString secondsText(std::chrono::milliseconds delay)
{
    QString text = QString::number(static_cast<double>(delay.count()) / 1000.0, 'f', 3);
    while (text.endsWith(QLatin1Char('0')) && !text.endsWith(QLatin1String(".0")))
        text.chop(1);
    return text;
}
} // namespace

VantrelWsService::VantrelWsService(Dependencies dependencies) : deps_(std::move(dependencies))
{
    // The ping timer repeats. The pong deadline and the reconnect timer each fire once per start.
    pingTimer_ = deps_.timers->createTimer();
    pingTimer_->setSingleShot(false);
    pongDeadline_ = deps_.timers->createTimer();
    pongDeadline_->setSingleShot(true);
    reconnectTimer_ = deps_.timers->createTimer();
    reconnectTimer_->setSingleShot(true);
    QObject::connect(pingTimer_.get(), &AppTimer::timeout, pingTimer_.get(), [this]() { onPingTick(); });
    QObject::connect(pongDeadline_.get(), &AppTimer::timeout, pongDeadline_.get(), [this]() { onPongTimeout(); });
    // Each reconnect firing starts the attempt as a spawnGuarded task rather than awaiting it
    // inside the timer slot.
    QObject::connect(reconnectTimer_.get(), &AppTimer::timeout, reconnectTimer_.get(), [this]() {
        spawnGuarded([this]() { return runConnectProcedure(true); });
    });
    // Without a jitter source, the reconnect delay is the bare back-off.
    if (!deps_.jitter)
        deps_.jitter = [] { return 0; };

    if (deps_.networkInfo) {
        reachabilitySubscription_ =
            deps_.networkInfo->onConnectivityChanged().listen([this](const bool &online) { onConnectivityChanged(online); });
    }
}

VantrelWsService::~VantrelWsService()
{
    if (deps_.lifecycle)
        deps_.lifecycle->removeObserver(this);
    // Cancelling both subscriptions stops client and reachability callbacks from reaching the
    // destroyed service.
    clientSubscription_.cancel();
    reachabilitySubscription_.cancel();
}

// The delay doubles per attempt starting from 1 s and is capped at 30 s. Attempts 0 to 4 give 1,
// 2, 4, 8 and 16 s; attempt 5 and above give 30 s, since 32 is capped. Negative counts act as 0.
std::chrono::milliseconds VantrelWsService::reconnectBaseDelay(int attempts)
{
    const int exponent = std::clamp(attempts, 0, 6);
    return std::chrono::milliseconds(std::min(1 << exponent, 30) * 1000);
}

qint64 VantrelWsService::nowMs() const { return deps_.wallClock->now().toMSecsSinceEpoch(); }

void VantrelWsService::track(const QString &name, const QVariantMap &parameters)
{
    // A named local rather than a temporary inside the co_await: g++ 12 mishandles such temporaries.
    std::optional<QVariantMap> values;
    if (!parameters.isEmpty())
        values = parameters;
    // The analytics call runs on its own guarded task with copies of name and values. An empty map
    // is logged as having no parameters.
    spawnGuarded([name, values]() -> QCoro::Task<void> { co_await AnalyticsService::instance().logEvent(name, values); });
}

// ---------------------------------------------------------------- connecting

QCoro::Task<void> VantrelWsService::connect()
{
    // A caller's connect re-enables reconnects and restarts the back-off from 1 s.
    autoReconnect_ = true;
    attempts_ = 0;
    co_await runConnectProcedure(false);
}

QCoro::Task<void> VantrelWsService::runConnectProcedure(bool isReconnect)
{
    const LivenessToken alive = liveness_.token();
    // disconnect() and backgrounding increment connectGeneration_, so an attempt that resumes
    // after either sees a mismatch and stops.
    const quint64 generation = connectGeneration_;
    // This attempt supersedes a scheduled one: left running, that timer would later tear down the connection
    // opened here. A failure of this attempt schedules anew.
    reconnectTimer_->stop();
    setState(isReconnect ? WsConnectionState::reconnecting : WsConnectionState::connecting);
    QString failure;
    try {
        // forceTokenRefresh_ is set after a 401 failure, so this attempt asks for a fresh token.
        const std::optional<Bearer> bearer = co_await deps_.tokenManager->bearer(forceTokenRefresh_);
        if (!alive || generation != connectGeneration_)
            co_return;
        // When nobody is signed in, the attempt ends disconnected and schedules no reconnect.
        if (!bearer) {
            AppLogger::w(QStringLiteral("VantrelWsService: Cannot connect — nobody is signed in."));
            setState(WsConnectionState::disconnected);
            co_return;
        }
        if (deps_.lifecycle) {
            // Removing and then adding keeps a single observer registration, however many attempts
            // run.
            deps_.lifecycle->removeObserver(this);
            deps_.lifecycle->addObserver(this);
        }
        // The previous connection may have dropped while the bearer was read, and its drop scheduled a
        // reconnect: this attempt replaces that one too, or it would tear down the connection opened here.
        reconnectTimer_->stop();
        bearer_ = bearer;
        forceTokenRefresh_ = false;
        AppLogger::i(QStringLiteral("VantrelWsService: Connecting to WebSocket..."));
        // Cleared so that only a new server "connected" confirms this connection.
        serverConfirmed_ = false;
        // Subscribe first: a connection that fails at once (an unusable URL) reports during connect(), and
        // those reports must not be missed or the service would wait for them forever.
        subscribeToClient();
        deps_.client->connect(deps_.url, {{QStringLiteral("Authorization"), QStringLiteral("Bearer ") + bearer->token}});
        // Reaching this point only means the socket was asked to open. The outcome arrives later
        // as client events.
        co_return;
    } catch (...) {
        failure = exceptionText(std::current_exception());
    }
    // A voided attempt neither logs nor schedules a reconnect.
    if (!alive || generation != connectGeneration_)
        co_return;

    // The substring checks only choose the log line and whether the next attempt forces a token
    // refresh. Every failure still ends in handleDisconnect.
    if (failure.contains(QLatin1String("network-request-failed")) || failure.contains(QLatin1String("SocketException"))
        || failure.contains(QLatin1String("Connection reset")) || failure.contains(QLatin1String("internal error has occurred"))) {
        AppLogger::w(QStringLiteral("VantrelWsService: Offline or token fetch failed, will retry... (")
                     + failure.section(QLatin1Char('\n'), 0, 0) + QLatin1Char(')'));
    } else if (failure.contains(QLatin1String("401")) || failure.toLower().contains(QLatin1String("unauthorized"))) {
        AppLogger::w(QStringLiteral("VantrelWsService: Unauthorized. Forcing token refresh on next attempt."));
        forceTokenRefresh_ = true;
    } else {
        AppLogger::w(QStringLiteral("VantrelWsService: Failed to connect - ") + failure);
    }
    track(QStringLiteral("ws_connection_failed"), {{QStringLiteral("error"), failure}});
    handleDisconnect();
}

void VantrelWsService::subscribeToClient()
{
    // Cancelling first leaves a single listener, so each client event is handled once.
    clientSubscription_.cancel();
    clientSubscription_ = deps_.client->stream().listen(
        [this](const WebSocketClientEvent &event) { onClientEvent(event); },
        [](const StreamError &error) { AppLogger::w(QStringLiteral("VantrelWsService: Stream error: ") + error.message); });
}

// ---------------------------------------------------------------- incoming

void VantrelWsService::onClientEvent(const WebSocketClientEvent &event)
{
    switch (event.kind) {
    case WebSocketClientEvent::Kind::binaryFrame:
        return; // only text frames carry events
    case WebSocketClientEvent::Kind::disconnected:
        handleDisconnect();
        return;
    case WebSocketClientEvent::Kind::connected:
        // The transport opened; the session on it is ready only when the server says "connected".
        return;
    case WebSocketClientEvent::Kind::textFrame:
        onFrame(event.text);
        return;
    }
}

// Parses each text frame as a JSON object. A ping is answered with a pong that echoes its
// timestamp, and a pong stops the deadline. Other messages with an event field are published on
// events_; everything else is logged and dropped.
void VantrelWsService::onFrame(const QString &text)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        AppLogger::w(QStringLiteral("VantrelWsService: Failed to decode WS message: ") + parseError.errorString());
        return;
    }
    if (!document.isObject()) {
        AppLogger::w(QStringLiteral("VantrelWsService: Ignored a WS message that is not a JSON object."));
        return;
    }
    const QJsonObject object = document.object();
    const QJsonValue event = object.value(kEvent);
    const QJsonValue type = object.value(kType);
    const bool isPing = type == QJsonValue(QStringLiteral("ping"));
    const bool isPong = type == QJsonValue(QStringLiteral("pong"));

    // This check runs before routing, so "connected" is also published on events_ as an ordinary
    // event, after the queue has been flushed.
    if (event == QJsonValue(QStringLiteral("connected")))
        onServerConnected();
    if (!isPing && !isPong)
        AppLogger::d(QStringLiteral("VantrelWsService: Raw JSON received: ") + text);

    if (isPing) {
        deps_.client->send(WsFrameCodec::pong(object.value(QStringLiteral("timestamp"))));
    } else if (isPong) {
        pongDeadline_->stop();
    } else if (object.contains(kEvent)) {
        if (!event.isString()) {
            AppLogger::w(QStringLiteral("VantrelWsService: Ignored a WS message whose event is not a text."));
            return;
        }
        const QString name = event.toString();
        // An "error" event is still published after onServerError has inspected its code.
        if (name == QLatin1String("error"))
            onServerError(object.value(QStringLiteral("code")));
        AppLogger::d(QStringLiteral("VantrelWsService: Received event \"%1\"").arg(name));
        events_.add(object);
    }
}

void VantrelWsService::onServerConnected()
{
    track(QStringLiteral("ws_reconnect_success"), {{QStringLiteral("attempts"), attempts_}});
    attempts_ = 0;
    serverConfirmed_ = true;
    setState(WsConnectionState::connected);
    startPing();
    flushQueue();
}

void VantrelWsService::onServerError(const QJsonValue &code)
{
    // Only AUTH_INVALID_TOKEN on a student bearer ends the session; any other code or token kind
    // leaves reconnection as it was.
    if (!bearer_ || bearer_->kind != TokenKind::student || code != QJsonValue(QStringLiteral("AUTH_INVALID_TOKEN")))
        return;
    AppLogger::w(QStringLiteral("VantrelWsService: Server ended the student session (%1).").arg(code.toString()));
    // Turning off reconnects keeps the rejected student token from being used again automatically.
    autoReconnect_ = false;
    // The rejected token is captured by value and handed to clearStudentToken.
    spawnGuarded([tokens = deps_.tokenManager, token = std::optional<QString>(bearer_->token)]() -> QCoro::Task<void> {
        co_await tokens->clearStudentToken(token);
    });
}

// ---------------------------------------------------------------- dropping and reconnecting

void VantrelWsService::cleanUp()
{
    // Stops all three timers and the client subscription, but leaves the socket and the published
    // state as they are.
    pingTimer_->stop();
    pongDeadline_->stop();
    reconnectTimer_->stop();
    clientSubscription_.cancel();
}

void VantrelWsService::handleDisconnect(Drop drop)
{
    cleanUp();
    // Only Drop::closeSocket closes a socket that is still open; other drops leave the client as
    // it is.
    if (drop == Drop::closeSocket && deps_.client->isConnected()) {
        // The service has given up on this connection; writing on into it would lose events that the
        // offline queue would keep.
        deps_.client->disconnect();
    }
    // With reconnection off (after a manual disconnect, backgrounding or a rejected student
    // token), the service simply settles as disconnected.
    if (!autoReconnect_) {
        setState(WsConnectionState::disconnected);
        return;
    }
    setState(WsConnectionState::reconnecting);
    track(QStringLiteral("ws_connection_lost"), {{QStringLiteral("reason"), QStringLiteral("dropped")}});
    // After three failed attempts, attempts_ is 3: the base delay is 8 s, plus jitter clamped to
    // 0–999 ms, for example 8.25 s.
    const auto delay = reconnectBaseDelay(attempts_) + std::chrono::milliseconds(std::clamp(deps_.jitter(), 0, 999));
    ++attempts_;
    AppLogger::i(QStringLiteral("VantrelWsService: Reconnecting in %1 seconds...").arg(secondsText(delay)));
    reconnectTimer_->start(delay);
}

void VantrelWsService::disconnect()
{
    AppLogger::i(QStringLiteral("VantrelWsService: Disconnecting."));
    track(QStringLiteral("ws_connection_lost"), {{QStringLiteral("reason"), QStringLiteral("manual_disconnect")}});
    autoReconnect_ = false;
    // Incrementing the generation voids any connect attempt still waiting for a token.
    ++connectGeneration_;
    if (deps_.lifecycle)
        deps_.lifecycle->removeObserver(this);
    // After a manual disconnect, network changes are no longer followed.
    reachabilitySubscription_.cancel();
    cleanUp();
    deps_.client->disconnect();
    serverConfirmed_ = false;
    setState(WsConnectionState::disconnected);
}

// ---------------------------------------------------------------- ping

void VantrelWsService::startPing()
{
    // Restarting the timer resets the interval, so the first ping comes one full interval after
    // confirmation.
    pingTimer_->stop();
    pingTimer_->start(pingInterval);
}

void VantrelWsService::onPingTick()
{
    // While the socket is closed, no ping is sent and no deadline is armed.
    if (!deps_.client->isConnected())
        return;
    deps_.client->send(WsFrameCodec::ping(nowMs()));
    // Each ping rearms the deadline. A pong within pongTimeout stops it in onFrame; otherwise
    // onPongTimeout drops the connection and closes the socket.
    pongDeadline_->stop();
    pongDeadline_->start(pongTimeout);
}

void VantrelWsService::onPongTimeout()
{
    AppLogger::w(QStringLiteral("VantrelWsService: Pong timeout! Zombie connection detected."));
    track(QStringLiteral("ws_zombie_socket_killed"));
    handleDisconnect(Drop::closeSocket);
}

// ---------------------------------------------------------------- sending and the offline queue

void VantrelWsService::send(const QString &event, const QJsonValue &data, bool isVolatile)
{
    // When the socket is open, the frame goes out directly. Otherwise a volatile event is
    // discarded and any other event is queued with the time it was queued.
    if (deps_.client->isConnected()) {
        deps_.client->send(WsFrameCodec::envelope(event, data));
        AppLogger::d(QStringLiteral("VantrelWsService: Sent ") + event);
        return;
    }
    if (isVolatile)
        return;
    AppLogger::w(QStringLiteral("VantrelWsService: Disconnected. Queueing \"%1\".").arg(event));
    // The queue holds at most maxQueuedEvents entries, dropping the oldest to make room.
    if (static_cast<int>(queue_.size()) >= maxQueuedEvents) {
        AppLogger::w(QStringLiteral("VantrelWsService: Offline queue full. Dropping oldest event."));
        queue_.pop_front();
    }
    queue_.push_back(QueuedEvent{event, data, nowMs()});
}

void VantrelWsService::flushQueue()
{
    if (queue_.empty())
        return;
    AppLogger::i(QStringLiteral("VantrelWsService: Flushing %1 queued events.").arg(queue_.size()));
    const qint64 now = nowMs();
    // Swapped for an empty queue first: every entry leaves the queue whether or not it is sent,
    // and none is requeued.
    const std::deque<QueuedEvent> entries = std::exchange(queue_, {});
    for (const QueuedEvent &entry : entries) {
        // All ages are measured against one timestamp taken before the loop. A fresh entry is sent
        // only if the socket is still open at that moment.
        if (now - entry.queuedAtMs <= queuedEventTtlMs) {
            if (deps_.client->isConnected())
                deps_.client->send(WsFrameCodec::envelope(entry.event, entry.data));
            AppLogger::d(QStringLiteral("VantrelWsService: Flushed queued event ") + entry.event);
        } else {
            AppLogger::w(QStringLiteral("VantrelWsService: Dropped stale queued event %1 (TTL > 10s)").arg(entry.event));
        }
    }
}

// ---------------------------------------------------------------- reachability and lifecycle

void VantrelWsService::onConnectivityChanged(bool online)
{
    if (online) {
        // Once the network returns, the service reconnects at once if a reconnect is pending or it
        // dropped while reconnects were allowed. A manual or backgrounded disconnect stays down.
        if ((autoReconnect_ && state_ == WsConnectionState::disconnected) || state_ == WsConnectionState::reconnecting) {
            AppLogger::i(QStringLiteral("VantrelWsService: OS reported network restored. Reconnecting instantly."));
            reconnectTimer_->stop();
            spawnGuarded([this]() { return runConnectProcedure(true); });
        }
        return;
    }
    // On network loss, any state other than disconnected drops the connection and closes the
    // socket.
    if (state_ != WsConnectionState::disconnected) {
        AppLogger::w(QStringLiteral("VantrelWsService: OS reported network loss. Disconnecting instantly."));
        handleDisconnect(Drop::closeSocket);
    }
}

void VantrelWsService::didChangeAppLifecycleState(AppLifecycleState lifecycleState)
{
    switch (lifecycleState) {
    case AppLifecycleState::resumed:
        AppLogger::i(QStringLiteral("VantrelWsService: App foregrounded — resuming connection."));
        autoReconnect_ = true;
        // There are three cases. An open, read but unconfirmed socket keeps waiting. A closed or
        // unconfirmed one gets a fresh attempt. A confirmed one is marked connected, has its ping
        // restarted and has its frames read again if the subscription had been cancelled.
        if (deps_.client->isConnected() && !serverConfirmed_ && clientSubscription_.active())
            return; // still waiting for the server's "connected" on a connection whose frames are read
        if (!deps_.client->isConnected() || !serverConfirmed_) {
            // Nothing open, or the server's "connected" may have come while frames were not read.
            spawnGuarded([this]() { return runConnectProcedure(true); });
            return;
        }
        setState(WsConnectionState::connected);
        startPing();
        if (!clientSubscription_.active())
            subscribeToClient();
        return;
    case AppLifecycleState::paused:
    case AppLifecycleState::detached:
        AppLogger::i(QStringLiteral("VantrelWsService: App backgrounded — pausing reconnect."));
        // Backgrounding voids attempts in flight and stops the timers and the subscription, but
        // leaves the socket itself open.
        autoReconnect_ = false;
        ++connectGeneration_;
        cleanUp();
        setState(WsConnectionState::disconnected);
        return;
    case AppLifecycleState::inactive:
    case AppLifecycleState::hidden:
        return;
    }
}

void VantrelWsService::setState(WsConnectionState state)
{
    // Equal states are not republished, so states_ listeners see only changes.
    if (state == state_)
        return;
    state_ = state;
    AppLogger::setCustomKey();
    states_.add(state);
}
