/*
 * Hosts one multiplayer duel. The screen keeps the duel controller alive, starts the match after
 * it is first shown, and turns each controller state into one of three views: a start failure, the
 * results, or play. The play view builds the NumberNinjaGame, its GameView and overlays when the
 * state first carries a match, and tears them down when it no longer does. The controller is bound
 * to that game. Parts sized for phone or tablet are rebuilt when the window crosses that class,
 * and placeLayers lays every layer out on the page. During play a back request goes through a
 * forfeit question that may pause the game loop.
 */
#include "app/features/games/raduza_dired/presentation/screens/multiplayer_match_screen.h"

#include "app/core/providers/clock_providers.h"
#include "app/core/providers/provider_container.h"
#include "app/core/theme/app_theme.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/guarded_zone.h"
#include "app/features/games/raduza_dired/domain/models/game_difficulty.h"
#include "app/features/games/raduza_dired/presentation/controllers/ninja_multiplayer_controller.h"
#include "app/features/games/raduza_dired/presentation/game/ninja_world_painter.h"
#include "app/features/games/raduza_dired/presentation/game/number_ninja_game.h"
#include "app/features/games/raduza_dired/presentation/providers/ninja_multiplayer_providers.h"
#include "app/features/games/raduza_dired/presentation/providers/number_ninja_providers.h"
#include "app/features/games/raduza_dired/presentation/widgets/answers_overlay.h"
#include "app/features/games/raduza_dired/presentation/widgets/duel_overlays.h"
#include "app/features/games/raduza_dired/presentation/widgets/fire_effect_layer.h"
#include "app/features/games/raduza_dired/presentation/widgets/ninja_backdrop.h"
#include "app/features/games/raduza_dired/presentation/widgets/ninja_match_hud.h"
#include "app/features/games/raduza_dired/presentation/widgets/ninja_match_results_view.h"
#include "app/platform/game/game_loop.h"
#include "app/platform/timer_factory.h"
#include "app/shared/widgets/modals/confirm_question.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/router_provider.h"
#include "app/shared/widgets/game/countdown_layer.h"
#include "app/shared/widgets/game/floating_emoji_gesture_widget.h"
#include "app/shared/widgets/game/game_view.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/modals/confirm_dialog.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/multiplayer/leave_lost_match.h"
#include "app/shared/widgets/multiplayer/match_start_failed_view.h"
#include "app/shared/widgets/navigation/navigator.h"

#include <QPainter>

#include <ranges>

namespace {
// Used when this screen cannot pop its own route.
const QString multiplayerMatchHubRoute = QStringLiteral("/game/raduza-dired");
} // namespace

MultiplayerMatchScreen::MultiplayerMatchScreen(ProviderContainer &container, std::optional<qint64> seed, QString matchId,
                                               std::optional<QString> opponentName, QWidget *parent)
    : ScaledWidget(parent), m_container(container), m_seed(seed), m_matchId(std::move(matchId)),
      m_opponentName(std::move(opponentName))
{
    setObjectName(QStringLiteral("MultiplayerMatchScreen"));
    // paintEvent fills the whole rect only behind the failure page; in every other view the
    // backdrop covers the page.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timers = container.read(timerFactoryProvider);
    QPointer<MultiplayerMatchScreen> self(this);
    // The empty listener keeps the auto-dispose controller provider alive while m_controllerHold
    // lives, so the read below returns the same controller the hold keeps.
    m_controllerHold = container.listen<std::shared_ptr<NinjaMultiplayerController>>(
        ninjaMultiplayerControllerProvider, [](const std::shared_ptr<NinjaMultiplayerController> &) {});
    m_controller = container.read(ninjaMultiplayerControllerProvider);

    m_backdrop = new NinjaBackdrop(this);
    m_effects = new FireEffectLayer(m_timers, this);
    m_effects->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_banner = new DuelConnectionBanner(false, this);
    m_countdown = new CountdownLayer(this);
    m_countdown->hide();
    m_timesUp = new TimesUpOverlay(this);
    m_timesUp->hide();

    connect(m_controller.get(), &NotifierBase::stateChanged, this, &MultiplayerMatchScreen::onStateChanged);
    m_isTablet = ResponsiveLayout::isTablet(this);
    // The HUD and emote buttons must exist before render, because showPlay sets data on the HUD.
    buildSizedParts();
    render(m_controller->state());
    // The initial state is recorded as the last one seen, so a connection already lost at
    // construction does not trigger leaveLostMatch on the first change.
    m_lastState = m_controller->state();
}

