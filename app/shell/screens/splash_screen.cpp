/*
 * Plays the splash animation and then routes the learner by the session state. showEvent posts
 * afterFirstFrame once. That call uses the container's timer factory to start the animation after
 * startDelay and to preload images after preloadDelay. Each animation step repaints, and
 * paintEvent draws the layout that frame() derives from the animation's current time. When the
 * animation finishes, the splash sets the shared completion flag and navigateBySession picks the
 * route. If the session is still authenticating, it sets m_waiting, and the session's stateChanged
 * handler retries once the animation has run to its end. paintMarkAtRest draws the same mark in
 * its resting layout for other pages.
 */
#include "app/shell/screens/splash_screen.h"

#include "app/core/providers/clock_providers.h"
#include "app/core/providers/shared_preferences_provider.h"
#include "app/shared/routing/router_provider.h"
#include "app/core/providers/session_providers.h"
#include "app/core/theme/app_curves.h"
#include "app/core/theme/app_fonts.h"
#include "app/core/theme/app_theme.h"
#include "app/core/utils/event_dispatch.h"
#include "app/shell/screens/splash_animation_complete_provider.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPixmapCache>

#include <algorithm>

namespace {

const QString firstWord = QStringLiteral("Vantrel");
const QString secondWord = QStringLiteral("Zuzu");
const QString logoPath = QStringLiteral(":/assets/images/code_logo_cropped.png");

// Share of an interval [start, start + length] that `t` has reached, 0 to 1.
double interval(double t, double start, double length)
{
    // For example, t=900, start=600 and length=500 give 0.6. Any t before the start gives 0, and
    // any t past the end gives 1.
    return std::clamp((t - start) / length, 0.0, 1.0);
}

void preload(const QString &path)
{
    QPixmap pixmap;
    // A path already in the cache is skipped. A picture that fails to load is not cached, so a
    // later call tries it again.
    if (!QPixmapCache::find(path, &pixmap) && pixmap.load(path))
        QPixmapCache::insert(path, pixmap);
}

} // namespace

