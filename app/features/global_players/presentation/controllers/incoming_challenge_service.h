#pragma once

#include "app/core/session/session_state.h"
#include "app/core/utils/liveness_guard.h"
#include "app/core/utils/subscription.h"

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class ChallengesRemoteDataSource;
class IncomingChallengeNotifier;
class MatchStartGate;
class PendingChallengeNotifier;
class VantrelWsService;

// Turns the challenge events of the live connection into what the learner sees, for the whole run: a
// challenge from another learner (ignored during a live duel or race, a toast inside other games, otherwise a
// dialog), the outcome of this learner's own challenge, and the match that is ready (start handshake, then
// the lobby).
class IncomingChallengeService {
public:
    struct Dependencies {
        std::shared_ptr<VantrelWsService> live;
        std::function<std::shared_ptr<ChallengesRemoteDataSource>()> challenges;
        std::function<SessionState()> session;
        std::function<std::shared_ptr<IncomingChallengeNotifier>()> incoming;
        std::function<std::shared_ptr<PendingChallengeNotifier>()> pending;
        std::function<std::shared_ptr<MatchStartGate>()> startGate;
        // The location of the top page ("" before the first).
        std::function<QString()> location;
        // Whether the root navigator is there to show pages and notices on.
        std::function<bool()> hasNavigator;
        // Goes to `location`, replacing the whole stack.
        std::function<void(const QString &location, const QVariantMap &extra)> go;
        // Closes the top page; false when there is none below it.
        std::function<bool()> pop;
        // The notice to the sender of a challenge; `dismissed` runs once it is closed.
        std::function<void(const QString &opponentName, const QString &status, std::function<void()> dismissed)> showStatusNotice;
    };

    explicit IncomingChallengeService(Dependencies dependencies);
    IncomingChallengeService(const IncomingChallengeService &) = delete;
    IncomingChallengeService &operator=(const IncomingChallengeService &) = delete;

    // (Re)subscribes to the live connection's events and fetches the challenges already waiting.
    void initialize();

    void onEvent(const QJsonObject &envelope);
    void handleIncomingChallenge(const QJsonObject &data);
    void handleStatusUpdate(const QJsonObject &data);
    void handleMatchReady(const QJsonObject &data);
    // Only in a ready session; every failure is swallowed.
    QCoro::Task<void> fetchPendingChallenges();

    // The lobby's route extra for a "match_ready" event, given this learner's user id.
    static QVariantMap matchFoundExtra(const QJsonObject &data, const std::optional<QString> &ownUserId);

private:
    Dependencies m_deps;
    Subscription m_events;
    LivenessGuard m_liveness;
};
