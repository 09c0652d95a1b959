// Memory of live matches. A duel: a learner at the falling-sums game's menu takes a challenge (the
// match-found page), plays the duel through its countdown and its whole clock, answering blocks, sees the
// results and goes back to the menu. A race: from the maths menu, three rounds of answered problems, the
// results and back. The application's router, pages and games run in a window like the root view, over the
// real live service and the fake live server on 127.0.0.1 (real sockets), on fake time.
//
// Figures: resident memory at the menu before a match and after it (each after giving the allocator's free
// pages back, so what is left is what something holds), the peak during the match, and the bare window's peak
// (bench_bare_window, started beside it) as the yardstick. Goals: after within 10 % of before; the peak at
// most 2.5 × the bare window's.
//
//   bench_match_memory [--benchmark_filter=Duel|Race]
#include "app/core/db/app_database.h"
#include "app/core/managers/token_manager.h"
#include "app/core/network/web_socket_client_impl.h"
#include "app/core/providers/api_client_providers.h"
#include "app/core/providers/audio_service_provider.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/is_desktop_provider.h"
#include "app/core/providers/play_recorder_provider.h"
#include "app/core/providers/ws_service_providers.h"
#include "app/core/services/match_start_gate.h"
#include "app/core/services/vantrel_ws_service.h"
#include "app/core/theme/app_fonts.h"
#include "app/features/games/raduza_dired/presentation/controllers/ninja_multiplayer_controller.h"
#include "app/features/games/raduza_dired/presentation/game/number_ninja_game.h"
#include "app/features/games/raduza_dired/presentation/providers/ninja_multiplayer_providers.h"
#include "app/features/games/raduza_dired/presentation/screens/multiplayer_match_screen.h"
#include "app/features/games/raduza_dired/presentation/screens/number_ninja_home_screen.h"
#include "app/features/games/raduza_dired/presentation/widgets/answer_button.h"
#include "app/features/games/raduza_dired/presentation/widgets/answers_overlay.h"
#include "app/features/games/maths_challenge/presentation/providers/race_game_providers.h"
#include "app/features/games/maths_challenge/presentation/screens/maths_home_screen.h"
#include "app/features/games/maths_challenge/presentation/screens/speed_race_results_screen.h"
#include "app/features/games/maths_challenge/presentation/screens/speed_race_screen.h"
#include "app/features/games/maths_challenge/presentation/widgets/math_answer_button.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_answer_grid.h"
#include "app/features/global_players/domain/models/global_player.h"
#include "app/core/providers/classroom_workstation_provider.h"
#include "app/shared/widgets/game/game_view.h"
#include "host/peak_memory.h"
#include "tests/maths_challenge/maths_screen_harness.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/counting_play_recorder.h"
#include "tests/support/fake_app_lifecycle.h"
#include "tests/support/fake_identity_auth.h"
#include "tests/support/fake_network_info.h"
#include "tests/support/fake_time.h"
#include "tests/support/fake_ws_server.h"
#include "tests/support/memory_key_store.h"
#include "tests/support/recording_audio.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_harness.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "bench/support/private_home.h"
#include "bench/support/run_benchmarks.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

using namespace std::chrono_literals;

