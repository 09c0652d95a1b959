/*
 * Keeps pending head-to-head challenges in memory and serves the request, respond, cancel and
 * incoming-list routes. A request must pass validation, group, presence and match checks and a
 * per-pair repeat window; it is then stored, given an expiry timer and pushed to the target. Every
 * way a challenge ends goes through settle, which removes it, drops its timer scope and notifies
 * the chosen sides. Accepting creates a match in the hub and settles the other challenges of both
 * players, and going offline settles a player's challenges as well.
 */
#include "dev_backend/modules/online/challenge_board.h"

#include "app/core/db/sqlite_connection.h"
#include "app/core/domain/questions/player_level.h"
#include "app/core/utils/wall_clock.h"
#include "app/platform/timer_factory.h"
#include "dev_backend/backend_context.h"
#include "dev_backend/backend_http.h"
#include "dev_backend/backend_router.h"
#include "dev_backend/backend_rows.h"
#include "dev_backend/modules/online/match_hub.h"
#include "dev_backend/modules/online/online_presence.h"

#include <QJsonArray>
#include <QUuid>

namespace {
const QString kSpeedRace = QStringLiteral("speed_race");
const QString kDuel = QStringLiteral("raduza_dired");

// Successful respond and cancel calls reply with an empty JSON object.
FakeReply emptyObject() { return FakeReply::json(200, QJsonObject()); }
} // namespace

ChallengeBoard::ChallengeBoard(BackendContext &context, OnlinePresence &presence, MatchHub &hub)
    : context_(context), presence_(presence), hub_(hub)
{
    // Routes are registered at construction. The offline hook settles a player's challenges once
    // presence reports them gone.
    install();
    presence.onWentOffline([this](const QString &userId) { settleAllOf(userId); });
}

// A scope that is already destroyed reads as null through QPointer, and deleting null does
// nothing.
ChallengeBoard::~ChallengeBoard()
{
    for (const QPointer<QObject> &scope : std::as_const(expiryScopes_))
        delete scope.data();
}

// Payload of incoming_challenge and of the incoming list. `topic` appears only for algebra races.
QJsonObject ChallengeBoard::incomingJson(const Challenge &challenge) const
{
    QJsonObject data{{QStringLiteral("challengeId"), challenge.id},
                     {QStringLiteral("challengerId"), challenge.challengerId},
                     {QStringLiteral("challengerName"), hub_.playerName(challenge.challengerId)},
                     {QStringLiteral("gameType"), challenge.gameType}};
    if (challenge.topic)
        data.insert(QStringLiteral("topic"), *challenge.topic);
    return data;
}

// Returns a copy, so callers can keep using it after settle has erased the entry.
std::optional<ChallengeBoard::Challenge> ChallengeBoard::challenge(const QString &challengeId) const
{
    const auto it = challenges_.find(challengeId);
    if (it == challenges_.end())
        return std::nullopt;
    return it->second;
}