SplashScreen::SplashScreen(ProviderContainer &container, QWidget *parent)
    : ScaledWidget(parent), m_container(container), m_animation(new QVariantAnimation(this)),
      m_session(container.read(sessionLifecycleServiceProvider))
{
    setObjectName(QStringLiteral("SplashScreen"));
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    // The animation lasts 2500 ms, but frame() only moves things during the first 1400 ms, so the
    // rest of the run holds the resting layout.
    m_animation->setDuration(static_cast<int>(animationLength.count()));
    // Every value change schedules a repaint. frame() reads the animation's current time, not the
    // emitted value.
    connect(m_animation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(m_animation, &QVariantAnimation::finished, this, &SplashScreen::animationCompleted);
    // Without the picture (not shipped yet) the logo keeps its empty 160-unit box.
    m_logo.load(logoPath);
    // Navigation is retried on each session change, but only after the splash has started waiting.
    // The currentTime check tells an animation that ran to its end apart from one that never
    // started, since both report Stopped.
    m_sessionConnection = connect(m_session.get(), &SessionLifecycleService::stateChanged, this, [this] {
        if (m_waiting && m_animation->state() == QAbstractAnimation::Stopped && m_animation->currentTime() >= m_animation->duration())
            navigateBySession();
    });
}

// Drops the link to the session's stateChanged signal when the splash goes.
SplashScreen::~SplashScreen() { disconnect(m_sessionConnection); }

void SplashScreen::showEvent(QShowEvent *event)
{
    ScaledWidget::showEvent(event);
    // Only the first show schedules the animation, so showing the splash again after a hide does
    // not restart it.
    if (m_scheduled)
        return;
    m_scheduled = true;
    QPointer<SplashScreen> self(this);
    // Held through a QPointer, so the posted call does nothing if the splash is destroyed before
    // it runs.
    postToEventLoop([self] {
        if (self)
            self->afterFirstFrame();
    });
}

void SplashScreen::afterFirstFrame()
{
    const std::shared_ptr<TimerFactory> timers = m_container.read(timerFactoryProvider);
    // Both delays count from this call: the animation starts after 300 ms and the preloading runs
    // after 1500 ms.
    timers->singleShot(startDelay, this, [this] { m_animation->start(); });
    timers->singleShot(preloadDelay, this, [this] {
        preload(QStringLiteral(":/assets/images/podium_bg.png"));
        preload(QStringLiteral(":/assets/images/confetti.png"));
        (void)m_session->state();
    });
}

void SplashScreen::animationCompleted()
{
    // The flag is set before navigating, so whatever page the route leads to already sees the
    // animation as done.
    m_container.read(splashAnimationCompleteProvider)->set(true);
    navigateBySession();
}

void SplashScreen::navigateBySession()
{
    const SessionState state = m_session->state();
    const std::shared_ptr<AppRouter> router = m_container.read(routerProvider);
    switch (state.status) {
    case SessionStatus::authenticating:
        m_waiting = true;
        return;
    case SessionStatus::ready:
        router->go(QStringLiteral("/"));
        return;
    // Every other status, unauthenticated included, goes to sign-in or to onboarding. A missing
    // preferences store, or an unset key, counts as not onboarded.
    default: {
        const std::shared_ptr<PreferencesStore> prefs = m_container.read(sharedPreferencesProvider);
        const bool onboarded = prefs && prefs->getBool(QStringLiteral("has_completed_onboarding")).value_or(false);
        router->go(onboarded ? QStringLiteral("/login") : QStringLiteral("/onboard"));
        return;
    }
    }
}

QFont SplashScreen::wordFont() const
{
    return AppFonts::font(theme().fontFamily, pxf(28), 900);
}

SplashScreen::Frame SplashScreen::frame() const
{
    const double t = m_animation->currentTime();
    const QFontMetricsF metrics(wordFont());
    const double lineHeight = pxf(28) * 1.1;
    const double logoH = pxf(logoHeight);
    // The width keeps the picture's aspect ratio. For example, a 320x160 picture at logoH 160
    // gives 320. Without a picture the box is square, and max(1, ...) keeps a zero-height image
    // from dividing by zero.
    const double logoW = m_logo.isNull() ? logoH : logoH * m_logo.width() / std::max(1, m_logo.height());
    const double gap = pxf(8);
    const double w1 = metrics.horizontalAdvance(firstWord);
    const double w2 = metrics.horizontalAdvance(secondWord);
    const double totalH = logoH + lineHeight;
    // The logo and the name line are stacked and centred vertically as one block. The two words
    // are centred horizontally as one row with the gap between them.
    const double top = (height() - totalH) / 2;
    const double rowLeft = (width() - (w1 + gap + w2)) / 2;

    const QEasingCurve bounce(QEasingCurve::OutBounce);
    // OutBounce goes from 0 at t=0 to 1 at t>=1000 ms. The logo therefore starts two logo heights
    // above its resting place and bounces down into it within the first second.
    const double drop = (1 - bounce.valueForProgress(interval(t, 0, 1000))) * 2 * logoH;
    // slide is one minus the curve's value over 600 to 1400 ms. Each word is pushed outward by
    // slide times its own width, the first to the left and the second to the right, and both sit
    // in the row once slide reaches 0.
    const double slide = 1 - AppCurves::easeOutBack().valueForProgress(interval(t, 600, 800));

    Frame f;
    f.logo = QRectF((width() - logoW) / 2, top - drop, logoW, logoH);
    // The logo fades in over 0 to 800 ms and the words over 600 to 1100 ms, so the words begin
    // fading in while the logo is still settling.
    f.logoOpacity = interval(t, 0, 800);
    f.firstWord = QRectF(rowLeft - slide * w1, top + logoH, w1, lineHeight);
    f.secondWord = QRectF(rowLeft + w1 + gap + slide * w2, top + logoH, w2, lineHeight);
    f.wordsOpacity = interval(t, 600, 500);
    return f;
}

void SplashScreen::paintMarkAtRest(QPainter &p, const QRectF &box, const AppTheme &theme, double unit)
{
    // Static, so the picture is loaded on the first call and shared by all later calls.
    static const QImage logo(logoPath);
    const QFont font = AppFonts::font(theme.fontFamily, 28 * unit, 900);
    const QFontMetricsF metrics(font);
    const double lineHeight = nameLineHeight * unit;
    // For example, with unit 1 and a box 150 high, the name line takes 30.8 and the logo gets
    // 119.2. A box 300 high still caps the logo at 160. Too little room clamps the logo to 0, and
    // it is then not drawn.
    const double logoH = std::clamp(box.height() - lineHeight, 0.0, logoHeight * unit);
    const double logoW = logo.isNull() ? logoH : logoH * logo.width() / std::max(1, logo.height());
    const double gap = 8 * unit;
    const double w1 = metrics.horizontalAdvance(firstWord);
    const double w2 = metrics.horizontalAdvance(secondWord);
    const double top = box.top() + (box.height() - logoH - lineHeight) / 2;
    const double rowLeft = box.left() + (box.width() - (w1 + gap + w2)) / 2;
    // The save and restore keep the caller's painter state unchanged by the hint, font and pen set
    // here.
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!logo.isNull() && logoH > 0)
        p.drawImage(QRectF(box.left() + (box.width() - logoW) / 2, top, logoW, logoH), logo);
    p.setFont(font);
    p.setPen(theme.colorScheme.primary);
    p.drawText(QRectF(rowLeft, top + logoH, w1, lineHeight), Qt::AlignCenter, firstWord);
    p.drawText(QRectF(rowLeft + w1 + gap, top + logoH, w2, lineHeight), Qt::AlignCenter, secondWord);
    p.restore();
}

void SplashScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), theme().colorScheme.surface);
    const Frame f = frame();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Without a picture the logo box stays empty, but the words keep their place beneath it.
    if (!m_logo.isNull()) {
        p.setOpacity(f.logoOpacity);
        p.drawImage(f.logo, m_logo);
    }
    p.setOpacity(f.wordsOpacity);
    p.setFont(wordFont());
    p.setPen(theme().colorScheme.primary);
    p.drawText(f.firstWord, Qt::AlignCenter, firstWord);
    p.drawText(f.secondWord, Qt::AlignCenter, secondWord);
}
