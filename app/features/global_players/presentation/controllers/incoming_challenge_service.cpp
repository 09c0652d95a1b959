/*
 * Routes the live connection's challenge events to the notifiers and to navigation.
 * "incoming_challenge" fills the incoming notifier as a toast or a dialog, depending on the
 * current location. "challenge_status_update" clears the incoming or pending challenge and may
 * show the sender a notice. "match_ready" starts the handshake, clears the pending challenge and
 * goes to the lobby. At initialize and on each "connected", challenges already waiting are fetched
 * and handled as if they had arrived live. Each dependency is checked before use, so a missing one
 * skips its step.
 */
#include "app/features/global_players/presentation/controllers/incoming_challenge_service.h"

#include "app/core/domain/multiplayer/match_seed.h"
#include "app/core/services/match_start_gate.h"
#include "app/core/services/vantrel_ws_service.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/guarded_zone.h"
#include "app/core/utils/json_fields.h"
#include "app/features/global_players/data/datasources/challenges_remote_data_source.h"
#include "app/features/global_players/presentation/controllers/incoming_challenge_notifier.h"
#include "app/features/global_players/presentation/controllers/pending_challenge_notifier.h"

#include <QJsonArray>

IncomingChallengeService::IncomingChallengeService(Dependencies dependencies) : m_deps(std::move(dependencies)) {}

void IncomingChallengeService::initialize()
{
    // The old subscription is dropped first, so a second initialize does not deliver each event
    // twice.
    m_events = Subscription();
    if (m_deps.live)
        m_events = m_deps.live->events().listen([this](const QJsonObject &envelope) { onEvent(envelope); });
    auto fetch = fetchPendingChallenges();
    spawnGuarded(std::move(fetch));
}

void IncomingChallengeService::onEvent(const QJsonObject &envelope)
{
    const QString event = envelope.value(QStringLiteral("event")).toString();
    const QJsonValue data = envelope.value(QStringLiteral("data"));
    if (event == QStringLiteral("incoming_challenge") && data.isObject()) {
        AppLogger::i(QStringLiteral("Handling incoming challenge!"));
        handleIncomingChallenge(data.toObject());
    } else if (event == QStringLiteral("challenge_status_update") && data.isObject()) {
        handleStatusUpdate(data.toObject());
    } else if (event == QStringLiteral("match_ready") && data.isObject()) {
        handleMatchReady(data.toObject());
    } else if (event == QStringLiteral("connected")) {
        auto fetch = fetchPendingChallenges();
        spawnGuarded(std::move(fetch));
    }
}

QCoro::Task<void> IncomingChallengeService::fetchPendingChallenges()
{
    // Outside a ready session, or with no data source function, the fetch does nothing.
    if (!m_deps.session || m_deps.session().status != SessionStatus::ready || !m_deps.challenges)
        co_return;
    // The user id is kept so that the answer can be matched to the session that asked for it.
    const std::optional<QString> askedFor = m_deps.session().userId;
    // The token is taken before the await, because the service may be destroyed while the request
    // is in flight.
    const LivenessToken alive = m_liveness.token();
    QList<QJsonValue> challenges;
    try {
        const std::shared_ptr<ChallengesRemoteDataSource> source = m_deps.challenges();
        if (!source)
            co_return;
        auto fetch = source->getIncomingChallenges();
        challenges = co_await std::move(fetch);
    } catch (...) {
        co_return; // the next "connected" tries again
    }
    if (!alive)
        co_return;
    // An answer that comes after the session ended (or another learner's began) is not for whoever sits here now.
    if (const SessionState now = m_deps.session(); now.status != SessionStatus::ready || now.userId != askedFor) {
        AppLogger::i(QStringLiteral("IncomingChallengeService: waiting challenges dropped, the session that asked has ended"));
        co_return;
    }
    // Entries that are not objects are skipped. Each object takes the same path as a live event,
    // so the location rules apply, and a later challenge replaces an earlier one on display.
    for (const QJsonValue &challenge : challenges) {
        if (challenge.isObject())
            handleIncomingChallenge(challenge.toObject());
    }
}

