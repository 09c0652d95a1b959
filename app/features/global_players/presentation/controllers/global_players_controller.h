#pragma once

#include "app/core/domain/question_topic.h"
#include "app/core/providers/async_value.h"
#include "app/core/utils/failure.h"
#include "app/core/utils/notifier.h"
#include "app/core/utils/subscription.h"
#include "app/features/global_players/domain/models/global_player.h"

#include <QJsonObject>
#include <QList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class GlobalPlayersRepository;
class OnlinePlayersFetch;

using OnlinePlayers = AsyncValue<QList<GlobalPlayer>>;

// The online players, without the signed-in learner, kept live by presence events: a player going offline is
// removed; one coming online who is not listed makes the list fetch again.
class GlobalPlayersController : public Notifier<OnlinePlayers> {
    Q_OBJECT
public:
    struct Dependencies {
        std::shared_ptr<OnlinePlayersFetch> fetch;
        std::shared_ptr<GlobalPlayersRepository> repository;
        std::function<std::optional<QString>()> currentUserId;
        // A fresh fetch by rebuilding the controller (its provider invalidates itself).
        std::function<void()> refetch;
    };

    explicit GlobalPlayersController(Dependencies dependencies);

    // Fetches the list (joining a fetch in flight).
    void load();
    // One socket event; only "player_presence_update" with text "userId" and "status" is read.
    void onSocketEvent(const QJsonObject &event);
    void applyPresence(const QString &userId, const QString &status);
    // The new challenge's id, or the refusal to tell the learner.
    QCoro::Task<Result<QString>> sendChallenge(GlobalPlayer target, QString gameType, QuestionTopic topic);
    // Never fails: the outcome is only logged.
    QCoro::Task<void> cancelChallenge(QString challengeId);
    // The socket subscription, cancelled with the controller.
    void keep(Subscription events) { m_events = std::move(events); }

private:
    Dependencies m_deps;
    Subscription m_events;
};
