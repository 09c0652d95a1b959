#pragma once

#include "app/core/config/asset_picture_scope.h"
#include "app/core/services/ws_connection_state.h"
#include "app/core/providers/async_value.h"
#include "app/core/utils/liveness_guard.h"
#include "app/core/utils/subscription.h"
#include "app/features/global_players/domain/models/pending_challenge_state.h"
#include "app/features/global_players/presentation/widgets/challenge_selector_modal.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QList>
#include <QPointer>

#include <memory>
#include <optional>

class AppHeader;
class AppTimer;
class GlobalPlayerCard;
class GlobalPlayersController;
class OnlineStatusIndicator;
class PendingChallengeNotifier;
class PendingChallengeView;
class ProviderContainer;
class ScaledBox;
class SessionLifecycleService;

// "/global-players": the learners online now ("Classmates" for pupils, "Global Players" otherwise), each a card
// that opens the challenge picker; the game is the query's "gameType" when given. It sends the challenge,
// opens the waiting room, shows the sent challenge while it waits and clears it locally 300 s after it was sent.
class GlobalPlayersScreen : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr int kExpirySeconds = 300;
    enum class Body { offline, pending, loading, failed, empty, players };

    GlobalPlayersScreen(ProviderContainer &container, std::optional<QString> gameType, QWidget *parent = nullptr);
    ~GlobalPlayersScreen() override;

    Body body() const { return m_shown.body; }
    QWidget *bodyWidget() const { return m_bodyWidget; }
    AppHeader *header() const { return m_header; }
    OnlineStatusIndicator *statusIndicator() const { return m_indicator; }
    QList<GlobalPlayerCard *> cards() const;
    PendingChallengeView *pendingView() const;
    bool isOnline() const { return m_online; }
    bool isExpiryArmed() const;

    // The send action the cards hand to the picker.
    void sendChallenge(const GlobalPlayer &player, const QString &gameType, QuestionTopic topic);

signals:
    // The learner's level as it arrives (novice while it loads); an open picker follows it.
    void levelChanged(PlayerLevel level);

protected:
    void paintEvent(QPaintEvent *event) override;
    void placeChildren() override;
    void scaleChanged() override;

private:
    // The pictures this page brought into the shared cache (avatars, backgrounds) go with it.
    AssetPictureScope m_pictures;
    struct Shown {
        Body body = Body::loading;
        QList<GlobalPlayer> players;
        PendingChallengeState pending;
        std::optional<QString> failureCode;
        bool pupil = false;
        bool tablet = false;
        bool operator==(const Shown &) const = default;
    };

    void attach(std::shared_ptr<GlobalPlayersController> controller);
    void render();
    void showBody(QWidget *widget);
    QWidget *buildBody(const Shown &shown);
    void checkExpiry();
    void armExpiry(int seconds);
    void cancelExpiry();
    void setOnline(bool online);
    void refetchPlayers();
    void challengeSent(const GlobalPlayer &player, const QString &gameType, const QString &challengeId);
    void challengeFailed(const Failure &failure);
    void cancelPending();
    void backToWaitingRoom();
    bool liveConnected() const;
    bool isPupil() const;

    ProviderContainer &m_container;
    std::optional<QString> m_gameType;
    std::shared_ptr<GlobalPlayersController> m_controller;
    std::shared_ptr<PendingChallengeNotifier> m_pending;
    std::shared_ptr<SessionLifecycleService> m_session;
    AsyncValue<WsConnectionState> m_connection = AsyncValue<WsConnectionState>::loading();
    bool m_online = true;
    PlayerLevel m_level = PlayerLevel::novice;
    Shown m_shown;
    bool m_hasShown = false;
    AppHeader *m_header;
    OnlineStatusIndicator *m_indicator;
    ScaledBox *m_bodyHolder;
    QPointer<QWidget> m_bodyWidget;
    QPointer<QWidget> m_emptyState;
    std::unique_ptr<AppTimer> m_expiry;
    LivenessGuard m_mounted;
    // Last: cancelled before the members their callbacks use.
    QMetaObject::Connection m_controllerChanges;
    Subscription m_controllerSubscription;
    Subscription m_connectionSubscription;
    Subscription m_reachability;
    Subscription m_levelSubscription;
};