void IncomingChallengeService::handleIncomingChallenge(const QJsonObject &data)
{
    // Missing fields fall back to an id of "unknown" and a name of "Player". The placeholder
    // supplies xp 1000 and the default avatar, since the event carries only an id and a name.
    const QString challengeId = json_fields::lenientText(data, QStringLiteral("challengeId"), QStringLiteral("unknown"));
    const GlobalPlayer challenger =
        GlobalPlayer::placeholder(json_fields::lenientText(data, QStringLiteral("challengerId"), QStringLiteral("unknown")),
                                  json_fields::lenientText(data, QStringLiteral("challengerName"), QStringLiteral("Player")));
    QString location = m_deps.location ? m_deps.location() : QString();
    // An empty location (before the first page) counts as the root, so the challenge shows as a
    // dialog.
    if (location.isEmpty())
        location = QStringLiteral("/");
    // A live duel or race must not be interrupted: the challenge is left to expire on the sender's side.
    if (location.contains(QStringLiteral("/multiplayer")) || location.contains(QStringLiteral("/race"))) {
        AppLogger::i(QStringLiteral("IncomingChallengeService: Silent reject (LiveDuel)"));
        return;
    }
    const QString gameType = json_fields::lenientText(data, QStringLiteral("gameType"), QStringLiteral("maths"));
    // Only the exact string "algebra" selects algebra. A missing value, a non-string or any other
    // text gives arithmetic.
    const QuestionTopic topic = data.value(QStringLiteral("topic")).toString() == QStringLiteral("algebra") ? QuestionTopic::algebra
                                                                                                         : QuestionTopic::arithmetic;
    // For example, "/game/quiz" gets a toast. "/game/match-found" and "/game/waiting" contain
    // "/game/" but count as outside a game, so they get the dialog.
    const bool inGame = location.contains(QStringLiteral("/game/")) && !location.contains(QStringLiteral("/match-found"))
        && !location.contains(QStringLiteral("/waiting"));
    // With no incoming notifier, the log line below still runs but nothing is shown.
    const std::shared_ptr<IncomingChallengeNotifier> incoming = m_deps.incoming ? m_deps.incoming() : nullptr;
    if (inGame) {
        AppLogger::i(QStringLiteral("IncomingChallengeService: Showing Toast"));
        if (incoming)
            incoming->receiveChallenge(challenger, IncomingChallengeDisplayType::toast, challengeId, gameType, topic);
    } else {
        AppLogger::i(QStringLiteral("IncomingChallengeService: Showing Modal"));
        if (incoming)
            incoming->receiveChallenge(challenger, IncomingChallengeDisplayType::modal, challengeId, gameType, topic);
    }
}

void IncomingChallengeService::handleStatusUpdate(const QJsonObject &data)
{
    const QString status = data.value(QStringLiteral("status")).toString();
    const std::optional<QString> opponentName = json_fields::lenientText(data, QStringLiteral("opponentName"));
    const std::optional<QString> challengeId = json_fields::lenientText(data, QStringLiteral("challengeId"));
    const std::shared_ptr<PendingChallengeNotifier> pending = m_deps.pending ? m_deps.pending() : nullptr;
    // Acceptance clears only the sent challenge, with no notice, and leaves any incoming one
    // alone.
    if (status == QStringLiteral("accepted")) {
        if (pending)
            pending->clearChallenge(); // the match follows with "match_ready"
        return;
    }
    static const QStringList ending = {QStringLiteral("declined"), QStringLiteral("timeout"), QStringLiteral("cancelled"),
                                       QStringLiteral("aborted")};
    // Any status outside this list or "accepted", such as an unknown one, changes nothing.
    if (!ending.contains(status))
        return;

    if (const std::shared_ptr<IncomingChallengeNotifier> incoming = m_deps.incoming ? m_deps.incoming() : nullptr) {
        const IncomingChallengeState &shown = incoming->state();
        // An ending status that matches the incoming challenge on display, by id, means the
        // challenger withdrew it. Only the incoming UI closes; the pending challenge is left as it
        // is.
        if (shown.isOnDisplay() && shown.challengeId == challengeId) {
            AppLogger::i(QStringLiteral("IncomingChallengeService: Incoming challenge was ") + status
                         + QStringLiteral(" by the challenger. Clearing UI."));
            incoming->clearChallenge();
            return;
        }
    }

    // The opponent is read before the clear, because afterwards the state is empty.
    const std::optional<GlobalPlayer> opponent = pending ? pending->state().opponent : std::nullopt;
    if (pending)
        pending->clearChallenge();
    // With no opponent nothing was pending, for example after the learner cancelled locally, so no
    // notice is shown.
    if (!opponent) {
        AppLogger::i(QStringLiteral("IncomingChallengeService: Ignored status update (") + status
                     + QStringLiteral(") because challenge was locally cancelled."));
        return;
    }
    if (!m_deps.hasNavigator || !m_deps.hasNavigator() || !m_deps.showStatusNotice)
        return;
    // The dependencies are copied into the callback rather than reached through this. The callback
    // runs whenever the notice is closed.
    const auto location = m_deps.location;
    const auto pop = m_deps.pop;
    const auto go = m_deps.go;
    m_deps.showStatusNotice(opponentName.value_or(QStringLiteral("Opponent")), status, [location, pop, go]() {
        // The waiting room of a challenge that is over has nothing left to wait for.
        if (!location || location() != QStringLiteral("/game/waiting"))
            return;
        // Pops back when there is a page below. Otherwise it replaces the stack with the root.
        if (!(pop && pop()) && go)
            go(QStringLiteral("/"), {});
    });
}