MultiplayerMatchScreen::~MultiplayerMatchScreen()
{
    // Takes the forfeit question off the screen if it is still the current modal.
    closeForfeitDialog();
    // Fire bursts stop before the game goes; the game then stops its music and drops later session
    // changes and its streams.
    m_fireEffectSubscription.cancel();
    if (m_game) {
        m_game->stopMusic();
        m_game->onRemove();
    }
}

void MultiplayerMatchScreen::showEvent(QShowEvent *event)
{
    ScaledWidget::showEvent(event);
    // Only the first show starts the match and installs the back handler; later shows, such as
    // after the window was hidden, do nothing here.
    if (m_started)
        return;
    m_started = true;
    if (auto *navigator = Navigator::of(this)) {
        m_route = navigator->routeOf(this);
        if (m_route) {
            QPointer<MultiplayerMatchScreen> self(this);
            // During play a back request asks about forfeiting; on the results or a failed start it leaves.
            m_route->setOnPopAttempt([self]() {
                // Returning true lets the pop go ahead; returning false keeps the route and asks
                // about forfeiting instead.
                if (!self || self->m_viewKind != View::play)
                    return true;
                self->showForfeitDialog();
                return false;
            });
        }
    }
    // After the first frame: the duel starts.
    using namespace std::chrono_literals;
    // A 0 ms single shot runs initializeMatch from the event loop instead of inside showEvent, and
    // its result is handed to spawnGuarded.
    m_timers->singleShot(0ms, this, [this]() { spawnGuarded(m_controller->initializeMatch(m_matchId)); });
}

void MultiplayerMatchScreen::onStateChanged()
{
    const NinjaMultiplayerData state = m_controller->state();
    // wasLost is read before m_lastState is overwritten, so leaveLostMatch runs once for each
    // change of connectionLostError from unset to set, not on every state while it stays set.
    const bool wasLost = m_lastState && m_lastState->connectionLostError;
    m_lastState = state;
    render(state);
    if (state.connectionLostError && !wasLost) {
        QPointer<MultiplayerMatchScreen> self(this);
        leaveLostMatch(this, [self]() {
            if (self)
                self->goToHub();
        });
    }
}

// A start error takes precedence, then an ended match, then play; for example, an ended state that
// also carries a startError shows the failure page.
void MultiplayerMatchScreen::render(const NinjaMultiplayerData &state)
{
    if (state.startError) {
        showStartFailed(*state.startError);
        return;
    }
    if (state.status == NinjaMatchStatus::ended) {
        showResults(state);
        return;
    }
    showPlay(state);
}

void MultiplayerMatchScreen::showStartFailed(MatchStartError error)
{
    // The failure page replaces play, so the forfeit question goes with it.
    closeForfeitDialog();
    m_viewKind = View::startFailed;
    setPlayLayoutVisible(false);
    // Only the failure shows, on the page's own colour.
    m_backdrop->hide();
    update();
    if (m_resultsView)
        m_resultsView->deleteLater();
    // The same error keeps the page already shown; a different error builds a new page.
    if (m_failedView && m_failedView->error() == error)
        return;
    if (m_failedView)
        m_failedView->deleteLater();
    QPointer<MultiplayerMatchScreen> self(this);
    // The page's leave action goes through leaveToMenu; the QPointer turns it into a no-op once
    // this screen is gone.
    m_failedView = new MatchStartFailedView(error, m_opponentName, [self]() {
        if (self)
            self->leaveToMenu();
    }, this);
    // The new page is sized to the full page before it is shown and raised.
    placeLayers();
    m_failedView->show();
    m_failedView->raise();
}

