/*
 * Shows the challenger a five-minute countdown, an animated radar and both avatars while the
 * challenge is pending. The constructor computes the seconds left from the start time and the
 * injected clock. It builds the layout, starts a looping animation that drives
 * WaitingRoomRadar::setT, and starts a one-second AppTimer whose tick() counts m_remaining down to
 * zero. The screen registers as a lifecycle observer and unregisters in the destructor. The first
 * pause cancels the challenge, if there is an id, and leaves through the injected leave function.
 * placeChildren switches between one and two columns.
 */
#include "app/features/global_players/presentation/screens/match_waiting_room_screen.h"

#include "app/core/providers/app_lifecycle_provider.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/provider_container.h"
#include "app/core/theme/app_colors.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/guarded_zone.h"
#include "app/core/utils/wall_clock.h"
#include "app/features/global_players/domain/services/challenge_cancel.h"
#include "app/features/global_players/presentation/providers/global_players_providers.h"
#include "app/features/global_players/presentation/providers/own_avatar_key.h"
#include "app/features/global_players/presentation/providers/pending_challenge_provider.h"
#include "app/features/global_players/presentation/widgets/lobby_versus_row.h"
#include "app/platform/timer_factory.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/router_provider.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/layout/tinted_box.h"
#include "app/shared/widgets/navigation/app_header_button.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

// Two blue rings growing and fading behind the radar icon, driven by t from 0 to 1 every 2 s.
class WaitingRoomRadar : public ScaledWidget {
public:
    explicit WaitingRoomRadar(QWidget *parent = nullptr) : ScaledWidget(parent)
    {
        // The icon is a child widget, and placeChildren centres it over the rings.
        m_icon = new AppIcon(AppIcons::radar, 40, AppColors::blue(), this);
    }
    void setT(double t)
    {
        m_t = t;
        update();
    }
    QSize sizeHint() const override { return QSize(px(pick(300, 210)), px(pick(300, 210))); }

protected:
    void placeChildren() override
    {
        const QSize icon = m_icon->sizeHint();
        // Centres the icon: a 40-wide icon in a 300-wide widget starts at x 130.
        m_icon->setGeometry((width() - icon.width()) / 2, (height() - icon.height()) / 2, icon.width(), icon.height());
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QPointF centre = rect().center();
        // Each ring's diameter grows from its design size by up to `grow` as t runs to 1. For a
        // 200 ring with grow 0.5 at t 0.5, that is 200 × 1.25 = 250 before pxf scaling.
        const auto ring = [&](double diameter, double grow, double opacity) {
            QColor colour = AppColors::blue();
            // Clamping keeps the alpha in QColor's valid 0 to 1 range.
            colour.setAlphaF(std::clamp(opacity, 0.0, 1.0));
            p.setBrush(colour);
            const double r = pxf(diameter) * (1 + grow * m_t) / 2;
            p.drawEllipse(centre, r, r);
        };
        // Both rings fade as they grow. The outer one is at opacity 0.2 when t is 0 and 0.1 when t
        // is 0.5; the inner one starts at 0.4.
        ring(pick(200, 140), 0.5, 0.2 * (1 - m_t));
        ring(pick(140, 100), 0.2, 0.4 * (1 - m_t));
    }

private:
    AppIcon *m_icon;
    double m_t = 0;
};

