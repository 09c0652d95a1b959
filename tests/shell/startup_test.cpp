/*
 * Tests the start-up service's phases and timing, the start-up gate that covers the pages with an
 * error screen until a retry succeeds, and the overlay closer that clears dialogs and the modal
 * when a session ends. StartupHarness builds a service over a shell context's lifecycle and fake
 * time, so each test moves the phases by setting the lifecycle and by advancing or flushing time.
 * GateHarness puts that service into a provider container and wraps one page in the gate widget.
 */
#include "app/shell/startup/app_startup_provider.h"
#include "app/shell/startup/app_startup_widget.h"
#include "app/shell/startup/startup_error_screen.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/shell/routing/session_overlay_closer.h"
#include "app/shared/widgets/style/app_style.h"
#include "app/shared/widgets/buttons/app_button.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/widgets/root_fixture.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// One fake time object serves as both timers and clock, so advancing it fires sleeps and also sets
// the measured durations. That is why a start with no advance logs "took 0ms".
struct StartupHarness {
    ShellContext context;
    std::shared_ptr<AppStartupService> service;
    std::function<QCoro::Task<void>()> work;

    explicit StartupHarness(std::function<QCoro::Task<void>()> globalWork = {})
    {
        AppStartupService::Dependencies deps;
        deps.lifecycle = context.lifecycle;
        deps.timers = context.time;
        deps.clock = context.time;
        // An empty work function is the default; every test here passes one.
        deps.globalWork = std::move(globalWork);
        service = std::make_shared<AppStartupService>(std::move(deps));
    }
};

TEST(AppStartupService, ResumedStartGoesReady)
{
    StartupHarness h([]() -> QCoro::Task<void> { co_return; });
    QList<StartupPhase> phases;
    // Only changes are recorded, so the list holds the phases the service moves through after
    // start().
    QObject::connect(h.service.get(), &AppStartupService::stateChanged, [&] { phases << h.service->state().phase; });
    spawnGuarded(h.service->start());
    FakeTime::flush();
    EXPECT_EQ(phases, (QList<StartupPhase>{StartupPhase::initializingGlobal, StartupPhase::ready}));
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("AppStartupService: Global initialization complete")));
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("AppStartupService: Total startup took 0ms")));
    EXPECT_EQ(LogCapture::entries(LogLevel::warning).size(), 0);
    EXPECT_EQ(startupPhaseText(StartupPhase::initializingGlobal), QStringLiteral("StartupPhase.initializingGlobal"));
}

TEST(AppStartupService, APausedStartWaitsAtMostThreeSeconds)
{
    // Runs the paused case twice: once resumed after one second, once left paused to hit the wait
    // limit.
    for (bool resumes : {true, false}) {
        LogCapture::clear();
        StartupHarness h([]() -> QCoro::Task<void> { co_return; });
        h.context.lifecycle->set(AppLifecycleState::paused);
        spawnGuarded(h.service->start());
        h.context.time->advance(1000ms);
        EXPECT_EQ(h.service->state().phase, StartupPhase::idle);
        if (resumes)
            h.context.lifecycle->set(AppLifecycleState::resumed);
        FakeTime::flush();
        // Unresumed, the total wait is 1000 + 2000 = 3000ms, the limit the test name gives, after
        // which the service logs the foreground timeout and goes ready.
        h.context.time->advance(resumes ? 0ms : 2000ms);
        EXPECT_EQ(h.service->state().phase, StartupPhase::ready) << resumes;
        EXPECT_EQ(LogCapture::contains(QStringLiteral("AppStartupService: Foreground timeout, proceeding in background")), !resumes);
        EXPECT_FALSE(h.context.lifecycle->hasObserver(nullptr));
        // Whichever way the wait ends, no timer may be left pending.
        EXPECT_EQ(h.context.time->activeTimers(), 0) << resumes;
    }
}

TEST(AppStartupService, ASlowInitGoesReadyAfterFiveSecondsAndKeepsRunning)
{
    // A shared flag captured by value, so the work can record that it finished.
    auto time = std::make_shared<bool>(false);
    // The work needs the harness's own time, which exists only once h is built. The work first
    // runs at start(), after self is set.
    StartupHarness *self = nullptr;
    StartupHarness h([&self, time]() -> QCoro::Task<void> {
        co_await self->context.time->sleep(8000ms);
        *time = true;
    });
    self = &h;
    spawnGuarded(h.service->start());
    // The work sleeps 8000ms, but the service goes ready at the 5000ms mark: still initializing at
    // 4999ms, ready at exactly 5000ms.
    h.context.time->advance(4999ms);
    EXPECT_EQ(h.service->state().phase, StartupPhase::initializingGlobal);
    h.context.time->advance(1ms);
    EXPECT_EQ(h.service->state().phase, StartupPhase::ready);
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("AppStartupService: Global init exceeded snappy window")));
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("Total startup took 5000ms")));
    EXPECT_FALSE(*time) << "the initialisation still runs";
    // 5000 + 3000 reaches the work's 8000ms sleep, so the work finishes while the phase stays
    // ready.
    h.context.time->advance(3000ms);
    EXPECT_TRUE(*time);
    EXPECT_EQ(h.service->state().phase, StartupPhase::ready);
}

