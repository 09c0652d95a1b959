/*
 * Tests the shell's root view and its first screens by opening the real root view in a window over
 * a ShellContext container and driving it with the fake clock and the splash animation's own time.
 * Each test builds an AppHarness whose optional callback may change the session, the preferences
 * or the whole container before the view opens. Tests check the router's location, the widget tree
 * and dialogs, and save screenshots per route and state, usually at 1280x720 and 1024x680. The
 * store version checker is injected through a static setter on MyApp, set before a harness is
 * built and cleared right after.
 */
#include "app/shell/startup/app_startup_provider.h"
#include "app/shell/startup/app_startup_widget.h"
#include "app/shell/startup/my_app.h"
#include "app/shell/startup/my_upgrade_alert.h"
#include "app/core/providers/app_update_gate_provider.h"
#include "app/shell/routing/session_overlay_closer.h"
#include "app/features/school_auth/presentation/widgets/idle_warning_host.h"
#include "app/features/school_auth/presentation/widgets/lab_close_warning_host.h"
#include "app/features/school_auth/presentation/widgets/lab_input_listener.h"
#include "app/shared/routing/router_provider.h"
#include "app/shell/screens/splash_animation_complete_provider.h"
#include "app/shared/screens/not_found_screen.h"
#include "app/shell/screens/splash_screen.h"
#include "app/shell/screens/update_required_screen.h"
#include "app/shared/widgets/buttons/app_button.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/log_capture.h"
#include "tests/support/screen_harness.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// The real root view in a window, over the shell's test container.
struct AppHarness : ScreenRoot {
    // Built before the constructor body runs, so the container exists before any callback or the
    // root view; the extra override pins isClassroomWorkstationProvider to true for every harness.
    ShellContext context;

    // Port 1 on this machine has nothing listening, so by default any download feed request fails.
    explicit AppHarness(QSize size = QSize(1280, 720), std::function<void(ShellContext &)> before = {},
                        QString feedBase = QStringLiteral("http://127.0.0.1:1"))
        : context(feedBase, {overrideWithValue(isClassroomWorkstationProvider, AsyncValue<bool>::data(true))})
    {
        // The callback runs after the container is built but before the root view opens, so the
        // view's first read sees the session, preferences or even a replaced container.
        if (before)
            before(context);
        openRootView(context.container, size);
        // Lets the work queued by opening the view run on the fake clock before the test inspects
        // the first screen.
        FakeTime::flush();
    }
    // Runs before the member context is destroyed, so the root view closes while its container
    // still exists.
    ~AppHarness() { closeRoot(); }
    // Null whenever the top screen is not a splash, which the callers assert on.
    SplashScreen *splash() const { return qobject_cast<SplashScreen *>(topScreen()); }
    void save(const QString &route, const QString &state)
    {
        // Applies pending events so the saved image shows the latest state.
        QCoreApplication::processEvents();
        saveScreen(window, screenFile(route, state, window));
    }
    // Plays the splash to its end on the fake clock and the animation's own time.
    void finishSplash()
    {
        // The clock is advanced by SplashScreen::startDelay before the splash is checked. Jumping
        // the animation to 2500 ms then completes it, which triggers the navigation the flush lets
        // finish.
        context.time->advance(SplashScreen::startDelay);
        ASSERT_TRUE(splash());
        splash()->animation()->setCurrentTime(2500);
        FakeTime::flush();
    }
};

// One row of the first-location table; onboarded as nullopt means the onboarding preference is
// never written, as on a first run.
struct SplashCase {
    const char *name;
    SessionStatus status;
    bool pupil;
    std::optional<bool> onboarded;
    const char *target;
};

