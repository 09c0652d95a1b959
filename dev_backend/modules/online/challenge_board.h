#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <map>
#include <functional>
#include <optional>
#include <vector>

class MatchHub;
class OnlinePresence;
struct BackendContext;

// One-to-one challenges between online learners of one pool: POST "/challenges/request", "/challenges/{id}/respond"
// and "/challenges/{id}/cancel", GET "/challenges/incoming", and the "incoming_challenge" and
// "challenge_status_update" events. An accepted challenge becomes a match of the hub.
class ChallengeBoard : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds expiry{300};
    static constexpr std::chrono::seconds repeatWindow{10};

    struct Challenge {
        QString id;
        QString challengerId;
        QString targetId;
        QString gameType;
        std::optional<QString> topic;
    };

    ChallengeBoard(BackendContext &context, OnlinePresence &presence, MatchHub &hub);
    ~ChallengeBoard() override;

    // The target's answer, as the REST call gives it (the scripted opponent answers through here too). An accept
    // while either learner plays a match is refused: a running match is never replaced by a second one.
    enum class Answer { accept, decline };
    enum class Outcome { answered, notPending, targetInMatch, challengerInMatch };
    Outcome answer(const QString &challengeId, Answer answer);
    std::optional<Challenge> challenge(const QString &challengeId) const;
    // Told of every challenge made (the scripted opponent answers those sent to it).
    void onCreated(std::function<void(const Challenge &)> listener) { createdListeners_.push_back(std::move(listener)); }

private:
    void install();
    // Removes the challenge and tells `recipients` its status.
    void settle(const QString &challengeId, const QString &status, bool toChallenger, bool toTarget);
    // Settles every challenge of a learner who went offline or just entered a match: "cancelled" to the targets of
    // the ones they sent, "aborted" to the challengers of the ones sent to them. A resident's stand.
    void settleAllOf(const QString &userId);
    QJsonObject incomingJson(const Challenge &challenge) const;

    BackendContext &context_;
    OnlinePresence &presence_;
    MatchHub &hub_;
    std::map<QString, Challenge> challenges_;
    QHash<QString, QPointer<QObject>> expiryScopes_;
    // Last request time per challenger and target ("challenger\ntarget").
    QHash<QString, QDateTime> lastRequest_;
    std::vector<std::function<void(const Challenge &)>> createdListeners_;
};