void MultiplayerMatchScreen::showResults(const NinjaMultiplayerData &state)
{
    closeForfeitDialog();
    m_viewKind = View::results;
    setPlayLayoutVisible(false);
    m_backdrop->show();
    if (m_failedView)
        m_failedView->deleteLater();
    // The view is made for one ended state; a later change (a late forfeit flag) makes it again.
    if (m_resultsView && m_resultsState == state)
        return;
    if (m_resultsView)
        m_resultsView->deleteLater();
    m_resultsState = state;
    // The local player id is handed to the results view, and is empty when the state has no
    // playerState.
    const std::optional<QString> localId =
        state.playerState ? std::optional<QString>(state.playerState->playerId) : std::nullopt;
    QPointer<MultiplayerMatchScreen> self(this);
    m_resultsView = new NinjaMatchResultsView(state, localId, m_isTablet, [self]() {
        if (self)
            self->leaveToMenu();
    }, this);
    placeLayers();
    m_resultsView->show();
    m_resultsView->raise();
}

void MultiplayerMatchScreen::showPlay(const NinjaMultiplayerData &state)
{
    m_viewKind = View::play;
    setPlayLayoutVisible(true);
    m_backdrop->show();
    if (m_failedView)
        m_failedView->deleteLater();
    if (m_resultsView)
        m_resultsView->deleteLater();
    // Clearing the recorded results state means a later ended state always builds a fresh results
    // view, even when it equals an earlier one.
    m_resultsState.reset();

    // The game exists only while the state carries a match: no match drops it, the first state
    // with one builds it, and later states leave it as it is.
    if (!state.match)
        dropGame();
    else if (!m_game)
        initializeGame();

    std::optional<DuelConnectionBanner::Kind> banner;
    // The player's own reconnection takes precedence over the opponent's when both are set.
    if (state.isReconnecting)
        banner = DuelConnectionBanner::Kind::self;
    else if (state.isOpponentReconnecting)
        banner = DuelConnectionBanner::Kind::opponent;
    // Showing or hiding the banner moves the play area down or up, so only that change makes
    // placeLayers run again.
    const bool bannerMoved = banner.has_value() != m_banner->kind().has_value();
    m_banner->setKind(banner);
    m_hud->setData(state);
    showGestures(state);

    const bool counting = state.status == NinjaMatchStatus::countdown;
    // The value is set only when the countdown first appears or its number changes, so repeating
    // the same state does not set it again.
    if (counting && (m_countdown->isHidden() || m_countdown->value() != state.countdownSeconds))
        m_countdown->setValue(state.countdownSeconds);
    m_countdown->setVisible(counting);
    // Time's up means the duel is playing with the match clock at 0; replay runs only on the
    // change from hidden to shown.
    const bool timesUp = state.status == NinjaMatchStatus::playing && state.matchTimer == 0;
    if (timesUp && m_timesUp->isHidden())
        m_timesUp->replay();
    m_timesUp->setVisible(timesUp);
    // Once the clock reads 0 the answers take nothing: they say so, to the pointer, the keyboard and screen readers.
    if (m_gameView)
        if (QWidget *answers = m_gameView->overlay(QStringLiteral("Answers")))
            answers->setEnabled(!timesUp);
    if (bannerMoved)
        placeLayers();
    // The countdown and time's-up layers stay above every other play layer.
    m_countdown->raise();
    m_timesUp->raise();
}