// Each row gets a fresh harness, so no session or preference leaks between cases.
TEST(SplashScreen, PicksTheFirstLocationFromTheSession)
{
    using S = SessionStatus;
    const QList<SplashCase> cases{
        {"nobody, first run", S::unauthenticated, false, std::nullopt, "/onboard"},
        {"nobody, onboarding not completed", S::unauthenticated, false, false, "/onboard"},
        {"nobody, onboarded", S::unauthenticated, false, true, "/login"},
        {"personal ready", S::ready, false, true, "/"},
        {"pupil ready", S::ready, true, std::nullopt, "/"},
        {"personal needs basic info", S::needsBasicInfo, false, true, "/register-info"},
        {"personal needs avatar", S::needsAvatar, false, std::nullopt, "/register-avatar"},
        {"pupil onboarding", S::needsStudentOnboarding, true, std::nullopt, "/student-onboarding"},
    };
    for (const SplashCase &c : cases) {
        AppHarness h(QSize(1280, 720), [&c](ShellContext &ctx) {
            ctx.setSession(c.status, c.pupil);
            // Only set values are written, so the first-run rows leave the key absent.
            if (c.onboarded)
                ctx.preferences->setBool(QStringLiteral("has_completed_onboarding"), *c.onboarded);
        });
        // A learner who must finish a registration step is sent there at once; the others see the splash.
        if (h.router->currentLocation() == QStringLiteral("/splash")) {
            // Only a splash that played to its end sets the completion flag.
            h.finishSplash();
            EXPECT_TRUE(h.context.container->read(splashAnimationCompleteProvider)->value());
        } else {
            // Rows that skip the splash must be registration steps. For example, "personal needs
            // avatar" lands on /register-avatar with no splash at all.
            EXPECT_TRUE(c.status != S::unauthenticated && c.status != S::ready) << c.name;
        }
        EXPECT_EQ(h.router->currentLocation(), QString::fromLatin1(c.target)) << c.name;
    }
}

// A session still authenticating when the splash ends keeps the learner on /splash in a waiting
// state. The next session change alone, with no further clock advance, sends them to the home
// route.
TEST(SplashScreen, AnAuthenticatingSessionAtTheEndWaitsForTheNextChange)
{
    AppHarness h(QSize(1280, 720), [](ShellContext &ctx) { ctx.setSession(SessionStatus::authenticating); });
    h.finishSplash();
    EXPECT_EQ(h.router->currentLocation(), QStringLiteral("/splash"));
    ASSERT_TRUE(h.splash());
    EXPECT_TRUE(h.splash()->isWaiting());
    // setSession updates the session service immediately, and the location is checked right after
    // with no flush.
    h.context.setSession(SessionStatus::ready);
    EXPECT_EQ(h.router->currentLocation(), QStringLiteral("/"));
}

// If the splash is torn down before its end, its pending navigation must not fire later or mark
// the animation complete.
TEST(SplashScreen, RemovedBeforeTheEndItNavigatesNowhere)
{
    AppHarness h;
    h.context.time->advance(SplashScreen::startDelay);
    QPointer<SplashScreen> splash = h.splash();
    ASSERT_TRUE(splash);
    // Raising the update gate with no version replaces the splash's page with /update-required.
    h.context.container->read(appUpdateGateProvider)->require(std::nullopt);
    EXPECT_EQ(h.router->currentLocation(), QStringLiteral("/update-required"));
    // Runs pending deleteLater calls, so the QPointer clears if the splash was deleted with its
    // page.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(splash) << "the splash went with its page";
    // 5000 ms is well past the splash's start delay plus its 2500 ms animation, so any leftover
    // timer would have fired.
    h.context.time->advance(5000ms);
    EXPECT_EQ(h.router->currentLocation(), QStringLiteral("/update-required"));
    EXPECT_FALSE(h.context.container->read(splashAnimationCompleteProvider)->value());
}

TEST(Screens, SplashFramesAndTheFirstRoutes)
{
    for (QSize size : {QSize(1280, 720), QSize(1024, 680)}) {
        for (bool onboarded : {false, true}) {
            AppHarness h(size, [onboarded](ShellContext &ctx) {
                ctx.preferences->setBool(QStringLiteral("has_completed_onboarding"), onboarded);
            });
            h.context.time->advance(SplashScreen::startDelay);
            SplashScreen *splash = h.splash();
            ASSERT_TRUE(splash);
            // Paused, so setCurrentTime picks an exact frame without the animation moving on by
            // itself.
            splash->animation()->pause();
            for (int ms : {0, 800, 1400}) {
                splash->animation()->setCurrentTime(ms);
                const SplashScreen::Frame f = splash->frame();
                if (ms == 0) {
                    EXPECT_EQ(f.logoOpacity, 0);
                    EXPECT_LT(f.logo.bottom(), splash->height() / 2) << "the logo starts above its place";
                } else if (ms == 1400) {
                    EXPECT_EQ(f.wordsOpacity, 1);
                    // The words are in place when the gap between them is 8 px scaled by pxf,
                    // within one pixel.
                    EXPECT_NEAR(f.firstWord.right() + splash->pxf(8), f.secondWord.left(), 1.0) << "words in place";
                }
                // Frames are saved only from the not-onboarded run at each size; the onboarded run
                // checks the routes.
                if (!onboarded)
                    h.save(QStringLiteral("splash"), QStringLiteral("%1ms").arg(ms));
            }
            // The last frame: reaching 2500 ms itself completes the animation and navigates at once.
            splash->animation()->setCurrentTime(2499);
            if (!onboarded)
                h.save(QStringLiteral("splash"), QStringLiteral("2500ms"));
            // Resumed so that reaching 2500 ms completes the animation and navigates.
            splash->animation()->resume();
            splash->animation()->setCurrentTime(2500);
            FakeTime::flush();
            const QString target = onboarded ? QStringLiteral("/login") : QStringLiteral("/onboard");
            EXPECT_EQ(h.router->currentLocation(), target);
            // mid(1) drops the leading slash, so "/login" is saved under "login".
            h.save(target.mid(1), QStringLiteral("after-splash"));
        }
    }
}

