/*
 * Runs the online-players page. It reads the pending challenge, session, live-connection state,
 * controller and learner level from the container, and re-renders whenever any of them changes.
 * render turns these into a Shown value, choosing offline, pending, loading, failed, empty or
 * players in that order of priority. It rebuilds the body widget only when that value differs from
 * what is on screen. Sending a challenge goes through the controller asynchronously. On success
 * the challenge is recorded as pending, the waiting room opens and a 300 s timer is armed to clear
 * it. Async callbacks check a QPointer and a liveness token before touching the page.
 */
#include "app/features/global_players/presentation/screens/global_players_screen.h"

#include "app/core/config/asset_images.h"
#include "app/core/network/network_info.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/network_info_provider.h"
#include "app/core/providers/progress_providers.h"
#include "app/core/providers/provider_container.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/sync_providers.h"
#include "app/core/providers/ws_service_providers.h"
#include "app/core/session/session_lifecycle_service.h"
#include "app/core/sync/cloud_sync_manager.h"
#include "app/core/theme/app_colors.h"
#include "app/core/utils/guarded_zone.h"
#include "app/core/utils/wall_clock.h"
#include "app/features/global_players/domain/services/challenge_error_text.h"
#include "app/features/global_players/presentation/controllers/global_players_controller.h"
#include "app/features/global_players/presentation/providers/global_players_controller_provider.h"
#include "app/features/global_players/presentation/providers/pending_challenge_provider.h"
#include "app/features/global_players/presentation/widgets/available_players_title.h"
#include "app/features/global_players/presentation/widgets/global_player_card.h"
#include "app/features/global_players/presentation/widgets/pending_challenge_view.h"
#include "app/platform/timer_factory.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/router_provider.h"
#include "app/shared/widgets/animations/circular_progress.h"
#include "app/shared/widgets/buttons/pressable_widget.h"
#include "app/shared/widgets/game/online_status_indicator.h"
#include "app/shared/widgets/layout/centered_scroll_column.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/layout/widget_disposal.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/navigation/app_header.h"
#include "app/shared/widgets/states/app_empty_state.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

// Shown instead of sending when either the device or the live socket is down.
const QString offlineSendText = QStringLiteral("Cannot send challenge while offline. Please wait to reconnect.");

// The failed list: the whole view is one tap target that loads the list again.
class PlayersRetryArea : public PressableWidget {
public:
    PlayersRetryArea(const QString &message, std::function<void()> retry)
    {
        setObjectName(QStringLiteral("playersRetryArea"));
        auto *state = new AppEmptyState(message, AssetImages::noGlobalPlayers);
        // The picture ignores the mouse, so a tap anywhere on it reaches this pressable area and
        // runs the retry.
        state->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(state);
        // Newlines become spaces for the accessible name, so the two-line message is read as one
        // sentence.
        setAccessibleName(QString(message).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        setOnTap(std::move(retry));
    }
};

// A 40-unit, 4-wide blue spinner centred vertically between two equal stretches.
QWidget *playersScreenSpinner()
{
    auto *box = new ScaledBox(QBoxLayout::TopToBottom);
    box->setAutoFillBackground(false);
    box->box()->addStretch(1);
    box->box()->addWidget(new CircularProgress(40, 4, AppColors::blue()), 0, Qt::AlignHCenter);
    box->box()->addStretch(1);
    return box;
}

} // namespace

