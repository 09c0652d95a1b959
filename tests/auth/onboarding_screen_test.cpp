/*
 * Drives the real root view over the shell's test container to the onboarding route. It checks the
 * landscape and portrait layouts, frames of the entrance animation, and that Get Started saves the
 * onboarding flag and goes to /login. It also checks that the system back on onboarding opens an
 * exit question instead of leaving.
 */
#include "app/shell/startup/my_app.h"
#include "app/shared/routing/router_provider.h"
#include "app/features/auth/presentation/screens/onboarding_screen.h"
#include "app/shell/screens/splash_animation_complete_provider.h"
#include "app/shared/widgets/buttons/app_button.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "tests/auth/accounts_fixture.h"
#include "tests/shell/shell_fixture.h"

namespace {

// The real root view over the shell's test container, opened on the welcome route.
struct OnboardingHarness : ScreenRoot {
    ShellContext context;

    explicit OnboardingHarness(QSize size)
    {
        // Marks the splash animation as complete before the root view opens.
        context.container->read(splashAnimationCompleteProvider)->set(true);
        openRootView(context.container, size);
        router->go(QStringLiteral("/onboard"));
        // Runs the pending fake-time work so the navigation to /onboard takes effect.
        FakeTime::flush();
    }
    ~OnboardingHarness() { closeRoot(); }
    OnboardingScreen *screen() const { return topScreenAs<OnboardingScreen>(); }
    void save(const QString &state)
    {
        QCoreApplication::processEvents();
        // For example, the 0 ms frame at 1366 wide goes to onboard-0ms-1366.png.
        saveScreen(window, QStringLiteral("%1/onboard-%2-%3.png").arg(screensDir(), state).arg(window.width()));
    }
};

TEST(OnboardingScreen, EntranceLayoutsAndGetStarted)
{
    for (QSize size : {QSize(1366, 768), QSize(700, 1000)}) {
        OnboardingHarness h(size);
        OnboardingScreen *screen = h.screen();
        ASSERT_TRUE(screen) << h.app->router()->currentLocation().toStdString();
        // 700×1000 is portrait, where the picture takes 3/5 of the height. 1366×768 is landscape,
        // where it takes half the width.
        const bool portrait = size.height() > size.width();
        EXPECT_EQ(screen->isPortrait(), portrait);
        if (portrait)
            EXPECT_EQ(screen->pictureRect().height(), screen->height() * 3 / 5);
        else
            EXPECT_EQ(screen->pictureRect().width(), screen->width() / 2);
        // Paused so each setCurrentTime frame stays still for its screenshot.
        screen->animation()->pause();
        for (int ms : {0, 700, OnboardingScreen::entranceMs}) {
            screen->animation()->setCurrentTime(ms);
            h.save(QStringLiteral("%1ms").arg(ms));
        }
        EXPECT_TRUE(screen->contentRect().contains(screen->startButton()->geometry().center()));
        QTest::keyClick(screen->startButton(), Qt::Key_Tab); // keyboard focus shows the ring
        screen->startButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(screen->startButton(), Qt::Key_Return);
        FakeTime::flush();
        EXPECT_EQ(h.context.preferences->getBool(QStringLiteral("has_completed_onboarding")), true);
        EXPECT_EQ(h.app->router()->currentLocation(), QStringLiteral("/login"));
    }
    // The values fit a start of 400 and a length of 600: (700 − 400) / 600 = 0.5. Before the start
    // the result is 0, and past the end it is held at 1.
    EXPECT_EQ(OnboardingScreen::progressAt(400, 400, 600), 0.0);
    EXPECT_EQ(OnboardingScreen::progressAt(700, 400, 600), 0.5);
    EXPECT_EQ(OnboardingScreen::progressAt(5000, 400, 600), 1.0);
}

TEST(OnboardingScreen, TheSystemBackAsksToExitInsteadOfLeaving)
{
    OnboardingHarness h(QSize(1366, 768));
    // /login is put under /onboard so there is a page back can return to.
    h.app->router()->go(QStringLiteral("/login"));
    h.app->router()->push(QStringLiteral("/onboard"));
    FakeTime::flush();
    ASSERT_TRUE(h.screen());
    h.screen()->animation()->setCurrentTime(OnboardingScreen::entranceMs);
    // back() returns false and the route stays /onboard.
    EXPECT_FALSE(h.app->router()->back());
    EXPECT_EQ(h.app->router()->currentLocation(), QStringLiteral("/onboard"));
    EXPECT_NE(ContextExtensions::currentModal(), nullptr) << "the exit question";
    // Plays the exit question's entrance to its end before the screenshot.
    ContextExtensions::currentModal()->animation()->setCurrentTime(ContextExtensions::currentModal()->animation()->duration());
    h.save(QStringLiteral("exit-dialog"));
}

} // namespace