MatchWaitingRoomScreen::MatchWaitingRoomScreen(Dependencies dependencies, GlobalPlayer opponent,
                                               std::optional<QDateTime> startTime, std::optional<QString> challengeId,
                                               QWidget *parent)
    : ScaledWidget(parent), m_deps(std::move(dependencies)), m_opponent(std::move(opponent)), m_challengeId(std::move(challengeId)),
      m_remaining(remainingSeconds(startTime, m_deps.clock->now()))
{
    setObjectName(QStringLiteral("matchWaitingRoomScreen"));
    const bool tablet = isTablet();
    auto *page = new ScaledBox(QBoxLayout::TopToBottom);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page);
    page->setObjectName(QStringLiteral("waitingRoomPage"));
    page->box()->setDesignMargins(24);

    QPointer<MatchWaitingRoomScreen> self(this);
    // The back button only leaves, keeping the challenge pending; the QPointer makes a tap after
    // destruction do nothing.
    m_back = new AppHeaderButton(QStringLiteral("arrow_back"), [self]() {
        if (self && self->m_deps.leave)
            self->m_deps.leave();
    }, AppColors::grey800());
    m_back->setAccessibleName(QStringLiteral("Back"));
    page->box()->addWidget(m_back, 0, Qt::AlignLeft);

    // The clock, radar and texts in one column; the avatars beside it on a landscape tablet, else below it.
    m_content = new ScaledBox(QBoxLayout::TopToBottom);
    auto *waitingColumn = new ScaledBox(QBoxLayout::TopToBottom);
    m_countdown = new AppText(countdownText(m_remaining), AppTextVariant::headlineMedium);
    m_countdown->setFontFamily(QStringLiteral("monospace"));
    m_countdown->setFontWeight(QFont::Bold);
    m_countdown->setColor(AppColors::orange());
    m_countdown->setTextAlign(Qt::AlignHCenter);
    // The clock's light panel: a pale orange rounded field behind the digits.
    auto *clockPanel = new TintedBox(AppColors::withOpacity(AppColors::orange(), 0.1), 16);
    clockPanel->box()->setDesignMargins(24, 8, 24, 8);
    clockPanel->box()->addWidget(m_countdown);
    m_clockPanel = clockPanel;
    m_clockPanel->setObjectName(QStringLiteral("waitingRoomClockPanel"));
    // A fixed size policy keeps the tinted panel hugging the digits instead of stretching across
    // the column.
    m_clockPanel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    waitingColumn->box()->addWidget(m_clockPanel, 0, Qt::AlignHCenter);
    m_radar = new WaitingRoomRadar;
    waitingColumn->box()->addWidget(m_radar, 0, Qt::AlignHCenter);
    auto *waiting = new AppText(QStringLiteral("Waiting for ") + m_opponent.name + QStringLiteral("..."), AppTextVariant::titleLarge);
    waiting->setMaxLines(1);
    waiting->setTextAlign(Qt::AlignHCenter);
    waitingColumn->box()->addWidget(waiting);
    auto *hint = new AppText(QStringLiteral("They must accept within 5 minutes."), AppTextVariant::bodyMedium);
    hint->setColor(AppColors::grey600());
    hint->setTextAlign(Qt::AlignHCenter);
    waitingColumn->box()->addWidget(hint);
    m_content->box()->addWidget(waitingColumn, 1);
    m_versus = new LobbyVersusRow(m_deps.ownAvatarKey, m_opponent.name, m_opponent.avatarKey, tablet ? 100 : 72);
    m_content->box()->addWidget(m_versus, 1, Qt::AlignVCenter);
    // Sets the initial direction. Before the widget has a size its height is 0, so this starts as
    // one column.
    placeChildren();

    page->box()->addStretch();
    page->box()->addWidget(m_content, 0, Qt::AlignHCenter);
    page->box()->addStretch();

    m_radarAnimation = new QVariantAnimation(this);
    m_radarAnimation->setStartValue(0.0);
    m_radarAnimation->setEndValue(1.0);
    m_radarAnimation->setDuration(2000);
    // -1 loops forever, so the radar's t runs 0 to 1 every 2 seconds.
    m_radarAnimation->setLoopCount(-1);
    connect(m_radarAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &t) { m_radar->setT(t.toDouble()); });
    m_radarAnimation->start();

    if (m_deps.lifecycle)
        m_deps.lifecycle->addObserver(this);
    // The timer comes from the injected factory and the screen owns it; tick() runs once per
    // second.
    m_timer = m_deps.timers->createTimer();
    connect(m_timer.get(), &AppTimer::timeout, this, [this]() { tick(); });
    m_timer->start(std::chrono::seconds(1));
}