// m_connection starts from the provider's current value; the listener below keeps it current from
// then on.
GlobalPlayersScreen::GlobalPlayersScreen(ProviderContainer &container, std::optional<QString> gameType, QWidget *parent)
    : ScaledWidget(parent), m_container(container), m_gameType(std::move(gameType)),
      m_pending(container.read(pendingChallengeNotifierProvider)), m_session(container.read(sessionLifecycleServiceProvider)),
      m_connection(container.read(wsConnectionStateProvider)), m_bodyHolder(new ScaledBox(QBoxLayout::TopToBottom))
{
    setObjectName(QStringLiteral("globalPlayersScreen"));
    m_indicator = new OnlineStatusIndicator(false);
    m_header = new AppHeader(QString(), new AvailablePlayersTitle, m_indicator);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    m_bodyHolder->setAutoFillBackground(false);
    layout->addWidget(m_bodyHolder, 1);

    QPointer<GlobalPlayersScreen> self(this);
    // These two capture this without a guard; the connections end with the page because this is
    // their context object.
    connect(m_pending.get(), &NotifierBase::stateChanged, this, [this] { render(); });
    connect(m_session.get(), &NotifierBase::stateChanged, this, [this] { render(); });
    // Container listeners capture a QPointer, since the container can call back after the page is
    // destroyed.
    m_connectionSubscription = container.listen<AsyncValue<WsConnectionState>>(wsConnectionStateProvider,
                                                                                [self](const AsyncValue<WsConnectionState> &state) {
                                                                                    if (!self)
                                                                                        return;
                                                                                    self->m_connection = state;
                                                                                    self->render();
                                                                                });
    // Follows later controller rebuilds. attach ignores a controller it already holds, so also
    // reading the current one just below cannot double the connection.
    m_controllerSubscription = container.listen<std::shared_ptr<GlobalPlayersController>>(
        globalPlayersControllerProvider, [self](const std::shared_ptr<GlobalPlayersController> &controller) {
            if (self)
                self->attach(controller);
        });
    attach(container.read(globalPlayersControllerProvider));
    // Read from the start, so the level has mostly arrived when a picker opens; a picker open before follows it.
    m_levelSubscription = container.listen<AsyncValue<PlayerLevel>>(
        playerLevelProvider,
        [self](const AsyncValue<PlayerLevel> &value) {
            if (!self)
                return;
            // Any state without data, loading or error, falls back to novice; the signal lets an
            // open picker follow the change.
            self->m_level = value.hasData() ? value.value() : PlayerLevel::novice;
            emit self->levelChanged(self->m_level);
        },
        true);

    // Reachability: the first answer sets the flag; access coming back loads the list again and asks for a sync.
    const std::shared_ptr<INetworkInfo> network = container.read(networkInfoProvider);
    // The first reachability answer arrives asynchronously; it is applied only while both the
    // liveness token and the QPointer hold.
    const LivenessToken alive = m_mounted.token();
    spawnGuarded([network, alive, self]() -> QCoro::Task<void> {
        QCoro::Task<bool> check = network->isConnected();
        const bool online = co_await std::move(check);
        if (alive && self)
            self->setOnline(online);
    });
    m_reachability = network->onConnectivityChanged().listen([self](const bool &online) {
        if (!self)
            return;
        // Only the offline-to-online edge reloads the list and asks for a sync; repeated online
        // reports just go to setOnline, which ignores them.
        if (online && !self->m_online) {
            self->refetchPlayers();
            const std::shared_ptr<CloudSyncManager> sync = self->m_container.read(cloudSyncManagerProvider);
            // With no sync manager in the container, the sync is skipped.
            if (sync)
                spawnGuarded([sync]() { return sync->triggerSync(); });
        }
        self->setOnline(online);
    });
}

// Stops a running expiry timer while the page is being destroyed.
GlobalPlayersScreen::~GlobalPlayersScreen() { cancelExpiry(); }

void GlobalPlayersScreen::attach(std::shared_ptr<GlobalPlayersController> controller)
{
    // The same controller again changes nothing, so repeated reads do not stack connections or
    // renders.
    if (controller == m_controller)
        return;
    // The old controller's signal is cut first, so a replaced controller can no longer re-render
    // the page.
    disconnect(m_controllerChanges);
    m_controller = std::move(controller);
    if (m_controller)
        m_controllerChanges = connect(m_controller.get(), &NotifierBase::stateChanged, this, [this] { render(); });
    render();
}

void GlobalPlayersScreen::setOnline(bool online)
{
    if (m_online == online)
        return;
    m_online = online;
    render();
}

// Invalidating builds a fresh controller. The controller listener then attaches it, and its load
// joins any fetch still in flight.
void GlobalPlayersScreen::refetchPlayers() { m_container.invalidate(globalPlayersControllerProvider); }

bool GlobalPlayersScreen::liveConnected() const
{
    return m_connection.hasData() && m_connection.value() == WsConnectionState::connected;
}