TEST(Screens, TheRootStackWrapsTheOverlayCloserInTheClassroomGuards)
{
    AppHarness h;
    // findChild searches the whole tree below the app, so this checks presence; the parent checks
    // below then fix the nesting.
    auto *closer = h.app->findChild<SessionOverlayCloser *>();
    auto *closeHost = h.app->findChild<LabCloseWarningHost *>();
    auto *idleHost = h.app->findChild<IdleWarningHost *>();
    auto *input = h.app->findChild<LabInputListener *>();
    auto *upgrade = h.app->findChild<MyUpgradeAlert *>();
    ASSERT_TRUE(closer && closeHost && idleHost && input && upgrade);
    // Outermost first: upgrade alert, input listener, idle warning, close warning, overlay closer.
    EXPECT_EQ(closer->parentWidget(), closeHost);
    EXPECT_EQ(closeHost->parentWidget(), idleHost);
    EXPECT_EQ(idleHost->parentWidget(), input);
    EXPECT_EQ(input->parentWidget(), upgrade);
}

// At both sizes, an unknown path pushed over the home route shows the not-found screen, and its
// button goes home by keyboard.
TEST(Screens, NotFoundAndItsGoHomeByKeyboard)
{
    for (QSize size : {QSize(1280, 720), QSize(1024, 680)}) {
        AppHarness h(size, [](ShellContext &ctx) { ctx.setSession(SessionStatus::ready); });
        // Marks the splash as finished before navigating directly.
        h.context.container->read(splashAnimationCompleteProvider)->set(true);
        h.router->go(QStringLiteral("/"));
        // Pushed over "/", so the unknown path ends up as the top screen.
        h.router->push(QStringLiteral("/no-such-page"));
        auto *notFound = qobject_cast<NotFoundScreen *>(h.topScreen());
        ASSERT_TRUE(notFound);
        h.save(QStringLiteral("not-found"), QStringLiteral("shown"));
        notFound->goHomeButton()->setFocus();
        // Return on the focused button activates it the way a learner using only the keyboard
        // would.
        QTest::keyClick(notFound->goHomeButton(), Qt::Key_Return);
        EXPECT_EQ(h.router->currentLocation(), QStringLiteral("/"));
    }
}

TEST(Screens, UpdateRequiredFromA426OfTheFakeBackend)
{
    // The 426 replies as the backend sends them; the gate gets what the version interceptor read.
    const QList<std::tuple<const char *, std::optional<QString>, QString>> cases{
        {"with-version", QStringLiteral("2.1.0"),
         QStringLiteral("This version of Vantrel Zuzu is no longer supported. Install version 2.1.0 or later to keep playing.")},
        {"without-version", std::nullopt,
         QStringLiteral("This version of Vantrel Zuzu is no longer supported. Install the latest version to keep playing.")},
    };
    for (QSize size : {QSize(1280, 720), QSize(1024, 680)}) {
        for (const auto &[state, version, text] : cases) {
            AppHarness h(size);
            h.context.container->read(splashAnimationCompleteProvider)->set(true);
            // The gate is given the version as the interceptor would read it, or nullopt when the
            // reply carried none.
            h.context.container->read(appUpdateGateProvider)->require(version);
            auto *screen = qobject_cast<UpdateRequiredScreen *>(h.topScreen());
            ASSERT_TRUE(screen);
            // The message names the version when there is one and otherwise asks for the latest
            // version.
            EXPECT_EQ(screen->message(), text);
            h.save(QStringLiteral("update-required"), QString::fromLatin1(state));
            // "Try again" by keyboard: the gate drops and the learner goes on through the splash.
            screen->tryAgainButton()->setFocus();
            QTest::keyClick(screen->tryAgainButton(), Qt::Key_Space);
            // After "Try again" the gate state is empty again.
            EXPECT_FALSE(h.context.container->read(appUpdateGateProvider)->state());
            // No session is set, so the learner ends on /login.
            EXPECT_EQ(h.router->currentLocation(), QStringLiteral("/login"));
        }
    }
}