void ChallengeBoard::install()
{
    BackendContext *ctx = &context_;
    context_.router.add(QStringLiteral("POST"), QStringLiteral("/challenges/request"), [this, ctx](const BackendRequest &request) {
        const auto call = ctx->authenticateWithBody(request.http);
        if (!call)
            return call.error();
        const QString caller = call->caller.subject;
        const auto targetId = requiredText(call->body, QStringLiteral("targetId"));
        const auto gameType = requiredText(call->body, QStringLiteral("gameType"));
        const auto topic = optionalText(call->body, QStringLiteral("topic"));
        // An empty targetId counts as missing.
        if (!targetId || targetId->isEmpty())
            return validationFailed(QStringLiteral("targetId must be a text"));
        if (!gameType || (*gameType != kSpeedRace && *gameType != kDuel))
            return validationFailed(QStringLiteral("gameType must be \"speed_race\" or \"raduza_dired\""));
        // The topic may be absent or null. An outer empty result is refused, as is any text other
        // than the two topics.
        if (!topic || (*topic && **topic != QStringLiteral("algebra") && **topic != QStringLiteral("arithmetic")))
            return validationFailed(QStringLiteral("topic must be \"algebra\" or \"arithmetic\""));
        if (*targetId == caller)
            return validationFailed(QStringLiteral("A learner cannot challenge themselves"));
        // Checks run in this order. For example, a caller who is in a match and challenges an
        // offline player gets USER_IS_OFFLINE, and the target's match is reported before the
        // caller's.
        if (!presence_.samePool(caller, *targetId))
            return FakeReply::error(403, QStringLiteral("CHALLENGE_NOT_ALLOWED"), QStringLiteral("You can only challenge learners of your group"));
        if (!presence_.isOnline(*targetId))
            return FakeReply::error(409, QStringLiteral("USER_IS_OFFLINE"), QStringLiteral("The player is offline"));
        if (hub_.isInMatch(*targetId))
            return FakeReply::error(409, QStringLiteral("USER_IS_IN_MATCH"), QStringLiteral("The player is in a match"),
                                    QJsonObject{{QStringLiteral("targetId"), *targetId}});
        if (hub_.isInMatch(caller))
            return FakeReply::error(409, QStringLiteral("USER_IS_IN_MATCH"), QStringLiteral("You are in a match"));
        // Only an algebra speed race keeps a topic. Arithmetic, or any topic on a duel, is stored
        // as no topic.
        const bool algebra = *topic && **topic == QStringLiteral("algebra") && *gameType == kSpeedRace;
        if (algebra) {
            const auto rows = ctx->db.query(QStringLiteral("SELECT age_category, age_range FROM users WHERE id = ?"), {caller});
            const auto stored = [&](const char *column) -> std::optional<QString> {
                if (rows.empty())
                    return std::nullopt;
                const QString text = rowText(rows.front(), QString::fromLatin1(column));
                return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
            };
            // The level comes from the caller's stored category and range, and empty columns or a
            // missing row are passed as unset.
            if (playerLevelFromStored(stored("age_category"), stored("age_range")) < PlayerLevel::challenger)
                return FakeReply::error(403, QStringLiteral("ALGEBRA_NOT_AVAILABLE"),
                                        QStringLiteral("Algebra races are for Challenger and Master players"));
        }
        // The key is ordered, so A challenging B and B challenging A are limited separately.
        const QString pair = caller + QLatin1Char('\n') + *targetId;
        const QDateTime now = ctx->clock.now();
        const auto last = lastRequest_.constFind(pair);
        // A repeat to the same target within repeatWindow of the last stored request is refused.
        // Refused requests never reset the window, because the insert comes only after every
        // check.
        if (last != lastRequest_.cend() && last->msecsTo(now) < std::chrono::milliseconds(repeatWindow).count())
            return FakeReply::error(429, QStringLiteral("CHALLENGE_RATE_LIMITED"), QStringLiteral("You just challenged this player"));
        lastRequest_.insert(pair, now);

        // The id is "ch-" followed by a random UUID without braces.
        Challenge made{QStringLiteral("ch-") + QUuid::createUuid().toString(QUuid::WithoutBraces), caller, *targetId, *gameType,
                       algebra ? std::optional<QString>(QStringLiteral("algebra")) : std::nullopt};
        challenges_[made.id] = made;
        // Each challenge gets its own QObject as the context of its timer, and settle deletes that
        // scope when the challenge ends.
        auto *scope = new QObject(this);
        expiryScopes_.insert(made.id, scope);
        const QString id = made.id;
        // On expiry both sides hear "timeout". If settle has already run, the lookup finds nothing
        // and the call does nothing.
        ctx->timers.singleShot(expiry, scope, [this, id]() { settle(id, QStringLiteral("timeout"), true, true); });
        presence_.send(made.targetId, QStringLiteral("incoming_challenge"), incomingJson(made));
        // Listeners run after the target has been notified and before the HTTP reply is sent.
        for (const auto &listener : createdListeners_)
            listener(made);
        return FakeReply::json(200, QJsonObject{{QStringLiteral("challengeId"), id}});
    });

    context_.router.add(QStringLiteral("POST"), QStringLiteral("/challenges/{id}/respond"), [this, ctx](const BackendRequest &request) {
        const auto call = ctx->authenticateWithBody(request.http);
        if (!call)
            return call.error();
        const auto action = requiredText(call->body, QStringLiteral("action"));
        if (!action || (*action != QStringLiteral("accept") && *action != QStringLiteral("decline")))
            return validationFailed(QStringLiteral("action must be \"accept\" or \"decline\""));
        // A missing or already settled id reads as not pending, and this is checked before who the
        // caller is.
        const auto held = challenge(request.params.value(QStringLiteral("id")));
        if (!held)
            return FakeReply::error(409, QStringLiteral("CHALLENGE_NOT_PENDING"), QStringLiteral("The challenge is no longer pending"));
        if (held->targetId != call->caller.subject)
            return FakeReply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Only the challenged player can answer"));
        // answer checks the pending state and both players' matches again.
        switch (answer(held->id, *action == QStringLiteral("accept") ? Answer::accept : Answer::decline)) {
        case Outcome::answered: return emptyObject();
        case Outcome::notPending:
            return FakeReply::error(409, QStringLiteral("CHALLENGE_NOT_PENDING"), QStringLiteral("The challenge is no longer pending"));
        case Outcome::targetInMatch:
            return FakeReply::error(409, QStringLiteral("USER_IS_IN_MATCH"), QStringLiteral("You are in a match"));
        case Outcome::challengerInMatch:
            return FakeReply::error(409, QStringLiteral("USER_IS_IN_MATCH"), QStringLiteral("The player is in a match"),
                                    QJsonObject{{QStringLiteral("targetId"), held->challengerId}});
        }
        // Reached only if answer returns a value outside the listed outcomes.
        return emptyObject();
    });

    context_.router.add(QStringLiteral("POST"), QStringLiteral("/challenges/{id}/cancel"), [this, ctx](const BackendRequest &request) {
        const auto caller = ctx->authenticate(request.http);
        if (!caller)
            return caller.error();
        const auto held = challenge(request.params.value(QStringLiteral("id")));
        if (!held)
            return FakeReply::error(409, QStringLiteral("CHALLENGE_NOT_PENDING"), QStringLiteral("The challenge is no longer pending"));
        if (held->challengerId != caller->subject)
            return FakeReply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Only the challenger can cancel"));
        // Only the target hears "cancelled"; the challenger made the call and gets the empty
        // reply.
        settle(held->id, QStringLiteral("cancelled"), false, true);
        return emptyObject();
    });

    context_.router.add(QStringLiteral("GET"), QStringLiteral("/challenges/incoming"), [this, ctx](const BackendRequest &request) {
        const auto caller = ctx->authenticate(request.http);
        if (!caller)
            return caller.error();
        QJsonArray incoming;
        // Each caller sees only the challenges aimed at them, not their own outgoing ones.
        for (const auto &[id, held] : challenges_) {
            if (held.targetId == caller->subject)
                incoming.append(incomingJson(held));
        }
        return FakeReply::json(200, QJsonObject{{QStringLiteral("challenges"), incoming}});
    });
}

