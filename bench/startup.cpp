// Start-up cost: the program's start to its first painted frame (offscreen); a signed-in learner's start to
// the home screen's first frame from the local cache with the backend stopped, and the peak memory there,
// each beside a bare Qt window that paints once; and the foundation's hot paths that every start runs
// (configuration parsing, provider reads).
//
//   bench_startup                      all benchmarks
//   bench_startup --benchmark_filter=FirstFrame
//   bench_startup --benchmark_filter=HomeFromCache
//
// Each time is a process's start to its report of the frame (its exit not counted), beside the bare window's
// start to its frame. Goals: the first frame at most 2 × the bare window's; the start to home at most 3 ×,
// peak memory at most 2.5 × its peak.
// The splash holds every start for a fixed 2.8 s (a 300 ms pause after its first frame, then its 2.5 s
// animation, which always runs to its end), so the wall ratio cannot come near 3; `work_ms` and
// `work_ratio` are the same start without that fixed wait: the program's own work to the home screen.
// The signed-in profile is made once per run: the development backend started on free ports of 127.0.0.1,
// the demo learner signed in through the identity client, one online start to home that fills the local
// cache, then the backend stopped.
#include "app/core/config/app_config.h"
#include "app/core/config/env_file_reader.h"
#include "app/core/config/env_parser.h"
#include "app/core/config/app_settings.h"
#include "app/core/providers/identity_client_provider.h"
#include "app/core/providers/provider_container.h"
#include "app/shell/screens/splash_screen.h"
#include "app/platform/identity/identity_client.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include "bench/support/private_home.h"
#include "bench/support/run_benchmarks.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QString programPath(const QString &name = QStringLiteral("vantrel_code"))
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

struct StartFigures {
    double wallMs = -1; // process start to exit
    double toFrameMs = -1; // process start to its report of the frame it waited for (its exit not counted)
    double frameMs = -1; // the program's own time to the frame it waited for (from its main())
    double peakKb = -1;
};

// One start of `program` with `env`, which reports its own first frame (and peak memory) and quits.
StartFigures startOnce(const QString &program, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    StartFigures figures;
    QByteArray out;
    // The report is printed (and flushed) right after the frame: the time it arrives is the start's time to
    // its frame, loading of the libraries included, the exit not.
    while (figures.toFrameMs < 0 && process.waitForReadyRead(60000)) {
        out += process.readAllStandardOutput();
        if (out.contains("first frame after"))
            figures.toFrameMs = timer.nsecsElapsed() / 1e6;
    }
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    figures.wallMs = timer.nsecsElapsed() / 1e6;
    out += process.readAllStandardOutput();
    static const QRegularExpression frameLine(QStringLiteral("first frame after ([0-9.]+) ms"));
    static const QRegularExpression peakLine(QStringLiteral("peak memory ([0-9]+) kB"));
    const QString text = QString::fromUtf8(out);
    if (const auto m = frameLine.match(text); m.hasMatch())
        figures.frameMs = m.captured(1).toDouble();
    if (const auto m = peakLine.match(text); m.hasMatch())
        figures.peakKb = m.captured(1).toDouble();
    return figures;
}

QProcessEnvironment offscreenEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// `env` with its own home folder: the program's preferences, key store and database live there.
void useProfile(QProcessEnvironment &env, const QString &home)
{
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
}

// A signed-out start to its first frame, each run beside a start of the bare window to its frame. The time
// of a run is the process's start to its report of the frame (the libraries' loading counted, the exit not).
void BM_FirstFrame(benchmark::State &state)
{
    QTemporaryDir home;
    QProcessEnvironment env = offscreenEnvironment();
    useProfile(env, home.path());
    env.insert(QStringLiteral("VANTREL_FIRST_FRAME_PROBE"), QStringLiteral("1"));
    const QProcessEnvironment bareEnv = offscreenEnvironment();
    double frameTotal = 0, toFrame = 0, bareToFrame = 0, wall = 0, bareWall = 0;
    for (auto _ : state) {
        const StartFigures figures = startOnce(programPath(), env);
        const StartFigures bare = startOnce(programPath(QStringLiteral("bench_bare_window")), bareEnv);
        if (figures.toFrameMs < 0 || figures.frameMs < 0) {
            state.SkipWithError("the program did not report its first frame");
            return;
        }
        if (bare.toFrameMs < 0) {
            state.SkipWithError("the bare window did not report its frame");
            return;
        }
        frameTotal += figures.frameMs;
        toFrame += figures.toFrameMs;
        bareToFrame += bare.toFrameMs;
        wall += figures.wallMs;
        bareWall += bare.wallMs;
        state.SetIterationTime(figures.toFrameMs / 1000.0);
    }
    const double runs = static_cast<double>(state.iterations());
    // In-process time from main() to the first painted frame.
    state.counters["first_frame_ms"] = frameTotal / runs;
    state.counters["bare_to_frame_ms"] = bareToFrame / runs;
    state.counters["frame_ratio"] = bareToFrame > 0 ? toFrame / bareToFrame : 0; // goal: at most 2
    // Start to exit, for comparison with figures taken that way.
    state.counters["wall_ms"] = wall / runs;
    state.counters["bare_wall_ms"] = bareWall / runs;
}

