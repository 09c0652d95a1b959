// Start-up cost: the program's start to its first painted frame (offscreen), and the foundation's hot paths
// that every start runs (configuration parsing, provider reads).
//
//   bench_startup                      all benchmarks
//   bench_startup --benchmark_filter=FirstFrame
#include "app/core/config/app_config.h"
#include "app/core/config/env_file_reader.h"
#include "app/core/config/env_parser.h"
#include "app/core/providers/provider_container.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QString programPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vantrel_code"));
}

// One start of the program, which reports its own first frame and quits. Returns the wall time from
// starting the process to its exit in ms, and the program's own first-frame time through `firstFrameMs`.
double startOnce(double &firstFrameMs)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VANTREL_FIRST_FRAME_PROBE"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    process.start(programPath(), {});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return -1;
    const double wall = timer.nsecsElapsed() / 1e6;
    static const QRegularExpression line(QStringLiteral("first frame after ([0-9.]+) ms"));
    const auto match = line.match(QString::fromUtf8(process.readAllStandardOutput()));
    firstFrameMs = match.hasMatch() ? match.captured(1).toDouble() : -1;
    return wall;
}

void BM_FirstFrame(benchmark::State &state)
{
    double frameTotal = 0;
    for (auto _ : state) {
        double frame = 0;
        const double wall = startOnce(frame);
        if (wall < 0 || frame < 0) {
            state.SkipWithError("the program did not report its first frame");
            return;
        }
        frameTotal += frame;
        state.SetIterationTime(wall / 1000.0);
    }
    // In-process time from main() to the first painted frame, averaged over the runs.
    state.counters["first_frame_ms"] = frameTotal / static_cast<double>(state.iterations());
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
BENCHMARK(BM_ParseConfiguration);
BENCHMARK(BM_ProviderReadAndInvalidate);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