// Startup whose initialisation throws must show the startup gate's error screen at both sizes.
TEST(Screens, StartupErrorScreen)
{
    for (QSize size : {QSize(1280, 720), QSize(1024, 680)}) {
        AppHarness h(size, [](ShellContext &ctx) {
            // A copy of the clock pointer is kept because the lambda below outlives this callback.
            auto time = ctx.time;
            // The same fake clock fills both clock roles of the startup service. The init step
            // always throws "init broke".
            AppStartupService::Dependencies deps{ctx.lifecycle, time, time,
                                                 []() -> QCoro::Task<void> { throw std::runtime_error("init broke"); co_return; }};
            // The whole container is replaced before the root view opens. The old container is
            // still readable while this argument list is evaluated, so its settings carry over.
            ctx.container = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
                overrideWithValue(timerFactoryProvider, std::shared_ptr<TimerFactory>(time, time.get())),
                overrideWithValue(wallClockProvider, std::shared_ptr<WallClock>(time, time.get())),
                overrideWithValue(appClockProvider, std::shared_ptr<AppClock>(time, time.get())),
                overrideWithValue(sharedPreferencesProvider, ctx.preferences),
                overrideWithValue(appSettingsProvider, ctx.container->read(appSettingsProvider)),
                overrideWithValue(isClassroomWorkstationProvider, AsyncValue<bool>::data(true)),
                overrideWithValue(appStartupServiceProvider, std::make_shared<AppStartupService>(std::move(deps))),
            });
        });
        // The startup gate shows its error screen rather than the app's routes.
        ASSERT_TRUE(h.app->startupGate()->errorScreen());
        h.save(QStringLiteral("startup"), QStringLiteral("error"));
    }
}

// The store checker the upgrade alert asks; the desktop has none, a fake has one.
struct FakeStore final : StoreVersionChecker {
    std::optional<QString> version;
    std::optional<QString> storeVersion() override { return version; }
};

// Installed version is 1.2.0. No store version or an equal one shows nothing; only 1.3.0 brings up
// the dialog.
TEST(MyUpgradeAlert, OffersAStoreUpdateOnlyWhenTheStoreHasANewerVersion)
{
    for (const auto &[store, shown] : QList<std::pair<std::optional<QString>, bool>>{
             {std::nullopt, false}, {QStringLiteral("1.2.0"), false}, {QStringLiteral("1.3.0"), true}}) {
        // Cleared so the log check below sees only this iteration's lines.
        LogCapture::clear();
        auto fake = std::make_shared<FakeStore>();
        fake->version = store;
        MyApp::setStoreVersionCheckerForTests(fake);
        AppHarness h;
        // Cleared once the harness has read it, so later harnesses fall back to the default
        // checker.
        MyApp::setStoreVersionCheckerForTests(nullptr);
        // The upgrader logs "null" when the store gives no version.
        EXPECT_TRUE(LogCapture::contains(QStringLiteral("[MyUpgrader] Store: ") + store.value_or(QStringLiteral("null"))
                                         + QStringLiteral(", Installed: 1.2.0")))
            << LogCapture::dump().toStdString();
        auto *alert = h.app->findChild<MyUpgradeAlert *>();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->dialogRoute() != nullptr, shown);
        if (shown) {
            // Not barrier-dismissible: a click outside the dialog does not close it.
            EXPECT_FALSE(alert->dialogRoute()->isBarrierDismissible());
            auto buttons = h.window.findChildren<AppButton *>();
            AppButton *later = nullptr;
            // Found by label; if several buttons match, the last one wins.
            for (AppButton *b : buttons)
                if (b->label() == QStringLiteral("Maybe Later"))
                    later = b;
            ASSERT_TRUE(later);
            // A real click at the button's centre, mapped into window coordinates.
            clickInWindow(&h.window, later->mapTo(&h.window, later->rect().center()));
            // One route left means the dialog was popped and only the root route remains.
            EXPECT_EQ(h.router->navigator()->routeCount(), 1);
        }
    }
}

} // namespace