namespace {

const QString kHub = QStringLiteral("/game/raduza-dired");
const QString kLearner = QStringLiteral("pupil-1");
const QString kOpponent = QStringLiteral("p2");

long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Resident memory once the allocator gave its free pages back.
long heldKb()
{
    malloc_trim(0);
    return statusKb("VmRSS:");
}

// From here on the peak counts from the memory resident now (Linux: writing 5 to clear_refs).
void restartPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// The bare window's peak memory, from its own report; -1 when it did not report.
double bareWindowPeakKb()
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench_bare_window")), {});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return -1;
    static const QRegularExpression peakLine(QStringLiteral("peak memory ([0-9]+) kB"));
    const auto m = peakLine.match(QString::fromUtf8(process.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

// The live service signed in as the learner and connected to the fake server, on fake time.
struct LiveLearner {
    LiveLearner()
    {
        server.setAcceptedToken(QStringLiteral("pupil-token"));
        tokens = std::make_shared<TokenManager>(std::make_shared<MemoryKeyStore>(), identity,
                                                std::shared_ptr<WallClock>(time, time.get()), TokenManager::PreferencesAccessor());
        runTask(tokens->saveStudentSession(QStringLiteral("pupil-token"), false, kLearner));
        VantrelWsService::Dependencies deps;
        deps.url = server.url();
        deps.client = std::make_shared<WebSocketClientImpl>();
        deps.networkInfo = std::make_shared<FakeNetworkInfo>();
        deps.tokenManager = tokens;
        deps.lifecycle = lifecycle;
        deps.timers = std::shared_ptr<TimerFactory>(time, time.get());
        deps.wallClock = std::shared_ptr<WallClock>(time, time.get());
        deps.jitter = [] { return 250; };
        service = std::make_shared<VantrelWsService>(std::move(deps));
        runTask(service->connect());
        waitUntil([&] { return service->state() == WsConnectionState::connected; });
        FakeTime::flush();
    }
    bool connected() const { return service->state() == WsConnectionState::connected; }
    // Answers every match acknowledgement with `event` and `data` (the match id added).
    void answerAcknowledgements(QString event, QJsonObject data)
    {
        server.setOnEnvelope([this, event, data](const QJsonObject &envelope) {
            if (envelope.value("event").toString() != QLatin1String("match_ready_ack"))
                return;
            QJsonObject reply = data;
            reply.insert("matchId", envelope.value("data").toObject().value("matchId"));
            server.sendEvent(event, reply);
        });
    }

    FakeWsServer server;
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<FakeIdentityAuth> identity = std::make_shared<FakeIdentityAuth>();
    std::shared_ptr<FakeAppLifecycle> lifecycle = std::make_shared<FakeAppLifecycle>();
    std::shared_ptr<TokenManager> tokens;
    std::shared_ptr<VantrelWsService> service;
};

// The router and its pages in a root window over the live learner. The server answers a match's
// acknowledgement with the duel.
class DuelStage : public ScreenRoot {
public:
    DuelStage()
    {
        live.answerAcknowledgements("ninja:match_found",
                                    QJsonObject{{"opponentId", kOpponent}, {"opponentName", "Zed"}, {"seed", 7}});
        context = ShellContext::forLiveMatch(time, lifecycle, service, db, std::make_shared<RecordingAudio>(), std::make_shared<CountingPlayRecorder>());
        openRoot(context->container, {.size = QSize(1366, 768), .userId = kLearner, .location = {}});
    }
    ~DuelStage()
    {
        closeRoot();
        runTask(db->close());
    }

    bool connected() const { return live.connected(); }

    // Lets frames arrive, page fades end and deleted pages go; time does not move.
    void settle() override
    {
        for (int i = 0; i < 3; ++i) {
            time->advance(0ms);
            QCoreApplication::processEvents();
            endPageFade();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    MultiplayerMatchScreen *duel() const { return topScreenAs<MultiplayerMatchScreen>(); }
    const NinjaMultiplayerData &state() const { return context->container->read(ninjaMultiplayerControllerProvider)->state(); }

    bool openHub()
    {
        router->go(kHub);
        return waitFor([&] { return topScreenAs<NumberNinjaHomeScreen>() != nullptr; });
    }

    // From the match-found page through the whole duel to its results and back to the menu; false where it
    // stopped short.
    bool playDuel(int match)
    {
        const GlobalPlayer zed{kOpponent, QStringLiteral("Zed"), 1000, QStringLiteral("avatar_05"), true};
        router->push(QStringLiteral("/game/match-found"),
                     {{"opponent", QVariant::fromValue(zed)}, {"gameType", "raduza_dired"},
                      {"seed", QVariant::fromValue<qlonglong>(7)}, {"matchId", QStringLiteral("m%1").arg(match)}});
        if (!waitFor([&] { return duel() && state().status == NinjaMatchStatus::countdown; }))
            return false;
        time->advance(3s);
        settle();
        MultiplayerMatchScreen *screen = duel();
        // The learner answers the oldest block every second, the opponent scores now and then, until the clock ends.
        for (int step = 0; step < 3000 && state().matchTimer > 0; ++step) {
            time->advance(100ms);
            settle();
            if (step % 10 == 0)
                answerOldestBlock(screen);
            if (step % 40 == 0)
                server.sendEvent("ninja:opponent_event", QJsonObject{{"matchId", QStringLiteral("m%1").arg(match)},
                                                                     {"kind", "hit"}, {"playerId", kOpponent},
                                                                     {"currentScore", step / 4}, {"currentLives", 3}});
        }
        server.sendEvent("ninja:match_results",
                         QJsonObject{{"matchId", QStringLiteral("m%1").arg(match)}, {"winnerId", kLearner},
                                     {"p1", QJsonObject{{"userId", kLearner}, {"score", 300}, {"hits", 3}, {"misses", 1}}},
                                     {"p2", QJsonObject{{"userId", kOpponent}, {"score", 10}, {"hits", 1}, {"misses", 2}}}});
        if (!waitFor([&] { return state().matchWinnerId.has_value(); }))
            return false;
        time->advance(2s);
        settle();
        if (!duel() || duel()->view() != MultiplayerMatchScreen::View::results)
            return false;
        router->back();
        return waitFor([&] { return topScreenAs<NumberNinjaHomeScreen>() != nullptr; });
    }

private:
    void answerOldestBlock(MultiplayerMatchScreen *screen)
    {
        auto *answers = qobject_cast<AnswersOverlay *>(screen->gameView()->overlay(QStringLiteral("Answers")));
        if (!answers || screen->game()->fallingBlocks().empty())
            return;
        const double answer = screen->game()->fallingBlocks().front()->expression.answer;
        for (AnswerButton *b : answers->buttons()) {
            if (b->value() == answer) {
                clickInWindow(&window, centreIn(&window, b));
                return;
            }
        }
    }

    LiveLearner live;
    FakeWsServer &server = live.server;
    std::shared_ptr<FakeTime> time = live.time;
    std::shared_ptr<FakeAppLifecycle> lifecycle = live.lifecycle;
    std::shared_ptr<VantrelWsService> service = live.service;
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("db.sqlite")));
    std::unique_ptr<ShellContext> context;
};

QJsonObject raceProblem(int n)
{
    const QString answer = QString::number(10 + n);
    return QJsonObject{{"id", QStringLiteral("q%1").arg(n)},
                       {"text", QStringLiteral("%1 + 10 = ?").arg(n)},
                       {"options", QJsonArray{answer, QString::number(11 + n), QString::number(9 + n), QString::number(20 + n)}},
                       {"correctAnswer", answer},
                       {"hints", QJsonArray{"Add the tens first.", "Then the ones.", "Count on."}}};
}

// The maths pages over the live learner; the server answers a race's acknowledgement with its start.
class RaceStage {
public:
    RaceStage()
    {
        live.answerAcknowledgements("race:race_started",
                                    QJsonObject{{"myKey", "p1"}, {"opponentName", "Sam"}, {"initialProblem", raceProblem(0)}});
        harness = std::make_unique<MathsScreenHarness>(
            QSize(1366, 768), PlayerLevel::novice, std::nullopt,
            std::vector<ProviderOverride>{overrideWithValue(vantrelWsServiceProvider, live.service),
                                          overrideWithValue(matchStartGateProvider, gate),
                                          overrideWithValue(playRecorderProvider,
                                                            std::shared_ptr<PlayRecorder>(std::make_shared<CountingPlayRecorder>()))},
            live.time, kLearner);
    }
    ~RaceStage() { harness.reset(); }

    bool connected() const { return live.connected(); }
    bool openHub()
    {
        harness->router->push(QStringLiteral("/game/maths-challenge"));
        return atTheHub();
    }
    // Two won rounds of ten answered problems, the results, and back to the menu; false where it stopped short.
    bool playRace(int match)
    {
        const QString id = QStringLiteral("r%1").arg(match);
        harness->router->push(QStringLiteral("/game/maths-challenge/race"),
                              {{"matchId", id}, {"seed", qlonglong(42)}, {"opponentName", "Sam"}});
        harness->settle();
        if (!reach(RaceStatus::countdown))
            return false;
        live.time->advance(3s);
        int problem = 0;
        // Round wins end the race at two of three.
        for (int round = 1; round <= 2; ++round) {
            if (!reach(RaceStatus::playing))
                return false;
            for (int i = 0; i < 10; ++i) {
                if (MathAnswerButton *right = rightAnswer())
                    harness->click(right);
                send(id, "race:answer_result", {{"isCorrect", true}, {"nextProblem", raceProblem(++problem)}});
                if (!waitUntil([&] { return race() && race()->shownState().currentProblem
                                          && race()->shownState().currentProblem->id == QStringLiteral("q%1").arg(problem); }))
                    return false;
                live.time->advance(1s);
                FakeTime::flush();
            }
            send(id, "race:round_complete", {{"roundWinner", "p1"}});
            if (round < 2) {
                if (!reach(RaceStatus::breather))
                    return false;
                send(id, "race:start_next_round", {{"nextProblem", raceProblem(++problem)}});
            }
        }
        if (!reach(RaceStatus::results))
            return false;
        send(id, "race:match_results", {{"winnerId", kLearner}});
        if (!waitUntil([&] { return race() && race()->results(); }))
            return false;
        harness->click(race()->results()->backButton());
        return atTheHub();
    }

private:
    SpeedRaceScreen *race() const { return qobject_cast<SpeedRaceScreen *>(harness->topScreen()); }
    bool reach(RaceStatus status)
    {
        return waitUntil([&] { return race() && race()->shownState().status == status; });
    }
    bool atTheHub()
    {
        harness->settle();
        return waitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return qobject_cast<MathsHomeScreen *>(harness->topScreen()) != nullptr;
        });
    }
    MathAnswerButton *rightAnswer() const
    {
        if (!race() || !race()->shownState().currentProblem)
            return nullptr;
        const QString correct = race()->shownState().currentProblem->correctAnswer;
        for (MathAnswerButton *b : race()->answerGrid()->buttons())
            if (b->answer() == correct)
                return b;
        return nullptr;
    }
    void send(const QString &id, const QString &event, QJsonObject data)
    {
        data.insert("matchId", id);
        live.server.sendEvent(event, data);
    }

    LiveLearner live;
    std::shared_ptr<MatchStartGate> gate =
        std::make_shared<MatchStartGate>(live.service, std::shared_ptr<TimerFactory>(live.time, live.time.get()));
    std::unique_ptr<MathsScreenHarness> harness;
};

// Memory at the menu before a first match and after it and a second one, and the peak during the first.
template <typename Stage, bool (Stage::*play)(int)>
void measureMatches(benchmark::State &state, const char *what)
{
    const double barePeak = bareWindowPeakKb();
    for (auto _ : state) {
        Stage stage;
        if (!stage.connected() || !stage.openHub()) {
            state.SkipWithError("the menu did not open over the live service");
            return;
        }
        const long before = heldKb();
        restartPeak();
        if (!(stage.*play)(1)) {
            state.SkipWithError((std::string("the first ") + what + " did not reach its results and the menu").c_str());
            return;
        }
        const long peak = peakMemoryKb();
        const long afterOne = heldKb();
        if (!(stage.*play)(2)) {
            state.SkipWithError((std::string("the second ") + what + " did not reach its results and the menu").c_str());
            return;
        }
        const long afterTwo = heldKb();
        state.counters["menu_before_kB"] = static_cast<double>(before);
        state.counters["menu_after_one_kB"] = static_cast<double>(afterOne);
        state.counters["menu_after_two_kB"] = static_cast<double>(afterTwo);
        state.counters["after_ratio"] = static_cast<double>(afterOne) / static_cast<double>(before); // goal: at most 1.1
        state.counters["peak_kB"] = static_cast<double>(peak);
        state.counters["bare_peak_kB"] = barePeak;
        state.counters["peak_ratio"] = barePeak > 0 ? static_cast<double>(peak) / barePeak : 0; // goal: at most 2.5
    }
}

void BM_DuelMemory(benchmark::State &state) { measureMatches<DuelStage, &DuelStage::playDuel>(state, "duel"); }
void BM_RaceMemory(benchmark::State &state) { measureMatches<RaceStage, &RaceStage::playRace>(state, "race"); }

} // namespace

BENCHMARK(BM_DuelMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaceMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The preferences and the key store of this run stay in a folder of its own.
    QTemporaryDir home;
    usePrivateHome(home.path());
    QApplication application(argc, argv);
    AppFonts::registerAll();
    return runRegisteredBenchmarks(argc, argv);
}