void MultiplayerMatchScreen::initializeGame()
{
    // The duel game always runs at easy difficulty, with the seed this screen was given.
    m_game = new NumberNinjaGame(GameDifficulty::easy, m_seed, ninjaGameDependencies(m_container), this);
    // The match clock runs on while the window is hidden: shown again, the game plays that time through at
    // once, unless the duel's play ended meanwhile.
    m_game->loop().setCatchUpWhenShown([this](double hiddenSeconds) {
        // Example: the window is hidden for 3.2 s while the duel plays and its timer is above 0,
        // so the game fast-forwards 3.2 s, about 200 frames of 0.016 s. An ended duel, or a timer
        // at or below 0, returns false and plays nothing.
        const NinjaMultiplayerData &data = m_controller->state();
        if (data.status == NinjaMatchStatus::ended || data.matchTimer <= 0)
            return false;
        AppLogger::i(QStringLiteral("MultiplayerMatchScreen: shown, catching up %1 ms.").arg(qRound64(hiddenSeconds * 1000)));
        m_game->fastForward(hiddenSeconds);
        return true;
    });
    m_gameView = new GameView(this);
    // The painter captures the raw game pointer and paints the world from the game's current
    // state.
    m_gameView->setWorldPainter([game = m_game.data()](QPainter &p, QSizeF) { return paintNinjaWorld(p, *game); });
    m_gameView->setGround(m_backdrop);
    m_gameView->follow(&m_game->loop());
    // The overlay is registered under the name "Answers", which showPlay looks up to disable it
    // when time is up.
    m_gameView->addOverlay(QStringLiteral("Answers"), new AnswersOverlay(m_game, m_timers));
    // Design-size changes go straight to the game's playfield size.
    connect(m_gameView, &GameView::designSizeChanged, m_game, &NumberNinjaGame::setViewSize);
    placeLayers();
    m_gameView->show();
    // The view sits below the fire-effect layer, so bursts paint over the game.
    m_gameView->stackUnder(m_effects);
    // The view size is set before onLoad, and onLoad runs before the loop starts, as the game
    // requires. Only then is the controller bound to the game.
    m_game->setViewSize(m_gameView->designSize());
    m_game->onLoad();
    m_game->loop().start();
    m_controller->bindGame(m_game);
    QPointer<MultiplayerMatchScreen> self(this);
    // Each fire effect the game reports becomes a burst on the effects layer; the QPointer turns
    // bursts into no-ops once the screen is gone.
    m_fireEffectSubscription = m_game->onFireEffect().listen([self](const QPointF &point) {
        if (self)
            self->m_effects->burst(point);
    });
}

void MultiplayerMatchScreen::dropGame()
{
    if (!m_game)
        return;
    m_fireEffectSubscription.cancel();
    m_game->stopMusic();
    m_game->onRemove();
    // The view is deleted before the game because its painter refers to the game. Deleting the
    // game clears the m_game QPointer, so isGameReady turns false and the next state carrying a
    // match rebuilds both.
    delete m_gameView;
    delete m_game;
}

void MultiplayerMatchScreen::showGestures(const NinjaMultiplayerData &state)
{
    // Tablets get 72-unit emotes inset 40, phones 48 inset 20.
    const double size = m_isTablet ? 72 : 48;
    const double inset = m_isTablet ? 40 : 20;
    // follow keeps one floating emote per side in step with that side's gesture. No gesture
    // deletes the widget, the same gesture with its widget still up keeps it, and any other case
    // makes a new widget.
    const auto follow = [&](QPointer<FloatingEmojiGestureWidget> &shown, const std::optional<QString> &gesture,
                            const std::optional<QString> &before, Qt::Alignment corner) {
        if (!gesture) {
            delete shown;
            return;
        }
        if (shown && gesture == before)
            return;
        delete shown;
        shown = new FloatingEmojiGestureWidget(*gesture, corner | Qt::AlignBottom,
                                               FloatingEmojiGestureWidget::Look{.size = size, .inset = inset}, this);
        shown->setObjectName(corner == Qt::AlignLeft ? QStringLiteral("playerGesture") : QStringLiteral("opponentGesture"));
        // Each emote widget spans the play area, and the corner alignment chooses its side.
        shown->setGeometry(playArea());
        shown->show();
        shown->raise();
    };
    follow(m_playerGesture, state.playerGesture, m_lastShownPlayerGesture, Qt::AlignLeft);
    follow(m_opponentGesture, state.opponentGesture, m_lastShownOpponentGesture, Qt::AlignRight);
    // The recorded gestures are what follow compares against on the next render.
    m_lastShownPlayerGesture = state.playerGesture;
    m_lastShownOpponentGesture = state.opponentGesture;
}

