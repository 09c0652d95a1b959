// CPU of pages at rest: the whole process's CPU (user + system, every thread) over 5 s of real time while a page is
// shown and nobody touches it, at the window sizes of classroom laptops and desktops (1093 × 680 is the default
// window on a 1366 × 768 screen, 1366 × 749 the same screen's maximised window). The Ranking tab, where only the
// sunburst's rays turn, and a pupil's home tab at each size, beside a personal account's home tab at 1093 × 680
// as their yardstick. The real home screen and its tabs in a window like the root view, over the fake back end on
// 127.0.0.1 (real sockets) serving a board of five; the application's clocks are fake and stand still, Qt's
// animations run.
// Goal: the Ranking tab under 10 % of a core at every size.
//
//   bench_pages_at_rest [--benchmark_filter=Ranking|Home]
#include "app/core/api/api_client.h"
#include "app/core/managers/token_manager.h"
#include "app/core/network/web_socket_client_impl.h"
#include "app/core/providers/ws_service_providers.h"
#include "app/core/services/vantrel_ws_service.h"
#include "app/core/db/app_database.h"
#include "app/core/providers/api_client_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/is_desktop_provider.h"
#include "app/core/providers/progress_providers.h"
#include "app/core/providers/signed_in_user_providers.h"
#include "app/core/theme/app_fonts.h"
#include "app/features/home/presentation/screens/home_screen.h"
#include "app/features/ranking/presentation/screens/ranking_view.h"
#include "app/core/providers/classroom_workstation_provider.h"
#include "app/shared/widgets/navigation/app_floating_navbar.h"
#include "app/shared/widgets/navigation/app_side_navbar.h"
#include "app/shared/widgets/navigation/navbar_tab.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/fake_identity_auth.h"
#include "tests/support/fake_network_info.h"
#include "tests/support/memory_key_store.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_harness.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTimer>

#include "bench/support/widget_bench_main.h"
#include "bench/support/process_cpu.h"
#include "bench/support/run_benchmarks.h"

#include <benchmark/benchmark.h>

using namespace std::chrono_literals;