// A decline succeeds whenever the challenge is pending and notifies only the challenger. An accept
// is refused while either player is in a match, and the challenge then stays pending.
ChallengeBoard::Outcome ChallengeBoard::answer(const QString &challengeId, Answer answer)
{
    const auto held = challenge(challengeId);
    if (!held)
        return Outcome::notPending;
    if (answer == Answer::decline) {
        settle(challengeId, QStringLiteral("declined"), true, false);
        return Outcome::answered;
    }
    if (hub_.isInMatch(held->targetId))
        return Outcome::targetInMatch;
    if (hub_.isInMatch(held->challengerId))
        return Outcome::challengerInMatch;
    // The challenge is settled before the match is created, so its own entry is already gone when
    // settleAllOf runs below.
    settle(challengeId, QStringLiteral("accepted"), true, false);
    hub_.create(held->gameType, held->topic, held->challengerId, held->targetId);
    // Neither may be readied into a second match later by an older challenge's accept.
    settleAllOf(held->targetId);
    settleAllOf(held->challengerId);
    return Outcome::answered;
}

void ChallengeBoard::settleAllOf(const QString &userId)
{
    // The scripted opponent plays any number of matches: its other challenges stand.
    if (presence_.isResident(userId))
        return;
    // Matches are collected first because settle erases from challenges_, which would disturb the
    // loop.
    QList<Challenge> affected;
    for (const auto &[id, held] : challenges_) {
        if (held.challengerId == userId || held.targetId == userId)
            affected << held;
    }
    // The user's own outgoing challenges are "cancelled" toward their targets; challenges aimed at
    // the user are "aborted" toward the challengers.
    for (const Challenge &held : affected) {
        if (held.challengerId == userId)
            settle(held.id, QStringLiteral("cancelled"), false, true);
        else
            settle(held.id, QStringLiteral("aborted"), true, false);
    }
}

// Every end of a challenge passes through here. A second call for the same id finds nothing and
// returns, so each challenge is announced at most once.
void ChallengeBoard::settle(const QString &challengeId, const QString &status, bool toChallenger, bool toTarget)
{
    const auto held = challenge(challengeId);
    if (!held)
        return;
    challenges_.erase(challengeId);
    // deleteLater is used rather than delete because settle can run from inside that scope's own
    // timeout callback.
    if (const QPointer<QObject> scope = expiryScopes_.take(challengeId))
        scope->deleteLater();
    context_.log(QStringLiteral("challenge %1 %2").arg(challengeId, status));
    if (toChallenger)
        presence_.send(held->challengerId, QStringLiteral("challenge_status_update"),
                       QJsonObject{{QStringLiteral("status"), status},
                                   {QStringLiteral("opponentName"), hub_.playerName(held->targetId)},
                                   {QStringLiteral("challengeId"), challengeId}});
    if (toTarget)
        presence_.send(held->targetId, QStringLiteral("challenge_status_update"),
                       QJsonObject{{QStringLiteral("status"), status},
                                   {QStringLiteral("opponentName"), hub_.playerName(held->challengerId)},
                                   {QStringLiteral("challengeId"), challengeId}});
}