// A port of 127.0.0.1 that nothing listens on right now.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The port after the last ':' of an address ("ws://127.0.0.1:8788/ws", "127.0.0.1:12123"); 0 when none.
int startupBenchPortOf(const QString &address)
{
    const QUrl url(address);
    if (url.isValid() && url.port() > 0)
        return url.port();
    return address.section(QLatin1Char(':'), -1).toInt();
}

// The development settings (scripts/dev.env, copied beside the bench by the build) with their addresses moved
// to the given ports of this machine. Throws ConfigException when the file cannot be read.
QString developmentEnv(quint16 http, quint16 ws, quint16 ntp, quint16 loopback)
{
    const EnvMap settings = EnvFileReader::read(programPath(QStringLiteral("dev.env")));
    const QList<std::pair<QString, quint16>> moves{
        {QStringLiteral("127.0.0.1:%1").arg(startupBenchPortOf(settings.value(QStringLiteral("API_BASE_URL")))), http},
        {QStringLiteral("127.0.0.1:%1").arg(startupBenchPortOf(settings.value(QStringLiteral("WS_BASE_URL")))), ws},
        {QStringLiteral("127.0.0.1:%1").arg(startupBenchPortOf(settings.value(QStringLiteral("NTP_SERVER")))), ntp}};
    QString text;
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        QString value = it.value();
        for (const auto &[from, to] : moves)
            value.replace(from, QStringLiteral("127.0.0.1:%1").arg(to));
        if (it.key() == QLatin1String("GOOGLE_LOOPBACK_PORT"))
            value = QString::number(loopback);
        // Single quotes keep the value as it is (spaces, no references).
        text += it.key() + QStringLiteral("='") + value + QStringLiteral("'\n");
    }
    return text;
}

bool answers(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(200);
}

// The demo learner signed in, in the profile under `home`, with its local cache filled by one online start
// to home; the backend is stopped again before this returns. Made once: the key store folder follows this
// process's own home, which must be the profile's before the application object exists.
class SignedInProfile {
public:
    static SignedInProfile &instance()
    {
        static SignedInProfile profile;
        return profile;
    }
    static void prepareProcess(const QString &home)
    {
        usePrivateHome(home);
    }

    QString error;
    QProcessEnvironment env;

private:
    SignedInProfile()
    {
        const QString home = qEnvironmentVariable("HOME");
        const quint16 http = freePort();
        quint16 ws = freePort();
        while (ws == http)
            ws = freePort();
        const QString envFile = home + QStringLiteral("/development.env");
        QString settings;
        try {
            settings = developmentEnv(http, ws, freePort(), freePort());
        } catch (const std::exception &e) {
            error = QStringLiteral("could not read the development settings: ") + QString::fromUtf8(e.what());
            return;
        }
        QFile file(envFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(settings.toUtf8()) < 0) {
            error = QStringLiteral("could not write the settings file");
            return;
        }
        file.close();
        env = offscreenEnvironment();
        useProfile(env, home);
        env.insert(QStringLiteral("VANTREL_ENV_FILE"), envFile);
        env.insert(QStringLiteral("VANTREL_LOG_LEVEL"), QStringLiteral("error"));
        env.insert(QStringLiteral("VANTREL_FIRST_FRAME_PROBE"), QStringLiteral("homeScreen"));

        QProcess backend;
        backend.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        backend.start(programPath(QStringLiteral("vantrel_dev_backend")),
                      {QStringLiteral("--env"), envFile, QStringLiteral("--data"), home + QStringLiteral("/backend")});
        for (int i = 0; i < 100 && !answers(http); ++i)
            QThread::msleep(100);
        if (!answers(http)) {
            error = QStringLiteral("the development backend did not start");
            return;
        }
        qputenv("VANTREL_ENV_FILE", envFile.toUtf8());
        if (!signIn()) {
            error = QStringLiteral("the demo learner could not sign in");
        } else if (startOnce(programPath(), env).frameMs < 0) {
            error = QStringLiteral("the signed-in start did not reach home");
        }
        backend.terminate();
        backend.waitForFinished();
    }

