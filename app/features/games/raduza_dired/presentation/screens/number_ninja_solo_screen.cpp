/*
 * Runs a solo Raduza Dired session: one NumberNinjaGame with its view, overlays, effect layer and
 * countdown, whose loop starts on the first show. The game starts at novice level and switches to
 * the learner's level once the provider has it. After the first frame the stored tuning is loaded,
 * then a three-step countdown runs before the session is set to playing. Session changes published
 * by the game drive the countdown (on ready) and the end overlay (on game over); game-over results
 * go to the controller and bursts to the effect layer. A back request pauses and asks to forfeit,
 * and leaving removes this route or else goes to the hub route.
 */
#include "app/features/games/raduza_dired/presentation/screens/number_ninja_solo_screen.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/progress_providers.h"
#include "app/core/providers/provider_container.h"
#include "app/shared/widgets/modals/confirm_question.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/route_observer.h"
#include "app/shared/routing/router_provider.h"
#include "app/features/games/raduza_dired/data/stored_ninja_config.h"
#include "app/features/games/raduza_dired/domain/services/answer_row_layout.h"
#include "app/features/games/raduza_dired/presentation/controllers/number_ninja_controller.h"
#include "app/features/games/raduza_dired/presentation/game/ninja_world_painter.h"
#include "app/features/games/raduza_dired/presentation/game/number_ninja_game.h"
#include "app/features/games/raduza_dired/presentation/providers/number_ninja_providers.h"
#include "app/features/games/raduza_dired/presentation/widgets/answers_overlay.h"
#include "app/shared/widgets/game/countdown_layer.h"
#include "app/features/games/raduza_dired/presentation/widgets/fire_effect_layer.h"
#include "app/features/games/raduza_dired/presentation/widgets/ninja_backdrop.h"
#include "app/features/games/raduza_dired/presentation/widgets/game_over_overlay.h"
#include "app/features/games/raduza_dired/presentation/widgets/hud_overlay.h"
#include "app/features/games/raduza_dired/presentation/widgets/trophy_completion_overlay.h"
#include "app/shared/widgets/game/game_view.h"
#include "app/platform/timer_factory.h"
#include "app/shared/widgets/navigation/navigator.h"


namespace {
using namespace std::chrono_literals;
// Each countdown value stays one second: 3 at start, 2 after one tick, 1 after two, and the third
// tick starts play.
constexpr auto countdownStep = 1s;
const QString homeRoute = QStringLiteral("/game/raduza-dired");
} // namespace

NumberNinjaSoloScreen::NumberNinjaSoloScreen(ProviderContainer &container, GameDifficulty difficulty, QWidget *parent)
    : ScaledWidget(parent), m_container(container), m_difficulty(difficulty)
{
    setObjectName(QStringLiteral("NumberNinjaSoloScreen"));
    // The backdrop covers the whole page, so the pages below are not repainted with every frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timers = container.read(timerFactoryProvider);
    // A listener with an empty body, held in m_controllerHold, keeps this page subscribed to the
    // controller provider for as long as the page lives.
    m_controllerHold = container.listen<std::shared_ptr<NumberNinjaController>>(
        numberNinjaControllerProvider, [](const std::shared_ptr<NumberNinjaController> &) {});
    m_controller = container.read(numberNinjaControllerProvider);
    m_backdrop = new NinjaBackdrop(this);

    // 1. The game, at novice until the learner's level arrives.
    m_game = new NumberNinjaGame(difficulty, std::nullopt, ninjaGameDependencies(container), this);
    m_game->setLevel(PlayerLevel::novice);

    m_view = new GameView(this);
    // The painter captures the game pointer; the game and the view are both children of this page
    // and go with it.
    m_view->setWorldPainter([game = m_game](QPainter &p, QSizeF) { return paintNinjaWorld(p, *game); });
    m_view->setGround(m_backdrop);
    m_view->follow(&m_game->loop());
    m_view->addOverlay(QStringLiteral("HUD"), new HudOverlay(m_game));
    m_view->addOverlay(QStringLiteral("Answers"), new AnswersOverlay(m_game, m_timers));
    // Every change of the view's design size is passed to the game, so its world matches the
    // canvas.
    connect(m_view, &GameView::designSizeChanged, m_game, &NumberNinjaGame::setViewSize);
    m_effectsLayer = new FireEffectLayer(m_timers, this);
    m_countdown = new CountdownLayer(this);
    m_countdown->setValue(m_countdownValue);

    // 2. The level: asked once, used when it comes; the run does not wait for it.
    QPointer<NumberNinjaSoloScreen> self(this);
    // Applies the first level that has data, then cancels itself, so later level changes do not
    // alter the game during play.
    m_levelSubscription = container.listen<AsyncValue<PlayerLevel>>(
        playerLevelProvider, [self](const AsyncValue<PlayerLevel> &level) {
            if (!self || !level.hasData())
                return;
            self->m_game->setLevel(level.value());
            self->m_levelSubscription.cancel();
        });
    // Covers a level already present when the page is built; the listener is cancelled so it
    // cannot apply it a second time.
    const auto level = container.read(playerLevelProvider);
    if (level.hasData()) {
        m_game->setLevel(level.value());
        m_levelSubscription.cancel();
    }

    // 3, 4. The published session, the end of each run and the bursts.
    connect(m_game, &NumberNinjaGame::sessionChanged, this, &NumberNinjaSoloScreen::onSessionChanged);
    m_gameOverSubscription = m_game->onGameOver().listen([self](const NinjaGameResult &result) {
        if (self)
            self->onGameOver(result.finalScore, result.maxCombo);
    });
    m_fireSubscription = m_game->onFireEffect().listen([self](const QPointF &point) {
        if (self)
            self->onFireEffect(point);
    });
}

