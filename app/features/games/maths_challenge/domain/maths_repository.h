#pragma once

#include "app/core/utils/stream.h"
#include "app/core/utils/subscription.h"
#include "app/features/games/maths_challenge/domain/models/attempt_result.h"
#include "app/features/games/maths_challenge/domain/models/math_problem.h"
#include "app/features/games/maths_challenge/domain/models/speed_race_event.h"

#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// A speed race's messages: answers, gestures, forfeits and resume requests go out; the race's events of one
// match and the opponent's gestures come in; the start handshake yields the start payload. Listeners run inside
// the connection's own delivery, in arrival order with every other message of it. Sending never fails toward
// the caller: while the connection is down the service queues the message, or drops a gesture.
class MathsRepository {
public:
    using EventHandler = std::function<void(const SpeedRaceEvent &)>;
    // A race message that did not read; later ones still arrive.
    using ErrorHandler = std::function<void(const StreamError &)>;
    using GestureHandler = std::function<void(const QString &)>;

    virtual ~MathsRepository() = default;

    // The next easy problem from the race's seeded generator; the argument is not used (the race passes 1).
    virtual MathProblem fetchNextProblem(int difficulty) = 0;
    [[nodiscard]] virtual Subscription subscribeToRaceEvents(const QString &matchId, EventHandler onEvent,
                                                             ErrorHandler onError) = 0;
    // The opponent's gestures, of any match.
    [[nodiscard]] virtual Subscription subscribeToGestures(GestureHandler onGesture) = 0;
    virtual void submitRaceAnswer(const QString &matchId, const AttemptResult &result) = 0;
    // Sent volatile: dropped while the connection is down.
    virtual void sendGesture(const QString &matchId, const QString &gesture) = 0;
    virtual void forfeitMatch(const QString &matchId) = 0;
    // Asks the server for the race's state after this client's connection came back; none: the race has no id.
    virtual void requestResume(const std::optional<QString> &matchId) = 0;
    // The data of the match's "race:race_started"; fails with MatchAbortedException or the gate's time-out.
    virtual QCoro::Task<QJsonObject> acknowledgeMatchAndStart(QString matchId) = 0;
};
