// Time of one Raduza Dired frame at the 1366 × 768 desktop size: one game update plus one paint of the
// playfield into an offscreen image, with 30 blocks falling and a few stars flying. Goal: well under 1 ms.
#include "app/core/services/app_clock.h"
#include "app/core/utils/wall_clock.h"
#include "app/features/games/raduza_dired/presentation/game/ninja_world_painter.h"
#include "app/features/games/raduza_dired/presentation/game/number_ninja_game.h"
#include "app/platform/audio/audio_service.h"
#include "app/platform/timer_factory.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

const QSize desktop(1366, 768);
constexpr int kBlocks = 30;
constexpr int kStars = 3;

void BM_FrameWithThirtyBlocks(benchmark::State &state)
{
    NumberNinjaGame::Dependencies deps;
    deps.timers = std::make_shared<QtTimerFactory>();
    deps.clock = std::make_shared<SystemClock>();
    deps.wallClock = std::make_shared<SystemWallClock>();
    deps.audio = std::make_shared<SilentAudioService>();
    NumberNinjaGame game(GameDifficulty::hard, 42, deps);
    game.setViewSize(QSizeF(desktop));
    // Blocks every frame until there are 30, falling for a long time, then no more.
    NinjaGameConfig crowded;
    crowded.spawnRateHard = crowded.minSpawnRate = 0.001;
    crowded.fallTimeHard = crowded.minFallTime = 10000;
    game.setConfig(crowded);
    game.onLoad();
    game.setSession(game.session().copyWith({.status = GameStatus::playing}));
    while (game.blocks().size() < kBlocks)
        game.update(1.0 / 60);
    NinjaGameConfig calm = crowded;
    calm.spawnRateHard = calm.minSpawnRate = 1e9;
    game.setConfig(calm);

    QImage target(desktop, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // A wrong answer throws a star that misses: a few are always in flight.
        if (game.stars().size() < kStars)
            game.handleAnswer(-1e9);
        game.update(1.0 / 60);
        target.fill(Qt::black);
        QPainter p(&target);
        p.setRenderHint(QPainter::Antialiasing);
        paintNinjaWorld(p, game);
    }
    state.counters["blocks"] = static_cast<double>(game.blocks().size());
    state.counters["stars"] = static_cast<double>(game.stars().size());
}

} // namespace

BENCHMARK(BM_FrameWithThirtyBlocks)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