// With no session service the learner is not treated as a pupil.
bool GlobalPlayersScreen::isPupil() const { return m_session && m_session->state().isStudent; }

void GlobalPlayersScreen::render()
{
    m_header->titleView()->setText(isPupil() ? QStringLiteral("Classmates") : QStringLiteral("Global Players"));
    // The dot shows online only when the device is reachable and the live socket is connected.
    m_indicator->setOnline(m_online && liveConnected());
    // Runs on every render, so a pending challenge set before this page opened still gets its
    // expiry timer.
    checkExpiry();

    Shown next;
    next.pupil = isPupil();
    next.tablet = isTablet();
    const PendingChallengeState &pending = m_pending->state();
    const OnlinePlayers players = m_controller ? m_controller->state() : OnlinePlayers::loading();
    // The branch order sets priority: offline beats a pending challenge, which beats every list
    // state.
    if (!m_online) {
        next.body = Body::offline;
    } else if (pending.isPending()) {
        next.body = Body::pending;
        next.pending = pending;
    } else if (players.isLoading()) {
        // A refetch (presence, reconnection, a stale list) keeps the list it replaces in view until it answers.
        if (m_hasShown && (m_shown.body == Body::players || m_shown.body == Body::empty)) {
            next.body = m_shown.body;
            next.players = m_shown.players;
        } else {
            next.body = Body::loading;
        }
    } else if (players.hasError()) {
        next.body = Body::failed;
        // A failure with no code leaves failureCode empty, which later picks the generic message.
        next.failureCode = players.failure() ? players.failure()->code : std::nullopt;
    } else if (players.value().isEmpty()) {
        next.body = Body::empty;
    } else {
        next.body = Body::players;
        next.players = players.value();
    }
    // An equal Shown keeps the current widgets, so an unchanged state neither rebuilds the cards
    // nor resets the scroll.
    if (m_hasShown && next == m_shown)
        return;
    m_shown = next;
    m_hasShown = true;
    showBody(buildBody(next));
}

QWidget *GlobalPlayersScreen::buildBody(const Shown &shown)
{
    QPointer<GlobalPlayersScreen> self(this);
    // Cleared first because only the empty body sets it, and placeChildren resizes whatever it
    // points to.
    m_emptyState = nullptr;
    switch (shown.body) {
    case Body::offline:
        return new AppEmptyState(QStringLiteral("No Internet Connection\nPlease check your network and try again."),
                                 AssetImages::noInternet);
    case Body::pending:
        return new PendingChallengeView(
            shown.pending,
            [self] {
                if (self)
                    self->backToWaitingRoom();
            },
            [self] {
                if (self)
                    self->cancelPending();
            });
    case Body::loading:
        return playersScreenSpinner();
    case Body::failed: {
        // The MULTIPLAYER_DISABLED code picks the paused message; any other code, or none, picks
        // the generic one.
        const bool paused = shown.failureCode == QStringLiteral("MULTIPLAYER_DISABLED");
        return new PlayersRetryArea(paused ? QStringLiteral("Your school has paused games for now.\nTap anywhere to try again.")
                                           : QStringLiteral("Error loading players\nTap anywhere to try again."),
                                    [self] {
                                        if (self)
                                            self->refetchPlayers();
                                    });
    }
    case Body::empty: {
        auto *scroll = new CenteredScrollColumn(700, shown.tablet ? 48 : 24);
        auto *empty = new AppEmptyState(shown.pupil ? QStringLiteral("No classmates online\nAsk a friend in your class to open the app!")
                                                    : QStringLiteral("No Global Players Available\nCheck back later for new challengers!"),
                                        AssetImages::noGlobalPlayers);
        m_emptyState = empty;
        // Sixty percent of the page height, at least 1: an 800-high page gives 480, and a 0-high
        // page still gives 1.
        empty->setFixedHeight(std::max(1, static_cast<int>(height() * 0.6)));
        scroll->column()->addWidget(empty);
        return scroll;
    }
    case Body::players:
        // players falls through to the list built after the switch.
        break;
    }
    auto *scroll = new CenteredScrollColumn(700, shown.tablet ? 48 : 24);
    scroll->setObjectName(QStringLiteral("globalPlayersList"));
    scroll->setVerticalPadding(shown.tablet ? 32 : 16, shown.tablet ? 32 : 16);
    scroll->column()->setDesignSpacing(shown.tablet ? 20 : 12);
    // Cards read the current level and subscribe to levelChanged, and the subscription disconnects
    // when released. With the page gone the level is novice and the subscription is empty.
    const ChallengeLevelFeed level{
        [self] { return self ? self->m_level : PlayerLevel::novice; },
        [self](std::function<void(PlayerLevel)> heard) {
            if (!self)
                return Subscription();
            const QMetaObject::Connection connection = connect(self, &GlobalPlayersScreen::levelChanged, self, std::move(heard));
            return Subscription([connection] { QObject::disconnect(connection); });
        }};
    // Cards call back through a QPointer, so a card that outlives the page sends nothing.
    const ChallengeSendAction send = [self](const GlobalPlayer &player, const QString &gameType, QuestionTopic topic) {
        if (self)
            self->sendChallenge(player, gameType, topic);
    };
    for (const GlobalPlayer &player : shown.players)
        scroll->column()->addWidget(new GlobalPlayerCard(player, m_gameType, level, send));
    scroll->column()->addStretch(1);
    return scroll;
}