// The countdown timer is released first so no tick reaches the game while it is torn down; then
// the music stops and the game is removed.
NumberNinjaSoloScreen::~NumberNinjaSoloScreen()
{
    m_countdownTimer.reset();
    m_game->stopMusic();
    m_game->onRemove();
}

void NumberNinjaSoloScreen::showEvent(QShowEvent *event)
{
    ScaledWidget::showEvent(event);
    // showEvent comes again on every re-show; m_started makes loading the game and starting its
    // loop happen once.
    if (m_started)
        return;
    m_started = true;
    // By the first show the view has been laid out, so the game gets the real size before onLoad.
    m_game->setViewSize(m_view->designSize());
    m_game->onLoad();
    m_game->loop().start();
    // A back request asks about forfeiting; the route observer tells when a page above closes.
    if (auto *navigator = Navigator::of(this)) {
        m_route = navigator->routeOf(this);
        if (m_route) {
            QPointer<NumberNinjaSoloScreen> self(this);
            // Returning false refuses the pop; the forfeit dialog then decides whether to leave.
            m_route->setOnPopAttempt([self]() {
                if (self)
                    self->showForfeitDialog();
                return false;
            });
            if (auto router = m_container.read(routerProvider)) {
                if (auto *observer = router->routeObserver())
                    observer->subscribe(m_route, this, {.didPushNext = {}, .didPopNext = [self]() {
                                                            if (self)
                                                                self->didPopNext();
                                                        }});
            }
        }
    }
    // 5. After the first frame: the stored tuning, then the countdown.
    m_timers->singleShot(0ms, this, [this]() { startUp(); });
}

void NumberNinjaSoloScreen::startUp()
{
    QPointer<NumberNinjaSoloScreen> self(this);
    std::shared_ptr<AppDatabase> database = m_container.read(databaseProvider);
    // The page may close while the lookup runs, hence the guard; with no stored config the game
    // keeps its current tuning, and the countdown starts either way.
    spawnGuarded([self, database]() -> QCoro::Task<void> {
        auto lookup = loadStoredNinjaConfig(database);
        const std::optional<NinjaGameConfig> config = co_await std::move(lookup);
        if (!self)
            co_return;
        if (config)
            self->m_game->setConfig(*config);
        self->startCountdown();
    });
}

void NumberNinjaSoloScreen::startCountdown()
{
    // A new timer replaces any earlier one, which its unique_ptr releases.
    m_countdownTimer = m_timers->createTimer();
    connect(m_countdownTimer.get(), &AppTimer::timeout, this, &NumberNinjaSoloScreen::countdownTick);
    m_countdownTimer->start(countdownStep);
}

bool NumberNinjaSoloScreen::isCountdownRunning() const { return m_countdownTimer && m_countdownTimer->isActive(); }

void NumberNinjaSoloScreen::countdownTick()
{
    // At value 1 the countdown ends: the timer stops, the layer hides, objects left over are
    // cleared and the session becomes playing, so 3, 2, 1 takes three ticks.
    if (m_countdownValue <= 1) {
        m_countdownTimer->stop();
        m_countdownShowing = false;
        m_countdown->hide();
        m_game->clearAllObjects();
        m_game->setSession(m_game->session().copyWith({.status = GameStatus::playing}));
        return;
    }
    --m_countdownValue;
    m_countdown->setValue(m_countdownValue);
}