namespace {

constexpr int kRestMs = 5000;
// The sizes every page is measured at.
const QList<QSize> kRestSizes{QSize(1093, 680), QSize(1200, 749), QSize(1280, 720), QSize(1300, 749),
                              QSize(1366, 700), QSize(1366, 749), QSize(1366, 768), QSize(1920, 1040)};
// The fake back end of the run.
FakeHttpServer *g_http = nullptr;

QJsonObject boardPlayer(int rank, const char *name, int score)
{
    return QJsonObject{{"id", QStringLiteral("p%1").arg(rank)}, {"rank", rank}, {"name", name}, {"score", score},
                       {"avatarKey", QStringLiteral("avatar_%1").arg(rank + 1)}};
}

// A signed-in learner's home at `size` over the fake back end: a pupil's at a classroom workstation, or a personal
// account's.
class HomeStage : public ScreenRoot {
public:
    HomeStage(bool pupil, QSize size)
    {
        FakeHttpServer &http = *g_http;
        http.on("GET", QStringLiteral("/leaderboard/global"),
                FakeReply::json(200, QJsonObject{{"topPlayers", QJsonArray{boardPlayer(1, "Ana", 980), boardPlayer(2, "Ben", 870),
                                                                           boardPlayer(3, "Cleo", 760), boardPlayer(4, "Dev", 650),
                                                                           boardPlayer(5, "Eli", 540)}},
                                                 {"currentUser", boardPlayer(4, "Dev", 650)}}));
        db = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("db.sqlite")));
        AuthUser learner;
        learner.uid = QStringLiteral("u1");
        learner.displayName = QStringLiteral("Ada Lovelace");
        learner.photoUrl = QStringLiteral("avatar_4");
        if (pupil) {
            learner.displayName = QStringLiteral("Ada");
            learner.institutionName = QStringLiteral("Hill School");
            learner.institutionRole = QStringLiteral("student");
        }
        // The home's container as the home screen's tests make it: the application's own overrides over the
        // context's clock, the back end's client, the store, a desktop, the signed-in learner.
        context = std::make_unique<ShellContext>();
        context->container.reset();
        AppSettings settings;
        settings.downloadsBaseUrl = QStringLiteral("http://127.0.0.1:1");
        std::vector<ProviderOverride> overrides = context->appOverrides(settings);
        // A live service that is never asked to connect: the board waits for no connection.
        auto tokens = std::make_shared<TokenManager>(std::make_shared<MemoryKeyStore>(), std::make_shared<FakeIdentityAuth>(),
                                                     std::shared_ptr<WallClock>(fakeTime, fakeTime.get()),
                                                     TokenManager::PreferencesAccessor());
        VantrelWsService::Dependencies live;
        live.url = QStringLiteral("ws://127.0.0.1:1/ws");
        live.client = std::make_shared<WebSocketClientImpl>();
        live.networkInfo = std::make_shared<FakeNetworkInfo>();
        live.tokenManager = tokens;
        live.lifecycle = context->lifecycle;
        live.timers = std::shared_ptr<TimerFactory>(fakeTime, fakeTime.get());
        live.wallClock = std::shared_ptr<WallClock>(fakeTime, fakeTime.get());
        live.jitter = [] { return 250; };
        appendOverrides(overrides, {
            overrideWithValue(vantrelWsServiceProvider, std::make_shared<VantrelWsService>(std::move(live))),
            overrideWithValue(apiClientProvider, std::make_shared<APIClient>(APIClient::Options{
                                                     http.baseUrl(), std::nullopt, {}, nullptr, fakeTime, fakeTime})),
            overrideWithValue(databaseProvider, db),
            overrideWithValue(isDesktopProvider, true),
            overrideWithValue(classroomWorkstationProvider, ClassroomWorkstationSetting{pupil, std::nullopt, false}),
            overrideWithValue(labStudentNameProvider, pupil ? std::optional<QString>(learner.displayName) : std::nullopt),
        });
        appendOverrides(overrides, ShellContext::signInScreenOverrides());
        overrides.push_back(overrideWithValue(currentUserProvider, std::optional<AuthUser>(learner)));
        if (pupil)
            overrides.push_back(overrideWithValue(localUserProvider, AsyncValue<std::optional<AuthUser>>::data(learner)));
        context->container = std::make_unique<ProviderContainer>(std::move(overrides));
        openRoot(context->container, {.size = size, .pupil = pupil});
        settle();
    }
    ~HomeStage()
    {
        closeRoot();
        runTask(db->close());
    }

    HomeScreen *home() const { return topScreenAs<HomeScreen>(); }
    // Opens tab `index` and lets it come to rest; what went wrong when it did not show.
    QString openTab(int index)
    {
        if (!waitFor([&] { return home() != nullptr; }))
            return QStringLiteral("no home screen: %1 on top")
                .arg(topScreen() ? QString::fromLatin1(topScreen()->metaObject()->className()) : QStringLiteral("nothing"));
        const QList<NavbarTab *> tabs = home()->sideNavbar() ? home()->sideNavbar()->tabs()
                                        : home()->floatingNavbar() ? home()->floatingNavbar()->tabs()
                                                                   : QList<NavbarTab *>();
        if (tabs.size() <= index)
            return QStringLiteral("no tab %1").arg(index);
        tabs[index]->activate();
        settle();
        if (index == 1 && !waitUntil([&] {
                settle();
                auto *ranking = qobject_cast<RankingView *>(home()->tabView());
                return ranking && ranking->shown() == RankingView::Shown::board;
            }))
            return QStringLiteral("the board did not show");
        // The tab's entrance and the first loads end before the page counts as at rest.
        runFor(2000);
        return home()->selectedIndex() == index ? QString() : QStringLiteral("another tab is selected");
    }
    // The process's CPU over `ms` of real time, in percent of a core.
    double cpuPercentOver(int ms)
    {
        const double before = processCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        runFor(ms);
        return (processCpuSeconds() - before) * 100 / (wall.nsecsElapsed() / 1e9);
    }

private:
    static void runFor(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // The back end's client's clock (the context keeps its own for the application).
    std::shared_ptr<FakeTime> fakeTime = std::make_shared<FakeTime>();
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> db;
    std::unique_ptr<ShellContext> context;
};

void atRest(benchmark::State &state, bool pupil, QSize size, int tab)
{
    HomeStage stage(pupil, size);
    if (const QString error = stage.openTab(tab); !error.isEmpty()) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    double percent = 0;
    for (auto _ : state) {
        percent = stage.cpuPercentOver(kRestMs);
        state.SetIterationTime(kRestMs / 1000.0);
    }
    state.counters["cpu_percent"] = percent;
}

// One benchmark per page and size, named "BM_<page>AtRest_<width>x<height>" (the table reads the plain name).
void registerPagesAtRest()
{
    const auto add = [](const QString &name, bool pupil, QSize size, int tab) {
        benchmark::RegisterBenchmark(name.toStdString().c_str(), [=](benchmark::State &state) { atRest(state, pupil, size, tab); })
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    };
    add(QStringLiteral("BM_HomeAtRest"), false, QSize(1093, 680), 0);
    for (const QSize size : kRestSizes) {
        const QString at = QStringLiteral("_%1x%2").arg(size.width()).arg(size.height());
        add(QStringLiteral("BM_RankingAtRest") + at, false, size, 1);
        add(QStringLiteral("BM_PupilHomeAtRest") + at, true, size, 0);
    }
}

} // namespace

int main(int argc, char **argv)
{
    return runScreenBenchmarks(argc, argv, [] {
        auto http = std::make_shared<FakeHttpServer>();
        g_http = http.get();
        registerPagesAtRest();
        return std::shared_ptr<void>(http);
    });
}
