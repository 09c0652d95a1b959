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
struct WsConnection;

// A match seed drawn at random between 2^32 and 2^53, so every match exercises seeds beyond 32 bits.
qint64 randomMatchSeed();

// Turns accepted challenges into matches: "match_ready" to both players with a fresh seed, then waits for both
// "match_ready_ack"s and hands the match to the game server of its type. Without a server for the type the
// match is aborted with "no_problems"; acks missing after 10 s abort it with "ack_timeout"; a player whose
// last connection closes before the start leaves the other a "peer_left" abort.
//
// Once started, the hub keeps what every game shares, for the game's event prefix P ("ninja:", "race:"):
// - a player whose last connection closes tells the other "player_reconnecting"; their "P resume" within 15 s
//   tells the other "player_reconnected", else the absent player forfeits;
// - "P forfeit" (or the lapsed window) ends the match: "match_forfeited" to the other;
// - "P resume" is answered by the game server while the match runs; once it ended, with its result again (the
//   forfeiter gets "P resume_failed" "session_expired"); for a match the hub does not know (or the asker does
//   not play), "P resume_failed" "server_restart";
// - "P send_gesture" goes to the other player as "P opponent_gesture", one per player every 2.5 s at most.
// Every frame counts for the connection's learner, never for a player id the frame names.
class MatchHub : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds ackTimeout{10};
    static constexpr std::chrono::seconds reconnectWindow{15};
    // How long an ended match still answers resumes with its result.
    static constexpr std::chrono::minutes endedKept{10};
    // A player's gestures are relayed at most this often (the program itself sends one every 3 s at most).
    static constexpr std::chrono::milliseconds gestureSpacing{2500};

    MatchHub(BackendContext &context, OnlinePresence &presence);
    ~MatchHub() override;

    void registerServer(const QString &gameType, std::unique_ptr<MatchGameServer> server);
    // Makes the match and sends "match_ready"; its id.
    QString create(const QString &gameType, const std::optional<QString> &topic, const QString &challengerId,
                   const QString &targetId);
    // Whether the learner plays or is about to play a match. Residents play any number and never count.
    bool isInMatch(const QString &userId) const;
    const LiveMatch *match(const QString &matchId) const;
    // The started match if it still runs and `userId` plays it; none otherwise.
    const LiveMatch *runningMatch(const QString &matchId, const QString &userId) const;
    // Ends the match without a result: its players are free again (a LiveMatch of it held by reference is gone
    // too).
    void finish(const QString &matchId);
    // Ends the running match with its result: `event` with `data` to both players, and to a player who asks to
    // resume it later. The players are free again.
    void conclude(const QString &matchId, const QString &event, const QJsonObject &data);
    // The learner's display name ("Player" without one).
    QString playerName(const QString &userId) const;
    // An envelope to one player (a connection's learner or a resident).
    void send(const QString &userId, const QString &event, const QJsonObject &data);
    // The seed of the next match; randomMatchSeed by default.
    void setSeedSource(std::function<qint64()> source) { seeds_ = std::move(source); }

private:
    // A match that ended, as resumes see it.
    struct Ended {
        QString gameType;
        QStringList players;
        QString event;
        QJsonObject data;
        QString forfeitedBy; // empty when it ended with a result
    };

    void acknowledged(const QString &userId, const QJsonObject &data);
    void abort(const QString &matchId, const QString &reason, QStringList recipients);
    void playerWentOffline(const QString &userId);
    void resumeAsked(const QString &prefix, const WsConnection &connection, const QJsonObject &envelope);
    void forfeitAsked(const QString &prefix, const WsConnection &connection, const QJsonObject &envelope);
    // "<prefix>send_gesture" relayed to the other player as "<prefix>opponent_gesture", unless the sender's last
    // relayed one in that match is less than `gestureSpacing` old.
    void gestureAsked(const QString &prefix, const WsConnection &connection, const QJsonObject &envelope);
    // The running match ends, lost by `userId`.
    void forfeit(const QString &matchId, const QString &userId);
    void remember(const QString &matchId, Ended ended);
    void closeWindows(const QString &matchId);
    MatchGameServer *serverOf(const QString &gameType) const;
    QJsonObject playerJson(const QString &userId) const;

    BackendContext &context_;
    OnlinePresence &presence_;
    std::map<QString, std::unique_ptr<MatchGameServer>> servers_;
    std::map<QString, LiveMatch> matches_;
    std::map<QString, Ended> ended_;
    QHash<QString, QStringList> acks_;
    QHash<QString, QPointer<QObject>> ackScopes_;
    // Open reconnection windows by "matchId\nuserId"; the ended matches' expiry by match id.
    QHash<QString, QPointer<QObject>> windows_;
    QHash<QString, QPointer<QObject>> endedScopes_;
    // When each player's last gesture was relayed, by "matchId\nuserId", on the monotonic clock.
    QHash<QString, std::chrono::milliseconds> lastGestures_;
    std::function<qint64()> seeds_;
};