QVariantMap IncomingChallengeService::matchFoundExtra(const QJsonObject &data, const std::optional<QString> &ownUserId)
{
    // A missing or non-array "players" gives an empty array, so the opponent stays "unknown" /
    // "Opponent".
    const QJsonArray players = data.value(QStringLiteral("players")).toArray();
    QJsonObject entry;
    bool found = false;
    for (const QJsonValue &player : players) {
        if (!player.isObject())
            continue;
        const QJsonValue id = player.toObject().value(QStringLiteral("id"));
        // The first object whose id is not this learner's is the opponent. With no own id, or an
        // entry without a string id, that entry is taken. For example, own id "a" with players
        // [{id:"a"},{id:"b"}] picks "b".
        if (!ownUserId || !id.isString() || id.toString() != *ownUserId) {
            entry = player.toObject();
            found = true;
            break;
        }
    }
    // Only this learner listed: the lobby shows that entry. A first element that is no object leaves the
    // placeholder opponent (the acknowledgement has gone and the other learner is waiting).
    if (!found && !players.isEmpty())
        entry = players.first().toObject();
    const GlobalPlayer opponent =
        GlobalPlayer::placeholder(json_fields::lenientText(entry, QStringLiteral("id"), QStringLiteral("unknown")),
                                  json_fields::lenientText(entry, QStringLiteral("name"), QStringLiteral("Opponent")),
                                  json_fields::lenientText(entry, QStringLiteral("avatar"), QStringLiteral("avatar_01")));
    const QString gameType = json_fields::lenientText(data, QStringLiteral("gameType"), QStringLiteral("speed_race"));
    QVariantMap extra{{QStringLiteral("opponent"), QVariant::fromValue(opponent)}, {QStringLiteral("gameType"), gameType}};
    // The seed is added only when matchSeed reads one from the event; otherwise the extra has no
    // "seed" key.
    if (const std::optional<qint64> seed = matchSeed(data.value(QStringLiteral("seed"))))
        extra.insert(QStringLiteral("seed"), QVariant::fromValue<qlonglong>(*seed));
    if (const std::optional<QString> matchId = json_fields::lenientText(data, QStringLiteral("matchId")))
        extra.insert(QStringLiteral("matchId"), *matchId);
    return extra;
}

void IncomingChallengeService::handleMatchReady(const QJsonObject &data)
{
    const std::optional<QString> matchId = json_fields::lenientText(data, QStringLiteral("matchId"));
    // Without a matchId the gate is skipped, but the pending challenge is still cleared and the
    // lobby still opens.
    if (matchId) {
        // Started now so the acknowledgement goes at once; the lobby waits on the same handshake.
        if (const std::shared_ptr<MatchStartGate> gate = m_deps.startGate ? m_deps.startGate() : nullptr)
            gate->ready(*matchId);
    }
    if (const std::shared_ptr<PendingChallengeNotifier> pending = m_deps.pending ? m_deps.pending() : nullptr)
        pending->clearChallenge();
    // With no session function there is no own id, so matchFoundExtra takes the first object
    // entry.
    const std::optional<QString> ownUserId = m_deps.session ? m_deps.session().userId : std::nullopt;
    const QVariantMap extra = matchFoundExtra(data, ownUserId);
    // Without a navigator, the handshake and the clear still happen but no page opens.
    if (m_deps.hasNavigator && m_deps.hasNavigator() && m_deps.go)
        m_deps.go(QStringLiteral("/game/match-found"), extra);
}