void GlobalPlayersScreen::showBody(QWidget *widget)
{
    // The old body leaves the layout before it is discarded, so the holder never lays out two
    // bodies.
    if (m_bodyWidget) {
        m_bodyHolder->box()->removeWidget(m_bodyWidget);
        discardWidget(m_bodyWidget);
    }
    m_bodyWidget = widget;
    m_bodyHolder->box()->addWidget(widget, 1);
}

QList<GlobalPlayerCard *> GlobalPlayersScreen::cards() const
{
    return m_bodyWidget ? m_bodyWidget->findChildren<GlobalPlayerCard *>() : QList<GlobalPlayerCard *>();
}

PendingChallengeView *GlobalPlayersScreen::pendingView() const { return qobject_cast<PendingChallengeView *>(m_bodyWidget.data()); }

bool GlobalPlayersScreen::isExpiryArmed() const { return m_expiry && m_expiry->isActive(); }

void GlobalPlayersScreen::checkExpiry()
{
    const PendingChallengeState &pending = m_pending->state();
    // Nothing to do without a start time or while the timer runs, so calling this on every render
    // arms at most one timer.
    if (!pending.startTime || isExpiryArmed())
        return;
    const qint64 elapsed = pending.startTime->secsTo(m_container.read(wallClockProvider)->now());
    // Within 300 s the timer is armed for what is left: sent 120 s ago gives 180 s. A start time
    // in the future counts as 0 elapsed and gives the full 300.
    if (elapsed < kExpirySeconds) {
        armExpiry(static_cast<int>(kExpirySeconds - std::max<qint64>(elapsed, 0)));
        return;
    }
    const std::shared_ptr<PendingChallengeNotifier> notifier = m_pending;
    // Already expired, so it is cleared on a later event-loop turn. Clearing now would emit
    // stateChanged and re-enter render from inside render.
    QMetaObject::invokeMethod(this, [notifier]() { notifier->clearChallenge(); }, Qt::QueuedConnection);
}

void GlobalPlayersScreen::armExpiry(int seconds)
{
    // Any earlier timer is stopped and replaced, so only one expiry runs.
    cancelExpiry();
    m_expiry = m_container.read(timerFactoryProvider)->createTimer();
    m_expiry->setSingleShot(true);
    const std::shared_ptr<PendingChallengeNotifier> notifier = m_pending;
    // Captures the notifier, not the page; the connection uses this as its context, so it ends
    // with the page.
    connect(m_expiry.get(), &AppTimer::timeout, this, [notifier]() { notifier->clearChallenge(); });
    m_expiry->start(std::chrono::seconds(seconds));
}

void GlobalPlayersScreen::cancelExpiry()
{
    if (m_expiry)
        m_expiry->stop();
}