void MultiplayerMatchScreen::setPlayLayoutVisible(bool visible)
{
    // The results and the failure page replace the play layout; the backdrop stays behind them.
    QList<QWidget *> parts{m_gameView, m_effects, m_hud, m_playerGesture, m_opponentGesture};
    for (EmoteButton *button : m_emoteButtons)
        parts << button;
    for (QWidget *part : parts) {
        if (part)
            part->setVisible(visible);
    }
    // The banner, countdown and time's-up are not in the list above, so hiding clears the banner
    // and hides the other two explicitly.
    if (!visible) {
        m_banner->setKind(std::nullopt);
        m_countdown->hide();
        m_timesUp->hide();
    }
}

// Example: a 40-pixel banner that is showing makes the play area start at y 40.
QRect MultiplayerMatchScreen::playArea() const
{
    // Below the connection banner while it shows.
    return rect().adjusted(0, m_banner->isVisible() ? m_banner->height() : 0, 0, 0);
}

void MultiplayerMatchScreen::buildSizedParts()
{
    // The HUD and emote buttons are deleted and made again at the current size class.
    delete m_hud;
    qDeleteAll(m_emoteButtons);
    m_emoteButtons.clear();
    m_hud = new NinjaMatchHud(m_isTablet, this);
    m_hud->show();
    QPointer<MultiplayerMatchScreen> self(this);
    // There is one button per entry of kEmotes, and a tap sends that emoji as a gesture through
    // the controller.
    for (const QString &emoji : kEmotes) {
        auto *button = new EmoteButton(emoji, m_isTablet ? 32 : 24, this);
        button->setOnTap([self, emoji]() {
            if (self)
                self->m_controller->sendGesture(emoji);
        });
        button->show();
        m_emoteButtons << button;
    }
    // Only the number size changes; the rest of the countdown's look is kept.
    CountdownLayer::Look countdownLook = m_countdown->look();
    countdownLook.numberSize = m_isTablet ? 160 : 100;
    m_countdown->setLook(countdownLook);
    // The floating emotes take their new size with the next gesture.
    m_lastShownPlayerGesture.reset();
    m_lastShownOpponentGesture.reset();
    placeLayers();
    // New parts stack on top, so the overlays and any results or failure page are raised back
    // above them.
    m_countdown->raise();
    m_timesUp->raise();
    if (m_failedView)
        m_failedView->raise();
    if (m_resultsView)
        m_resultsView->raise();
}

// The game counts as ready from initializeGame until dropGame or its deletion clears the QPointer.
bool MultiplayerMatchScreen::isGameReady() const { return !m_game.isNull(); }
NumberNinjaGame *MultiplayerMatchScreen::game() const { return m_game; }
GameView *MultiplayerMatchScreen::gameView() const { return m_gameView; }
NinjaMatchHud *MultiplayerMatchScreen::hud() const { return m_hud; }
FloatingEmojiGestureWidget *MultiplayerMatchScreen::playerGesture() const { return m_playerGesture; }
FloatingEmojiGestureWidget *MultiplayerMatchScreen::opponentGesture() const { return m_opponentGesture; }
MatchStartFailedView *MultiplayerMatchScreen::startFailedView() const { return m_failedView; }
NinjaMatchResultsView *MultiplayerMatchScreen::resultsView() const { return m_resultsView; }
ConfirmDialog *MultiplayerMatchScreen::forfeitDialog() const { return m_forfeitDialog; }

int MultiplayerMatchScreen::effectCount() const { return m_effects->count(); }

void MultiplayerMatchScreen::showForfeitDialog()
{
    // Only one forfeit question shows at a time.
    if (m_forfeitDialog)
        return;
    // pausedHere records whether this question paused the loop; a loop that was already paused
    // stays paused after Cancel.
    const bool pausedHere = m_game && !m_game->loop().isPaused();
    if (pausedHere)
        m_game->loop().pause();
    QPointer<MultiplayerMatchScreen> self(this);
    m_forfeitDialog = showConfirmQuestion(
        this, {QStringLiteral("Forfeit Match?"),
        QStringLiteral("Are you sure you want to quit? You will automatically lose this multiplayer match."),
        QStringLiteral("Cancel"), QStringLiteral("Quit"),
        [self]() {
            if (!self)
                return;
            // Quit reports the forfeit to the controller before leaving the screen.
            self->m_controller->forfeitMatch();
            self->leave();
        },
        // Only a loop the question paused resumes, and only while play is still shown.
        [self, pausedHere]() {
            if (self && pausedHere && self->m_game && self->m_viewKind == View::play)
                self->m_game->loop().resume();
        }});
}