// The start-up gate over a page; the global initialisation fails while `failing` is set.
struct GateHarness {
    StartupHarness startup;
    bool failing = true;
    int runs = 0;
    QWidget window;
    AppStartupWidget *gate;
    QLabel *page;

    // The work reads runs and failing through this. It runs only once the service starts, after
    // every member has been initialized.
    GateHarness()
        : startup([this]() -> QCoro::Task<void> {
              ++runs;
              if (failing)
                  throw std::runtime_error("init broke");
              co_return;
          })
    {
        AppStyle::install(&window, AppTheme::lightTheme());
        // The gate reads the service from this container, so the override makes it drive the
        // harness's service.
        startup.context.container = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
            overrideWithValue(appStartupServiceProvider, startup.service),
            overrideWithValue(updaterRegistryProvider, std::shared_ptr<UpdaterRegistry>(startup.context.registry)),
            overrideWithValue(isClassroomWorkstationProvider, AsyncValue<bool>::data(true)),
        });
        page = new QLabel(QStringLiteral("page"));
        // The gate is given a factory that returns the page it guards.
        gate = new AppStartupWidget(*startup.context.container, [this] { return page; }, &window);
        window.resize(1024, 680);
        gate->setGeometry(window.rect());
        activateForTest(&window);
    }
};

// The first flush runs the failing work once, leaving the error phase. Clearing failing and
// pressing Space on the retry button runs it a second time, which reaches ready and removes the
// error screen.
TEST(AppStartupWidget, AFailedStartShowsTheErrorScreenOverEveryPageUntilRetrySucceeds)
{
    GateHarness h;
    FakeTime::flush();
    EXPECT_EQ(h.runs, 1);
    EXPECT_EQ(h.startup.service->state().phase, StartupPhase::error);
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("AppStartupService: Startup failure")));
    ASSERT_TRUE(h.gate->errorScreen());
    EXPECT_TRUE(h.gate->errorScreen()->isVisible());
    EXPECT_FALSE(h.page->isVisible());

    h.failing = false;
    AppButton *retry = h.gate->errorScreen()->retryButton();
    retry->setFocus();
    QTest::keyClick(retry, Qt::Key_Space);
    FakeTime::flush();
    EXPECT_EQ(h.runs, 2);
    EXPECT_EQ(h.startup.service->state().phase, StartupPhase::ready);
    EXPECT_EQ(h.gate->errorScreen(), nullptr);
    EXPECT_TRUE(h.page->isVisible()) << "the pages come back as they were";
}

TEST(SessionOverlayCloser, ClosesDialogsAndTheModalWhenTheSessionEnds)
{
    RootFixture root;
    ShellContext context;
    context.setSession(SessionStatus::ready);
    SessionOverlayCloser closer(context.session(), root.navigator);
    auto openOverlays = [&] {
        root.navigator->pushDialog(new QLabel(QStringLiteral("confirm")), true);
        root.navigator->pushDialog(new QLabel(QStringLiteral("second")), false);
        ContextExtensions::showModal(root.page, new QLabel(QStringLiteral("modal")));
    };
    openOverlays();
    const QList<std::pair<SessionStatus, bool>> steps{
        {SessionStatus::authenticating, false}, {SessionStatus::ready, false}, {SessionStatus::unauthenticated, true}};
    for (const auto &[status, closes] : steps) {
        context.setSession(status);
        // Three routes are the base page plus the two pushed dialogs. Only unauthenticated brings
        // the count down to one and clears the modal.
        EXPECT_EQ(root.navigator->routeCount(), closes ? 1 : 3) << int(status);
        EXPECT_EQ(ContextExtensions::currentModal() == nullptr, closes) << int(status);
    }
    openOverlays();
    context.setSession(SessionStatus::unauthenticated); // a repeated end
    // A second unauthenticated state, with an end reason, after the session has already ended
    // leaves the three routes open.
    context.session()->setState(SessionState{SessionStatus::unauthenticated, std::nullopt, false, SessionEndReason::idle});
    EXPECT_EQ(root.navigator->routeCount(), 3) << "a repeated unauthenticated closes nothing";
}

} // namespace