void GlobalPlayersScreen::sendChallenge(const GlobalPlayer &player, const QString &gameType, QuestionTopic topic)
{
    // Refused before any request when either the device or the live socket is down.
    if (!m_online || !liveConnected()) {
        ContextExtensions::showErrorSnackBar(this, offlineSendText);
        return;
    }
    if (!m_controller)
        return;
    // The controller is copied so a rebuild during the send cannot drop it; the result reaches the
    // page only while it still lives.
    const std::shared_ptr<GlobalPlayersController> controller = m_controller;
    const LivenessToken alive = m_mounted.token();
    QPointer<GlobalPlayersScreen> self(this);
    spawnGuarded([controller, alive, self, player, gameType, topic]() -> QCoro::Task<void> {
        QCoro::Task<Result<QString>> send = controller->sendChallenge(player, gameType, topic);
        const Result<QString> sent = co_await std::move(send);
        if (!alive || !self)
            co_return;
        if (sent)
            self->challengeSent(player, gameType, *sent);
        else
            self->challengeFailed(sent.error());
    });
}

void GlobalPlayersScreen::challengeSent(const GlobalPlayer &player, const QString &gameType, const QString &challengeId)
{
    // The same instant is stored as pending and passed to the waiting room, so both count the 300
    // s from one start.
    const QDateTime now = m_container.read(wallClockProvider)->now();
    m_pending->setChallenge(player, gameType, now, challengeId);
    if (const std::shared_ptr<AppRouter> router = m_container.read(routerProvider))
        router->push(QStringLiteral("/game/waiting"), QVariantMap{{QStringLiteral("opponent"), QVariant::fromValue(player)},
                                                                  {QStringLiteral("gameType"), gameType},
                                                                  {QStringLiteral("startTime"), now},
                                                                  {QStringLiteral("challengeId"), challengeId}});
    // Armed directly for the full time, replacing any timer the render triggered by setChallenge
    // has already started.
    armExpiry(kExpirySeconds);
}

void GlobalPlayersScreen::challengeFailed(const Failure &failure)
{
    // A failed send leaves nothing pending and no timer running.
    m_pending->clearChallenge();
    cancelExpiry();
    // When the chosen player is no longer available, the list is loaded again.
    if (challengeTargetUnavailable(failure))
        refetchPlayers();
    ContextExtensions::showErrorSnackBar(this, failure.message);
}

void GlobalPlayersScreen::cancelPending()
{
    const PendingChallengeState pending = m_pending->state();
    // The server cancel goes out only with a non-empty id and a controller. The local clear
    // happens either way, without waiting for the answer.
    if (pending.challengeId && !pending.challengeId->isEmpty() && m_controller) {
        const std::shared_ptr<GlobalPlayersController> controller = m_controller;
        const QString id = *pending.challengeId;
        spawnGuarded([controller, id]() { return controller->cancelChallenge(id); });
    }
    m_pending->clearChallenge();
    cancelExpiry();
}

void GlobalPlayersScreen::backToWaitingRoom()
{
    const PendingChallengeState pending = m_pending->state();
    // Both opponent and game type are needed; start time and id are passed only when known.
    if (!pending.opponent || !pending.gameType)
        return;
    QVariantMap extra{{QStringLiteral("opponent"), QVariant::fromValue(*pending.opponent)}, {QStringLiteral("gameType"), *pending.gameType}};
    if (pending.startTime)
        extra.insert(QStringLiteral("startTime"), *pending.startTime);
    if (pending.challengeId)
        extra.insert(QStringLiteral("challengeId"), *pending.challengeId);
    if (const std::shared_ptr<AppRouter> router = m_container.read(routerProvider))
        router->push(QStringLiteral("/game/waiting"), extra);
}

void GlobalPlayersScreen::placeChildren()
{
    // Keeps the empty state at 60% of the page height as the page resizes.
    if (m_emptyState)
        m_emptyState->setFixedHeight(std::max(1, static_cast<int>(height() * 0.6)));
}

void GlobalPlayersScreen::scaleChanged()
{
    ScaledWidget::scaleChanged();
    // The list's gaps and margins follow the width class.
    if (m_hasShown && m_shown.tablet != isTablet())
        render();
}

void GlobalPlayersScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Fills the whole page with the theme's scaffold colour.
    p.fillRect(rect(), theme().scaffoldBackgroundColor);
}
