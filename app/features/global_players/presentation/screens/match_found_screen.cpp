/*
 * Shows a "Match Found!" page with both avatars pulsing, then opens the game's route in place of
 * itself once the match may start. Construction builds the waiting page and queues begin().
 * Without a match id, begin() opens the game at once. With one, it runs awaitStart, which waits on
 * the start gate and ends in either openGame or showFailure. showFailure records m_failure, which
 * is what lets onPopAttempt allow leaving. It also stops the pulse and switches the stacked layout
 * to a failure view.
 */
#include "app/features/global_players/presentation/screens/match_found_screen.h"

#include "app/core/providers/provider_container.h"
#include "app/core/providers/ws_service_providers.h"
#include "app/core/services/match_start_gate.h"
#include "app/core/theme/app_colors.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/guarded_zone.h"
#include "app/core/utils/json_fields.h"
#include "app/features/global_players/presentation/providers/own_avatar_key.h"
#include "app/features/global_players/presentation/widgets/lobby_versus_row.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/router_provider.h"
#include "app/shared/widgets/animations/circular_progress.h"
#include "app/shared/widgets/images/avatar_circle.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/multiplayer/match_start_failed_view.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QVariantAnimation>

#include <qcoro/qcorofuture.h>

MatchFoundScreen::MatchFoundScreen(Dependencies dependencies, GlobalPlayer opponent, QString gameType, std::optional<qint64> seed,
                                   std::optional<QString> matchId, QWidget *parent)
    : ScaledWidget(parent), m_deps(std::move(dependencies)), m_opponent(std::move(opponent)), m_gameType(std::move(gameType)),
      m_seed(seed), m_matchId(std::move(matchId))
{
    setObjectName(QStringLiteral("matchFoundScreen"));
    const bool tablet = isTablet();
    // The waiting page is the stack's first page; showFailure later appends the failure view and
    // makes it current.
    m_stack = new QStackedLayout(this);

    auto *waiting = new ScaledBox(QBoxLayout::TopToBottom);
    waiting->setObjectName(QStringLiteral("matchFoundWaiting"));
    waiting->box()->setDesignMargins(24);
    waiting->box()->addStretch();
    auto *title = new AppText(QStringLiteral("Match Found!"), AppTextVariant::headlineLarge);
    title->setColor(AppColors::blue());
    title->setTextAlign(Qt::AlignHCenter);
    waiting->box()->addWidget(title);
    waiting->box()->addDesignSpacing(8);
    auto *starting = new AppText(QStringLiteral("Starting..."), AppTextVariant::titleMedium);
    starting->setColor(AppColors::grey600());
    starting->setTextAlign(Qt::AlignHCenter);
    waiting->box()->addWidget(starting);
    waiting->box()->addDesignSpacing(16);
    waiting->box()->addWidget(new CircularProgress(40, 4, AppColors::orange()), 0, Qt::AlignHCenter);
    waiting->box()->addDesignSpacing(32);
    // This is the avatars' base size; the pulse lambda multiplies it by the animation's scale, so
    // on a tablet the peak of 1.15 gives 161.
    const double diameter = tablet ? 140 : 100;
    m_versus = new LobbyVersusRow(m_deps.ownAvatarKey, m_opponent.name, m_opponent.avatarKey, diameter);
    waiting->box()->addWidget(m_versus);
    waiting->box()->addStretch();
    m_stack->addWidget(waiting);

    // Both avatars breathe between 1.0 and 1.15 of their size while the start is awaited.
    m_pulse = new QVariantAnimation(this);
    m_pulse->setDuration(1000);
    m_pulse->setStartValue(1.0);
    m_pulse->setKeyValueAt(0.5, 1.15);
    m_pulse->setEndValue(1.0);
    m_pulse->setEasingCurve(QEasingCurve::InOutQuad);
    // A loop count of -1 repeats without end, until showFailure stops it.
    m_pulse->setLoopCount(-1);
    // Their glow (blue for the learner, red for the opponent) breathes with them.
    const auto pulse = [this, diameter, tablet](double scale) {
        const auto glow = [&](const QColor &colour) {
            // Glow blur and spread grow with the scale too: on a phone at scale 1.15 they are 23
            // and 5.75.
            return AvatarGlow{AppColors::withOpacity(colour, 0.4), (tablet ? 40 : 20) * scale, (tablet ? 10 : 5) * scale};
        };
        m_versus->ownAvatar()->setDiameter(diameter * scale);
        m_versus->ownAvatar()->setGlow(glow(AppColors::blue()));
        m_versus->opponentAvatar()->setDiameter(diameter * scale);
        m_versus->opponentAvatar()->setGlow(glow(AppColors::red()));
    };
    // Applies the base size and glow before the animation emits its first value.
    pulse(1.0);
    // The connection's context is this screen, so the pulse stops driving the avatars once the
    // screen is destroyed.
    connect(m_pulse, &QVariantAnimation::valueChanged, this, [pulse](const QVariant &value) { pulse(value.toDouble()); });
    m_pulse->start();

    // After the route has put the page in place: opening the game at once replaces this very page.
    QMetaObject::invokeMethod(this, [this]() { begin(); }, Qt::QueuedConnection);
}

