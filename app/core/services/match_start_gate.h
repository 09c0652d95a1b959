#pragma once

#include "app/core/utils/liveness_guard.h"

#include <QFuture>
#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <map>
#include <memory>

class TimerFactory;
class VantrelWsService;

// The start handshake of a two-player match, run once per match id however many parts of the application
// ask: acknowledge the match with "match_ready_ack", then wait at most 15 s for its start event
// ("race:race_started", "ninja:match_found" or "match_aborted" with data.matchId equal to the id).
// The handshake is one shared future per match id; a result it already received is kept until started()
// takes it (or forget() drops it), so a screen that asks a moment later gets it at once.
class MatchStartGate {
public:
    static constexpr std::chrono::milliseconds handshakeTimeout{15'000};

    MatchStartGate(std::shared_ptr<VantrelWsService> service, std::shared_ptr<TimerFactory> timers);
    ~MatchStartGate();
    MatchStartGate(const MatchStartGate &) = delete;
    MatchStartGate &operator=(const MatchStartGate &) = delete;

    // The shared handshake of the match: yields the whole start event ({"event", "data"}), an abort
    // included, or fails with MatchStartTimeoutException after 15 s. Only the first call sends the ack.
    QFuture<QJsonObject> ready(const QString &matchId);
    // The start event's "data"; fails with MatchAbortedException for "match_aborted", or with the time-out.
    // In every outcome the match id is forgotten, so a later handshake for it starts afresh.
    QCoro::Task<QJsonObject> started(QString matchId);
    // Drops the handshake of the match (pending or resolved); whoever still awaits a pending one gets a failure.
    void forget(const QString &matchId);
    // Whether a handshake (pending or resolved) is held for the match.
    bool holds(const QString &matchId) const { return handshakes_.count(matchId) > 0; }

private:
    struct Handshake;
    void settle(const std::shared_ptr<Handshake> &handshake, const QJsonObject *event, std::exception_ptr error);

    std::shared_ptr<VantrelWsService> service_;
    std::shared_ptr<TimerFactory> timers_;
    std::map<QString, std::shared_ptr<Handshake>> handshakes_;
    LivenessGuard liveness_;
};
