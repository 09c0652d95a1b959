// A page fading in as the program shows it: the maths hub pushed over the home through the application's router,
// in a window of 1366 × 768 over a temporary database, its rules scroll unrolling while the hub fades in. After the
// push the event loop turns through the scroll's start delay (what the scroll begins on show goes on beside it);
// then the fade's, the scroll's and the shared element's clocks are held and stepped together by hand, a 60th of
// a second a frame, and a frame is that step and the window's repaint, into its backing store, of what the step
// marked dirty (the update request the event loop delivers next), as in bench_kit_painters. Each frame gives its
// wall time, the calling thread's CPU and the process's ("process_ms"), beside the same yardsticks (a copy and a
// blend of a 1366 × 768 picture). Goal: ≤ 20 copies, as every frame of the unroll.
//
//   bench_page_fade
#include "app/core/theme/app_fonts.h"
#include "app/core/theme/app_motion.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/page_transition.h"
#include "app/shared/widgets/animations/shared_element_flight.h"
#include "app/shared/widgets/painting/decorative_scroll.h"
#include "bench/support/image_yardstick.h"
#include "bench/support/widget_bench_main.h"
#include "bench/support/run_benchmarks.h"
#include "bench/support/timed_frames.h"
#include "tests/maths_challenge/maths_screen_harness.h"

#include <QApplication>
#include <QEventLoop>
#include <QSequentialAnimationGroup>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

const QSize desktop(1366, 768);
constexpr double kFrameMs = 1000.0 / 60;

// The home in a window, from which the maths hub is pushed again for each entrance.
class HubEntrance {
public:
    HubEntrance() : m_stage(desktop)
    {
        // The harness makes the kit's animations instant for its tests; here they run as in the program.
        AppMotion::setAnimationsInstant(false);
    }

    // Pushes the hub and runs the scroll's start delay with the clocks held; false when the hub has no fade or scroll.
    bool enter()
    {
        m_stage.router->go(QStringLiteral("/"));
        m_stage.settle();
        m_stage.router->push(QStringLiteral("/game/maths-challenge"));
        m_fade = m_stage.router->currentTransition();
        // The scroll of the hub coming in (a hub left behind may not be deleted yet).
        m_scroll = m_fade && m_fade->incomingPage() ? m_fade->incomingPage()->findChild<DecorativeScroll *>() : nullptr;
        if (!m_fade || !m_scroll)
            return false;
        m_fade->animation()->pause();
        m_scroll->animation()->pause();
        for (SharedElementFlight *flight : m_stage.window.findChildren<SharedElementFlight *>())
            flight->animation()->pause();
        QEventLoop loop;
        QTimer::singleShot(DecorativeScroll::startDelayMs, &loop, &QEventLoop::quit);
        loop.exec();
        return true;
    }
    // The frames of the fade with the scroll unrolling: after its start delay, until the fade ends.
    int frames() const
    {
        return m_fade ? int((m_fade->animation()->duration() - DecorativeScroll::startDelayMs) / kFrameMs) : 0;
    }
    // Frame n of those (1: the scroll's first moving one).
    void paintFrame(int n)
    {
        const int at = DecorativeScroll::startDelayMs + int(n * kFrameMs);
        for (SharedElementFlight *flight : m_stage.window.findChildren<SharedElementFlight *>())
            if (flight->animation()->state() != QAbstractAnimation::Stopped)
                flight->animation()->setCurrentTime(std::min(at, flight->animation()->totalDuration()));
        if (!live())
            return; // gone as a flight landed
        m_scroll->animation()->setCurrentTime(at);
        m_fade->animation()->setCurrentTime(at);
        QCoreApplication::sendPostedEvents(&m_stage.window, QEvent::UpdateRequest);
    }
    // The fade and the scroll still there (a fade may end, and go, before its clock's last frame).
    bool live() const { return m_fade && m_scroll; }
    double scrollProgress() const { return m_scroll ? m_scroll->progress() : 0; }
    double fadeOpacity() const { return m_fade ? m_fade->fadingOpacity() : 0; }

private:
    MathsScreenHarness m_stage;
    QPointer<PageTransition> m_fade;
    QPointer<DecorativeScroll> m_scroll;
};

// A frame of the hub fading in with its scroll unrolling, frame after frame across the fade, the hub entered anew
// (untimed) once its frames are used.
void BM_FadeIntoHubFrame(benchmark::State &state)
{
    HubEntrance entrance;
    if (!entrance.enter()) {
        state.SkipWithError("the hub came without a fade or a scroll");
        return;
    }
    TimedFrames timed(state);
    int n = 1, entrances = 1;
    double progress = 0, opacity = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (n > entrance.frames() || !entrance.live()) {
            if (!entrance.enter()) {
                state.SkipWithError("the hub came again without a fade or a scroll");
                break;
            }
            ++entrances;
            n = 1;
        }
        timed.resume();
        entrance.paintFrame(n++);
        timed.pause();
        progress += entrance.scrollProgress();
        opacity += entrance.fadeOpacity();
        state.ResumeTiming();
    }
    const double frames = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    // What the frames showed, on average: the scroll part open, the hub part faded in.
    state.counters["scroll_progress"] = progress / frames;
    state.counters["fade_opacity"] = opacity / frames;
    state.counters["entrances"] = entrances;
}

} // namespace

BENCHMARK(BM_FadeIntoHubFrame)->Iterations(120)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runScreenBenchmarks(argc, argv, [] {
        registerImageYardstick();
        return std::shared_ptr<void>();
    });
}
