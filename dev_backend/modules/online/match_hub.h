#pragma once

#include "dev_backend/modules/online/match_game_server.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

class OnlinePresence;
struct BackendContext;

// Turns accepted challenges into matches: "match_ready" to both players with a fresh seed, then waits for both
// "match_ready_ack"s and hands the match to the game server of its type. Without a server for the type the
// match is aborted with "no_problems"; acks missing after 10 s abort it with "ack_timeout"; a player whose
// last connection closes before the start leaves the other a "peer_left" abort.
class MatchHub : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds ackTimeout{10};

    MatchHub(BackendContext &context, OnlinePresence &presence);
    ~MatchHub() override;

    void registerServer(const QString &gameType, std::unique_ptr<MatchGameServer> server);
    // Makes the match and sends "match_ready"; its id.
    QString create(const QString &gameType, const std::optional<QString> &topic, const QString &challengerId,
                   const QString &targetId);
    // Whether the learner plays or is about to play a match. Residents play any number and never count.
    bool isInMatch(const QString &userId) const;
    const LiveMatch *match(const QString &matchId) const;
    // Ends the match: its players are free again (a LiveMatch of it held by reference is gone too).
    void finish(const QString &matchId);
    // The learner's display name ("Player" without one).
    QString playerName(const QString &userId) const;
    // An envelope to one player (a connection's learner or a resident).
    void send(const QString &userId, const QString &event, const QJsonObject &data);
    // The seed of the next match; by default drawn at random between 2^32 and 2^53, so every match exercises
    // seeds beyond 32 bits.
    void setSeedSource(std::function<qint64()> source) { seeds_ = std::move(source); }

private:
    struct Pending;
    void acknowledged(const QString &userId, const QJsonObject &data);
    void abort(const QString &matchId, const QString &reason, QStringList recipients);
    void playerWentOffline(const QString &userId);
    QJsonObject playerJson(const QString &userId) const;

    BackendContext &context_;
    OnlinePresence &presence_;
    std::map<QString, std::unique_ptr<MatchGameServer>> servers_;
    std::map<QString, LiveMatch> matches_;
    QHash<QString, QStringList> acks_;
    QHash<QString, QPointer<QObject>> ackScopes_;
    std::function<qint64()> seeds_;
};
