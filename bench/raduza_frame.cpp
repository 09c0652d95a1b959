// Time of one Raduza Dired frame at the 1366 × 768 desktop size, as the program makes it: one game update, the
// world painted into the game view's picture (one job of Qt's pool), then a repaint of what the view asks to
// repaint, into an offscreen image: the view lies on the page's backdrop as the game's screens lay it (its
// picture starts as the backdrop's look, so the backdrop under it is not repainted), with the HUD and the answer
// row over it. 30 blocks fall across the whole play area and a few stars fly. The view spans the whole page, as
// the duel lays it out (the solo page narrows it to 700 units), with the solo game's HUD and answer row; the
// shipped fonts. Goal: at most 4 yardsticks (one picture drawn over another, see image_yardstick.h), in wall time
// and in the whole process's CPU ("process_ms"); the calling thread's CPU as well.
#include "app/core/services/app_clock.h"
#include "app/core/utils/wall_clock.h"
#include "app/features/games/raduza_dired/presentation/game/ninja_world_painter.h"
#include "app/features/games/raduza_dired/presentation/game/number_ninja_game.h"
#include "app/features/games/raduza_dired/presentation/widgets/answers_overlay.h"
#include "app/features/games/raduza_dired/presentation/widgets/hud_overlay.h"
#include "app/features/games/raduza_dired/presentation/widgets/ninja_backdrop.h"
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

    // The page as the game's screens stack it: the backdrop, the view on it with its overlays.
    QWidget page;
    page.setAttribute(Qt::WA_OpaquePaintEvent);
    page.resize(desktop);
    auto *backdrop = new NinjaBackdrop(&page);
    backdrop->setGeometry(page.rect());
    auto *view = new GameView(&page);
    view->setGeometry(page.rect());
    view->setWorldPainter([&game](QPainter &p, QSizeF) { return paintNinjaWorld(p, game); });
    view->setGround(backdrop);
    view->addOverlay(QStringLiteral("HUD"), new HudOverlay(&game));
    view->addOverlay(QStringLiteral("Answers"), new AnswersOverlay(&game, deps.timers));
    QImage target(desktop, QImage::Format_ARGB32_Premultiplied);
    page.render(&target, QPoint(), QRegion(), QWidget::DrawChildren); // the whole page once, as when it opens

    double repaintedPixels = 0;
    const ProcessCpuPerIteration process(state);
    for (auto _ : state) {
        // A wrong answer throws a star that misses: a few are always in flight.
        if (game.stars().size() < kStars)
            game.handleAnswer(-1e9);
        frame();
        // As after every frame of the game's loop: the world's picture anew, then what the view asks to repaint.
        const QRect changed = view->refreshWorld().translated(view->pos());
        page.render(&target, changed.topLeft(), QRegion(changed), QWidget::DrawChildren);
        repaintedPixels += static_cast<double>(changed.width()) * changed.height();
    }
    state.counters["blocks"] = static_cast<double>(game.fallingBlocks().size());
    state.counters["stars"] = static_cast<double>(game.stars().size());
    state.counters["repainted_share"] =
        repaintedPixels / std::max<double>(1, static_cast<double>(state.iterations())) / (desktop.width() * desktop.height());
}

} // namespace

BENCHMARK(BM_FrameWithThirtyBlocks)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) { return runWidgetBenchmarks(argc, argv); }
