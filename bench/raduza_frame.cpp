// Time of one Raduza Dired frame at the 1366 × 768 desktop size: one game update plus one paint of the
// playfield into an offscreen image, with 30 blocks falling across the whole play area and a few stars
// flying. The playfield is painted as the program paints it: by the game view's own paint event (its render
// hints and scale, the world painted as one job of Qt's pool), with the shipped fonts. The view clears
// nothing itself: what lies under it is the page's backdrop, a widget of its own, repainted under every frame;
// the image is filled black before each frame as the least that backdrop costs. Goal: update + paint under
// 1 ms for the whole process (measure a Release build). The calling thread's CPU and the whole process's
// ("process_ms").
#include "app/core/services/app_clock.h"
#include "app/core/utils/wall_clock.h"
#include "app/features/games/raduza_dired/presentation/game/ninja_world_painter.h"
#include "app/features/games/raduza_dired/presentation/game/number_ninja_game.h"
#include "app/platform/audio/audio_service.h"
#include "app/platform/timer_factory.h"
#include "app/shared/widgets/game/game_view.h"
#include "bench/support/process_cpu.h"
#include "bench/support/widget_bench_main.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

const QSize desktop(1366, 768);
constexpr int kBlocks = 30;
constexpr int kStars = 3;
constexpr double kFallSeconds = 4.0;
constexpr double kFrameSeconds = 1.0 / 60;

void BM_FrameWithThirtyBlocks(benchmark::State &state)
{
    NumberNinjaGame::Dependencies deps;
    deps.timers = std::make_shared<QtTimerFactory>();
    deps.clock = std::make_shared<SystemClock>();
    deps.wallClock = std::make_shared<SystemWallClock>();
    deps.audio = std::make_shared<SilentAudioService>();
    NumberNinjaGame game(GameDifficulty::hard, 42, deps);
    game.setViewSize(QSizeF(desktop));
    // A block every fall time / 30: once the first has fallen all the way, 30 are spread from the top of the
    // play area to its bottom, and each one landing is replaced by a new one at the top.
    NinjaGameConfig crowded;
    crowded.fallTimeHard = crowded.minFallTime = kFallSeconds;
    crowded.spawnRateHard = crowded.minSpawnRate = kFallSeconds / kBlocks;
    game.setConfig(crowded);
    game.onLoad();
    game.setSession(game.session().copyWith({.status = GameStatus::playing}));
    const auto frame = [&game]() {
        // Landed blocks cost lives; the run must go on for the whole measurement.
        game.setSession(game.session().copyWith({.lives = 3}));
        game.update(kFrameSeconds);
    };
    for (int i = 0; i < qRound(kFallSeconds / kFrameSeconds) + 2; ++i)
        frame();

    GameView view;
    view.resize(desktop);
    view.setWorldPainter([&game](QPainter &p, QSizeF) { paintNinjaWorld(p, game); });
    QImage target(desktop, QImage::Format_ARGB32_Premultiplied);
    const ProcessCpuPerIteration process(state);
    for (auto _ : state) {
        // A wrong answer throws a star that misses: a few are always in flight.
        if (game.stars().size() < kStars)
            game.handleAnswer(-1e9);
        frame();
        target.fill(Qt::black);
        view.render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    state.counters["blocks"] = static_cast<double>(game.fallingBlocks().size());
    state.counters["stars"] = static_cast<double>(game.stars().size());
}

} // namespace

BENCHMARK(BM_FrameWithThirtyBlocks)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) { return runWidgetBenchmarks(argc, argv); }