void MultiplayerMatchScreen::closeForfeitDialog()
{
    // The question belongs to play: it goes when the results or a failed start replace the play layout.
    if (m_forfeitDialog && ContextExtensions::currentModal() && ContextExtensions::currentModal()->child() == m_forfeitDialog)
        ContextExtensions::removeModal();
    // The pointer is cleared in every case, so a later back request can show a new question.
    m_forfeitDialog = nullptr;
}

void MultiplayerMatchScreen::leaveToMenu()
{
    // The results and failure pages leave through this path; the forfeit's Quit calls leave
    // without resetting the controller.
    m_controller->resetController();
    leave();
}

void MultiplayerMatchScreen::leave()
{
    // The screen pops its own route when the navigator can; if it cannot, or removal fails, it
    // goes to the hub route.
    if (auto *navigator = Navigator::of(this)) {
        if (m_route && navigator->canPop() && navigator->removeRoute(RouteHandle(m_route)))
            return;
    }
    goToHub();
}

void MultiplayerMatchScreen::goToHub()
{
    if (auto router = m_container.read(routerProvider))
        router->go(multiplayerMatchHubRoute);
}

void MultiplayerMatchScreen::placeLayers()
{
    const QRect page = rect();
    m_backdrop->setGeometry(page);
    if (m_gameView)
        m_gameView->setGeometry(page);
    m_effects->setGeometry(page);
    m_effects->setViewOrigin(QPoint(0, 0));
    m_banner->setGeometry(0, 0, width(), m_banner->height());
    const QRect area = playArea();
    // The HUD takes the top of the play area: 170 scaled pixels tall on a tablet, 120 on a phone.
    m_hud->setGeometry(area.x(), area.y(), area.width(), px(m_isTablet ? 170 : 120));
    const double emoteSize = m_isTablet ? 32 : 24;
    // Emote buttons stack upward from the bottom right, the last one lowest. On a phone the
    // column's right edge is 16 scaled pixels in, its lowest bottom is 120 up, and each next
    // button sits its own height plus 12 higher.
    const int right = area.right() + 1 - px(m_isTablet ? 32 : 16);
    int bottom = area.bottom() + 1 - px(m_isTablet ? 200 : 120);
    for (EmoteButton *button : m_emoteButtons | std::views::reverse) {
        const QSize s = button->sizeHint();
        button->setGeometry(right - s.width(), bottom - s.height(), s.width(), s.height());
        bottom -= s.height() + px(emoteSize / 2);
    }
    for (FloatingEmojiGestureWidget *gesture : {m_playerGesture.data(), m_opponentGesture.data()}) {
        if (gesture)
            gesture->setGeometry(area);
    }
    m_countdown->setGeometry(page);
    m_timesUp->setGeometry(page);
    if (m_failedView)
        m_failedView->setGeometry(page);
    if (m_resultsView)
        m_resultsView->setGeometry(page);
}

void MultiplayerMatchScreen::paintEvent(QPaintEvent *)
{
    // Seen only behind the failure page: the backdrop covers everything else.
    if (m_viewKind != View::startFailed)
        return;
    QPainter p(this);
    p.fillRect(rect(), theme().scaffoldBackgroundColor);
}

void MultiplayerMatchScreen::resizeEvent(QResizeEvent *)
{
    // Sizes are phone / tablet; a window that changes class makes the parts again at their new sizes.
    const bool tablet = ResponsiveLayout::isTablet(this);
    if (tablet != m_isTablet) {
        m_isTablet = tablet;
        buildSizedParts();
        // render runs again so the newly built HUD and gestures get the current state.
        render(m_controller->state());
    }
    placeLayers();
    // The game's playfield size follows the view's new design size.
    if (m_game && m_gameView)
        m_game->setViewSize(m_gameView->designSize());
}