    static bool signIn()
    {
        try {
            const std::shared_ptr<IdentityClient> identity = makeIdentityClient(AppSettings::load());
            QCoro::waitFor(identity->signInWithPassword(QStringLiteral("sam.demo@vantrel.test"), QStringLiteral("demo-pass-1")));
            return true;
        } catch (const std::exception &) {
            return false;
        }
    }
};

// The splash's fixed hold of every start: its pause after the first frame, then its whole animation.
constexpr double kSplashFixedWaitMs =
    std::chrono::duration<double, std::milli>(SplashScreen::startDelay + SplashScreen::animationLength).count();

// The signed-in learner's start to the home screen from the cache, the backend stopped, each run beside a
// start of the bare window; wall time and peak memory of both, and their ratios.
void BM_HomeFromCache(benchmark::State &state)
{
    const SignedInProfile &profile = SignedInProfile::instance();
    if (!profile.error.isEmpty()) {
        state.SkipWithError(qPrintable(profile.error));
        return;
    }
    const QProcessEnvironment bareEnv = offscreenEnvironment();
    double homeWall = 0, bareWall = 0, homePeak = 0, barePeak = 0;
    for (auto _ : state) {
        const StartFigures home = startOnce(programPath(), profile.env);
        const StartFigures bare = startOnce(programPath(QStringLiteral("bench_bare_window")), bareEnv);
        if (home.frameMs < 0) {
            state.SkipWithError("the start from the cache did not reach home");
            return;
        }
        if (bare.frameMs < 0) {
            state.SkipWithError("the bare window did not report its frame");
            return;
        }
        homeWall += home.toFrameMs;
        bareWall += bare.toFrameMs;
        homePeak = std::max(homePeak, home.peakKb);
        barePeak = std::max(barePeak, bare.peakKb);
        state.SetIterationTime(home.toFrameMs / 1000.0);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["home_ms"] = homeWall / runs;
    state.counters["bare_ms"] = bareWall / runs;
    state.counters["wall_ratio"] = bareWall > 0 ? homeWall / bareWall : 0; // goal: at most 3
    const double workMs = homeWall / runs - kSplashFixedWaitMs;
    state.counters["work_ms"] = workMs;
    state.counters["work_ratio"] = bareWall > 0 ? workMs / (bareWall / runs) : 0;
    state.counters["home_peak_kB"] = homePeak;
    state.counters["bare_peak_kB"] = barePeak;
    state.counters["memory_ratio"] = barePeak > 0 ? homePeak / barePeak : 0; // goal: at most 2.5
}

const QString kEnvText = QStringLiteral(
    "# settings\nexport APP_NAME=vantrel_code\nAPI_BASE_URL=\"https://api.vantrel.invalid\" # main\n"
    "WS_BASE_URL=${API_BASE_URL}/ws\nGOOGLE_DESKTOP_CLIENT_ID=\nGOOGLE_DESKTOP_CLIENT_SECRET=''\nCONNECT_TIMEOUT=60\n");

void BM_ParseConfiguration(benchmark::State &state)
{
    for (auto _ : state) {
        AppConfig config = AppConfig::fromEnv(EnvParser::parse(kEnvText));
        benchmark::DoNotOptimize(config);
    }
}

const Provider<int> leafProvider("leafProvider", [](Ref &) { return 1; });
const Provider<int> rootProvider("rootProvider", [](Ref &ref) { return ref.watch(leafProvider) + 1; });

void BM_ProviderReadAndInvalidate(benchmark::State &state)
{
    ProviderContainer container;
    for (auto _ : state) {
        benchmark::DoNotOptimize(container.read(rootProvider));
        container.invalidate(leafProvider);
    }
}

} // namespace

BENCHMARK(BM_FirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeFromCache)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseConfiguration);
BENCHMARK(BM_ProviderReadAndInvalidate);

int main(int argc, char **argv)
{
    // The signed-in profile's folder is this process's home from the start (see SignedInProfile).
    QTemporaryDir profileHome;
    SignedInProfile::prepareProcess(profileHome.path());
    QCoreApplication application(argc, argv);
    // The program's names, so the key store folder is the one it reads.
    QCoreApplication::setOrganizationName(QStringLiteral("Vantrel Zuzu"));
    QCoreApplication::setApplicationName(QStringLiteral("Vantrel Zuzu"));
    return runRegisteredBenchmarks(argc, argv);
}