MatchWaitingRoomScreen::~MatchWaitingRoomScreen()
{
    // Unregisters the observer added in the constructor and stops the timer before both go away.
    if (m_deps.lifecycle)
        m_deps.lifecycle->removeObserver(this);
    if (m_timer)
        m_timer->stop();
}

MatchWaitingRoomScreen *MatchWaitingRoomScreen::create(ProviderContainer &container, GlobalPlayer opponent,
                                                       std::optional<QDateTime> startTime, std::optional<QString> challengeId)
{
    Dependencies d;
    d.timers = container.read(timerFactoryProvider);
    d.clock = container.read(wallClockProvider);
    d.lifecycle = container.read(appLifecycleProvider);
    ProviderContainer *c = &container;
    // The backend cancel is spawned without being awaited, while the pending challenge is cleared
    // at once.
    d.cancelChallenge = [c](const QString &id) {
        std::shared_ptr<GlobalPlayersRepository> repository = c->read(globalPlayersRepositoryProvider);
        spawnGuarded([repository, id]() { return cancelChallengeQuietly(repository, id); });
        c->read(pendingChallengeNotifierProvider)->clearChallenge();
    };
    d.leave = [c]() {
        // back() returning false means there was no page to go back to, so the app goes home.
        const auto router = c->read(routerProvider);
        if (router && !router->back())
            router->go(QStringLiteral("/"));
    };
    d.ownAvatarKey = readOwnAvatarKey(container);
    return new MatchWaitingRoomScreen(std::move(d), std::move(opponent), std::move(startTime), std::move(challengeId));
}

QString MatchWaitingRoomScreen::countdownText(int seconds)
{
    // Minutes and seconds zero-padded to two digits: 125 gives "02:05" and 300 gives "05:00".
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

int MatchWaitingRoomScreen::remainingSeconds(const std::optional<QDateTime> &startTime, const QDateTime &now)
{
    // With no start time the full 300 seconds remain.
    if (!startTime)
        return kChallengeSeconds;
    const qint64 elapsed = startTime->secsTo(now);
    // Examples: sent 90 s ago gives 210; 400 s ago gives 300 − 400, clamped to 0; 20 s in the
    // future gives 320, clamped to 300.
    return static_cast<int>(std::clamp<qint64>(kChallengeSeconds - elapsed, 0, kChallengeSeconds));
}

void MatchWaitingRoomScreen::placeChildren()
{
    // Two columns only on a tablet whose window is wider than tall and has a real height.
    const bool twoColumn = ResponsiveLayout::isTablet(this) && width() > height() && height() > 0;
    m_twoColumn = twoColumn;
    m_content->box()->setDirection(twoColumn ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_content->box()->setDesignSpacing(twoColumn ? 48 : 24);
    // The content is capped at 1200 design units wide in two columns and at 700 in one.
    m_content->setMaximumWidth(px(twoColumn ? 1200 : 700));
}

bool MatchWaitingRoomScreen::isTicking() const { return m_timer && m_timer->isActive(); }

void MatchWaitingRoomScreen::tick()
{
    // 00:00 only stops the clock: the expiry itself belongs to the players screen and the backend's notice.
    if (m_remaining < 1) {
        // The timer is stopped on the first tick that finds no time left, so isTicking() turns
        // false.
        m_timer->stop();
        return;
    }
    --m_remaining;
    m_countdown->setText(countdownText(m_remaining));
}

void MatchWaitingRoomScreen::didChangeAppLifecycleState(AppLifecycleState state)
{
    // Only the first pause counts; m_reactedToPause ignores every later pause and every other
    // state.
    if (state != AppLifecycleState::paused || m_reactedToPause)
        return;
    m_reactedToPause = true;
    // Without a challenge id there is nothing to cancel, and the screen only leaves.
    if (m_challengeId && m_deps.cancelChallenge)
        m_deps.cancelChallenge(*m_challengeId);
    QPointer<MatchWaitingRoomScreen> self(this);
    if (self && m_deps.leave)
        m_deps.leave();
}

void MatchWaitingRoomScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Paints the scaffold colour behind the page.
    p.fillRect(rect(), theme().scaffoldBackgroundColor);
}