void NumberNinjaSoloScreen::onSessionChanged()
{
    const GameSession &session = m_game->publishedSession();
    // m_countdownShowing starts true, so a ready session before startUp does not start a second
    // countdown; a later ready session with no countdown showing starts a new one from 3.
    if (session.status == GameStatus::ready && !m_countdownShowing) {
        m_countdownValue = 3;
        m_countdownShowing = true;
        m_countdown->setValue(m_countdownValue);
        m_countdown->show();
        m_countdown->raise();
        startCountdown();
    }
    // The end overlay follows the session: none until the run is over.
    if (session.status != GameStatus::gameOver) {
        if (m_endOverlay)
            m_endOverlay->deleteLater();
        m_endOverlay = nullptr;
        return;
    }
    // A repeated gameOver publication keeps the overlay already shown instead of stacking another.
    if (m_endOverlay)
        return;
    QPointer<NumberNinjaSoloScreen> self(this);
    auto replay = [self]() {
        if (self)
            self->onReplay();
    };
    auto leave = [self]() {
        if (self)
            self->leave();
    };
    // No lives left means the run was lost and gets the game-over overlay; a run that ended with
    // lives left gets the trophy overlay.
    if (session.lives < 1)
        m_endOverlay = new GameOverOverlay(m_game, replay, leave, this);
    else
        m_endOverlay = new TrophyCompletionOverlay(m_game, replay, leave, m_timers, this);
    m_endOverlay->setGeometry(rect());
    m_endOverlay->show();
    m_endOverlay->raise();
}

void NumberNinjaSoloScreen::onGameOver(std::optional<int> finalScore, std::optional<int> maxCombo)
{
    // The screen does not wait for the recording to show the end overlay; a failure is logged.
    spawnGuarded(m_controller->onGameOver(finalScore, maxCombo));
}

void NumberNinjaSoloScreen::onFireEffect(QPointF point) { m_effectsLayer->burst(point); }

int NumberNinjaSoloScreen::effectCount() const { return m_effectsLayer->count(); }

// The session changes the reset publishes reach onSessionChanged, which removes the end overlay
// and starts the countdown when the session is ready.
void NumberNinjaSoloScreen::onReplay() { m_game->resetGame(); }

void NumberNinjaSoloScreen::showForfeitDialog()
{
    // The loop pauses while the question is open; Cancel resumes it, while Quit leaves without
    // resuming.
    m_game->loop().pause();
    QPointer<NumberNinjaSoloScreen> self(this);
    showConfirmQuestion(
        this, {QStringLiteral("Forfeit Game?"),
        QStringLiteral("Are you sure you want to quit? You will lose all your streak and XP for this run."),
        QStringLiteral("Cancel"), QStringLiteral("Quit"),
        [self]() {
            if (self)
                self->leave();
        },
        [self]() {
            if (self)
                self->m_game->loop().resume();
        }});
}

void NumberNinjaSoloScreen::leave()
{
    // Removing this page's own route closes just this page; without a navigator or route, or when
    // removal fails, the router goes to the hub route.
    if (auto *navigator = Navigator::of(this)) {
        if (m_route && navigator->removeRoute(RouteHandle(m_route)))
            return;
    }
    if (auto router = m_container.read(routerProvider))
        router->go(homeRoute);
}

void NumberNinjaSoloScreen::didPopNext() { m_game->playMusicIfEnabled(); }

void NumberNinjaSoloScreen::placeLayers()
{
    // The canvas is capped at kMaxCanvasWidth design units and centred: a 1000 px wide page with
    // px(700) = 700 puts the view at x 150.
    const int canvasWidth = std::min(width(), px(kMaxCanvasWidth));
    m_view->setGeometry((width() - canvasWidth) / 2, 0, canvasWidth, height());
    m_backdrop->setGeometry(rect());
    m_effectsLayer->setGeometry(rect());
    // The effect layer covers the whole page, so it is given the centred view's top-left as its
    // origin.
    m_effectsLayer->setViewOrigin(m_view->geometry().topLeft());
    m_countdown->setGeometry(rect());
    if (m_endOverlay)
        m_endOverlay->setGeometry(rect());
}

void NumberNinjaSoloScreen::resizeEvent(QResizeEvent *)
{
    placeLayers();
    // Layers are placed first, so designSize already reflects the new geometry when the game
    // receives it.
    m_game->setViewSize(m_view->designSize());
}