MatchFoundScreen *MatchFoundScreen::create(ProviderContainer &container, GlobalPlayer opponent, QString gameType,
                                           std::optional<qint64> seed, std::optional<QString> matchId)
{
    Dependencies d;
    ProviderContainer *c = &container;
    // The gate is read from the container each time the function is called, not once at creation.
    d.gate = [c]() { return c->read(matchStartGateProvider); };
    d.connectionState = [c]() {
        const AsyncValue<WsConnectionState> state = c->read(wsConnectionStateProvider);
        // While the state is still loading or has no data, it is reported as disconnected.
        return state.hasData() ? state.value() : WsConnectionState::disconnected;
    };
    d.replacePage = [c](const QString &location, const QVariantMap &extra) {
        // Without a router the replacement does nothing.
        if (const auto router = c->read(routerProvider))
            router->pushReplacement(location, extra);
    };
    d.goTo = [c](const QString &location) {
        if (const auto router = c->read(routerProvider))
            router->go(location);
    };
    d.ownAvatarKey = readOwnAvatarKey(container);
    return new MatchFoundScreen(std::move(d), std::move(opponent), std::move(gameType), seed, std::move(matchId));
}

std::optional<QString> MatchFoundScreen::gameRoute(const QString &gameType)
{
    // "speed_race" maps to the race and "raduza_dired" to the multiplayer page; any other type,
    // including an empty one, has no route.
    if (gameType == QLatin1String("speed_race"))
        return QStringLiteral("/game/maths-challenge/race");
    if (gameType == QLatin1String("raduza_dired"))
        return QStringLiteral("/game/raduza-dired/multiplayer");
    return std::nullopt;
}

QString MatchFoundScreen::menuRoute(const QString &gameType)
{
    // Every type other than "raduza_dired", unknown ones included, leads back to the
    // maths-challenge menu.
    return gameType == QLatin1String("raduza_dired") ? QStringLiteral("/game/raduza-dired") : QStringLiteral("/game/maths-challenge");
}

void MatchFoundScreen::begin()
{
    // With no match id there is no handshake to wait for, so the game opens straight away.
    if (!m_matchId) {
        openGame();
        return;
    }
    spawnGuarded(awaitStart(*m_matchId));
}

QCoro::Task<void> MatchFoundScreen::awaitStart(QString matchId)
{
    // The coroutine can resume after the screen has been destroyed; self becomes null then, and
    // only self is used past the co_await.
    QPointer<MatchFoundScreen> self(this);
    // The gate and the connection-state function are copied into locals so that the failure path
    // never touches members after suspension.
    const std::shared_ptr<MatchStartGate> gate = m_deps.gate ? m_deps.gate() : nullptr;
    const std::function<WsConnectionState()> connectionState = m_deps.connectionState;
    std::optional<MatchStartError> failure;
    // A missing gate counts as a server error without waiting.
    if (!gate) {
        failure = MatchStartError::serverError;
    } else {
        try {
            QFuture<QJsonObject> start = gate->ready(matchId);
            const QJsonObject event = co_await start;
            // Only a "match_aborted" event is a failure, with its reason read from data; any other
            // event opens the game.
            if (event.value(QStringLiteral("event")).toString() == QLatin1String("match_aborted")) {
                const QJsonObject data = event.value(QStringLiteral("data")).toObject();
                failure = MatchStartError::fromReason(json_fields::lenientText(data, QStringLiteral("reason")));
            }
        } catch (...) {
            // A thrown start is classified together with the connection state at the moment it is
            // caught.
            failure = MatchStartError::fromStartFailure(std::current_exception(),
                                                        connectionState ? connectionState() : WsConnectionState::disconnected);
        }
    }
    if (!self)
        co_return;
    if (failure) {
        // A later "match_ready" for the same id then starts a fresh handshake.
        if (gate)
            gate->forget(matchId);
        self->showFailure(*failure);
        co_return;
    }
    self->openGame();
}

void MatchFoundScreen::openGame()
{
    const std::optional<QString> route = gameRoute(m_gameType);
    if (!route) {
        // A type this program cannot open would leave "Starting..." on a page that refuses back for good.
        const std::shared_ptr<MatchStartGate> gate = m_matchId && m_deps.gate ? m_deps.gate() : nullptr;
        if (gate)
            gate->forget(*m_matchId);
        // Reaching here also sets m_failure, so the page can be left.
        showFailure(MatchStartError::serverError);
        return;
    }
    // The game page receives the opponent's name always, and the seed and match id only when they
    // were given.
    QVariantMap extra{{QStringLiteral("opponentName"), m_opponent.name}};
    if (m_seed)
        extra.insert(QStringLiteral("seed"), QVariant::fromValue<qlonglong>(*m_seed));
    if (m_matchId)
        extra.insert(QStringLiteral("matchId"), *m_matchId);
    if (m_deps.replacePage)
        m_deps.replacePage(*route, extra);
}

void MatchFoundScreen::showFailure(MatchStartError failure)
{
    // Setting m_failure first is what turns onPopAttempt from refusing to allowing back.
    m_failure = failure;
    m_pulse->stop();
    const QString menu = menuRoute(m_gameType);
    QPointer<MatchFoundScreen> self(this);
    // The "back to menu" callback checks self, so a tap after the screen is gone does nothing.
    m_failedView = new MatchStartFailedView(failure, m_opponent.name, [self, menu]() {
        if (self && self->m_deps.goTo)
            self->m_deps.goTo(menu);
    });
    m_stack->addWidget(m_failedView);
    m_stack->setCurrentWidget(m_failedView);
}

void MatchFoundScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Fills the whole widget with the theme's scaffold colour, under every child.
    p.fillRect(rect(), theme().scaffoldBackgroundColor);
}
