#pragma once

#include "app/core/utils/stream.h"
#include "app/core/utils/subscription.h"
#include "app/features/games/raduza_dired/domain/multiplayer_models/multiplayer_game_event.h"
#include "app/features/games/raduza_dired/domain/multiplayer_models/multiplayer_match.h"

#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// A duel's messages: the learner's events go out in batches, gestures, forfeits and resume requests at once, the
// opponent's events and gestures and the server's results come in, and the start handshake yields the match. Listeners run inside the
// connection's own delivery, in arrival order with every other message of it.
class NinjaMultiplayerRepository {
public:
    using EventHandler = std::function<void(const MultiplayerGameEvent &)>;
    // A relayed event that did not read; later ones still arrive.
    using ErrorHandler = std::function<void(const StreamError &)>;
    using GestureHandler = std::function<void(const QString &)>;
    // The "data" object of the server's results message.
    using ResultsHandler = std::function<void(const QJsonObject &data)>;

    virtual ~NinjaMultiplayerRepository() = default;

    // Buffers the event for the next batch (a game over sends at once); power-ups the wire has no name for are
    // dropped.
    virtual void sendGameEvent(const QString &matchId, const MultiplayerGameEvent &event) = 0;
    // Sent volatile: dropped while the connection is down.
    virtual void sendGesture(const QString &matchId, const QString &gesture) = 0;
    virtual void forfeitMatch(const QString &matchId) = 0;
    // Asks the server for the match's state (null without a match).
    virtual void requestResume(const std::optional<QString> &matchId) = 0;
    [[nodiscard]] virtual Subscription subscribeToOpponentEvents(const QString &matchId, EventHandler onEvent,
                                                                 ErrorHandler onError) = 0;
    [[nodiscard]] virtual Subscription subscribeToOpponentGestures(GestureHandler onGesture) = 0;
    // The server's results of the match (its tallies and the winner).
    [[nodiscard]] virtual Subscription subscribeToMatchResults(const QString &matchId, ResultsHandler onResults) = 0;
    // Fails with MatchAbortedException or the gate's time-out.
    virtual QCoro::Task<MultiplayerMatch> acknowledgeMatchAndStart(QString matchId, QString localPlayerId) = 0;
    // Sends what the batch holds and stops its timer.
    virtual void dispose() = 0;
};
