/*
 * Keeps the lobby's list of online players. load fills it through the shared fetch and drops the
 * signed-in learner. Presence events then trim the list or ask for a refetch, and the challenge
 * calls go straight to the repository. The state starts as loading and is replaced whole on every
 * change.
 */
#include "app/features/global_players/presentation/controllers/global_players_controller.h"

#include "app/core/utils/app_logger.h"
#include "app/core/utils/json_fields.h"
#include "app/features/global_players/domain/repositories/global_players_repository.h"
#include "app/features/global_players/domain/services/challenge_cancel.h"
#include "app/features/global_players/presentation/controllers/online_players_fetch.h"

GlobalPlayersController::GlobalPlayersController(Dependencies dependencies)
    : Notifier(OnlinePlayers::loading()), m_deps(std::move(dependencies))
{
}

void GlobalPlayersController::load()
{
    // The callback can run after the controller is gone. The token lets it return without touching
    // this.
    const LivenessToken alive = aliveToken();
    m_deps.fetch->fetch([this, alive](const Result<QList<GlobalPlayer>> &result) {
        if (!alive)
            return;
        if (!result) {
            AppLogger::e(QStringLiteral("Failed to load global players: ") + result.error().message);
            setState(OnlinePlayers::error(result.error()));
            return;
        }
        QList<GlobalPlayer> players = *result;
        // With no currentUserId function, or when it returns no id, the list is kept as fetched.
        if (const std::optional<QString> self = m_deps.currentUserId ? m_deps.currentUserId() : std::nullopt)
            players.removeIf([&](const GlobalPlayer &p) { return p.id == *self; });
        setState(OnlinePlayers::data(std::move(players)));
    });
}

void GlobalPlayersController::onSocketEvent(const QJsonObject &event)
{
    if (event.value(QStringLiteral("event")).toString() != QLatin1String("player_presence_update"))
        return;
    const QJsonValue data = event.value(QStringLiteral("data"));
    if (!data.isObject())
        return;
    const std::optional<QString> userId = json_fields::lenientText(data.toObject(), QStringLiteral("userId"));
    const std::optional<QString> status = json_fields::lenientText(data.toObject(), QStringLiteral("status"));
    if (userId && status)
        applyPresence(*userId, *status);
}

void GlobalPlayersController::applyPresence(const QString &userId, const QString &status)
{
    const std::optional<QString> self = m_deps.currentUserId ? m_deps.currentUserId() : std::nullopt;
    // Presence about the learner's own account is ignored. So is any event that comes while the
    // state is loading or an error, since there is no list to patch.
    if ((self && *self == userId) || !state().hasData())
        return;
    const QList<GlobalPlayer> &players = state().value();
    const bool listed = std::any_of(players.begin(), players.end(), [&](const GlobalPlayer &p) { return p.id == userId; });
    // A player who is online or idle and already listed stays as is. Only an unlisted one triggers
    // a refetch, and only when refetch is set.
    if (status == QLatin1String("online") || status == QLatin1String("idle")) {
        if (!listed && m_deps.refetch)
            m_deps.refetch();
        return;
    }
    // Any other status, such as "offline", removes the player. An unlisted player leaves the state
    // untouched, so no change is signalled.
    if (!listed)
        return;
    // The list is copied because players refers into the state that setState is about to replace.
    QList<GlobalPlayer> shorter = players;
    shorter.removeIf([&](const GlobalPlayer &p) { return p.id == userId; });
    setState(OnlinePlayers::data(std::move(shorter)));
}

QCoro::Task<Result<QString>> GlobalPlayersController::sendChallenge(GlobalPlayer target, QString gameType, QuestionTopic topic)
{
    return m_deps.repository->sendChallenge(std::move(target), std::move(gameType), topic);
}

QCoro::Task<void> GlobalPlayersController::cancelChallenge(QString challengeId)
{
    return cancelChallengeQuietly(m_deps.repository, std::move(challengeId));
}
