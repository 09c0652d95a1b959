// Time of one sunburst frame (cache built, only the rays turn), of one full scroll paint (a frame of its unroll)
// and of the unrolled scroll painted again, all at the 1366 × 768 desktop size, into an offscreen image; and the
// unroll's frames as the program paints them: the rules scroll with its content in a window, shown, its start
// delay run, then its first moving frame, a frame between, and the frame where it comes to rest. Each gives its
// wall time, the calling thread's CPU (the benchmark's own figure) and the whole process's ("process_ms"), which
// counts the threads that Qt, or the scroll, hands work to.
#include "app/features/games/maths_challenge/presentation/widgets/maths_rules_scroll.h"
#include "app/shared/widgets/painting/animated_sunburst.h"
#include "app/shared/widgets/painting/decorative_scroll.h"
#include "app/shared/widgets/painting/scroll_painter.h"
#include "app/shared/widgets/painting/scroll_pictures.h"
#include "bench/support/process_cpu.h"
#include "bench/support/timed_frames.h"
#include "bench/support/widget_bench_main.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QSequentialAnimationGroup>
#include <QTimer>
#include <QVariantAnimation>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
const QSize desktop(1366, 768);

void BM_SunburstFrame(benchmark::State &state)
{
    AnimatedSunburst sun;
    sun.resize(desktop);
    QImage target(desktop, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter warm(&target);
        sun.paintFrame(warm); // builds the cache once
    }
    int t = 0;
    const ProcessCpuPerIteration process(state);
    for (auto _ : state) {
        sun.animation()->setCurrentTime(t);
        t = (t + 16) % 40000;
        QPainter p(&target);
        sun.paintFrame(p);
    }
    state.counters["cache_builds"] = sun.cacheBuilds();
}

// A paint of the scroll at a new progress, as every frame of its unroll is: laid down from the pictures the
// scroll keeps while it unrolls (built once, before the timing), at progress values across the unroll.
void BM_ScrollPaint(benchmark::State &state)
{
    const ScrollPainter painter{QColor::fromRgba(0xFFFDFBF7), QColor::fromRgba(0xFF8B5A2B), QColor::fromRgba(0xFF4A2F13),
                                0.5};
    const ScrollPictures pictures(painter, desktop, 1);
    int frame = 0;
    const ProcessCpuPerIteration process(state);
    for (auto _ : state) {
        const double progress = 0.05 + 0.9 * (frame++ % 37) / 36.0;
        const QImage picture = pictures.frame(progress); // as the scroll widget paints it
        benchmark::DoNotOptimize(picture.constBits());
    }
}
// The unrolled scroll painted again, as it is whenever anything drawn over it changes.
void BM_ScrollRepaint(benchmark::State &state)
{
    DecorativeScroll scroll(new QWidget, DecorativeScroll::Colors(), QMarginsF(20, 20, 20, 20));
    scroll.resize(desktop);
    scroll.controller()->setCurrentTime(scroll.controller()->duration());
    QImage target(desktop, QImage::Format_ARGB32_Premultiplied);
    scroll.render(&target); // the first paint builds the picture
    const ProcessCpuPerIteration process(state);
    for (auto _ : state)
        scroll.render(&target);
}

// Counts the paints of the widget it watches, so that a frame is known to have painted the scroll.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// The maths rules scroll filling a window of the desktop size on a page's ground, shown as the program shows it.
// The unroll's clock is held and stepped by hand, a 60th of a second a frame, and each frame is painted into the
// window's backing store as the program paints it: the unroll's step, then the window's repaint.
class UnrollWindow {
public:
    static constexpr double frameMs = 1000.0 / 60;

    // Shown at once, unless `shown` is false (see show()).
    explicit UnrollWindow(bool shown = true)
    {
        m_window.resize(desktop);
        m_window.setAutoFillBackground(true);
        m_scroll = new MathsRulesScroll(&m_window);
        m_scroll->setGeometry(m_window.rect());
        m_scroll->installEventFilter(&m_paints);
        if (shown)
            show();
    }
    // The window shown, the unroll's clock held from then on.
    void show()
    {
        m_window.show();
        m_scroll->animation()->pause();
    }
    // The start delay in real time, the event loop turning: the window's first paint, and whatever the scroll
    // began on show goes on beside it.
    void runStartDelay()
    {
        QEventLoop loop;
        QTimer::singleShot(DecorativeScroll::startDelayMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Frame n of the unroll (1: the first moving one).
    void paintFrame(int n)
    {
        m_scroll->animation()->setCurrentTime(DecorativeScroll::startDelayMs + int(n * frameMs));
        // What the event loop does next: the window repaints what the step marked dirty.
        QCoreApplication::sendPostedEvents(&m_window, QEvent::UpdateRequest);
    }
    double progress() const { return m_scroll->progress(); }
    int scrollPaints() const { return m_paints.paints; }
    bool picturesReady() const { return m_scroll->unrollPictures() && m_scroll->unrollPictures()->isReady(); }
    // The first frame whose progress reaches 1: where the unroll comes to rest.
    int restingFrame()
    {
        int n = 1;
        while (progressAt(n) < 1)
            ++n;
        return n;
    }

private:
    PaintCounter m_paints;
    QWidget m_window;
    MathsRulesScroll *m_scroll;

    double progressAt(int n)
    {
        m_scroll->controller()->setCurrentTime(int(n * frameMs));
        return m_scroll->progress();
    }
};

// The first moving frame of an unroll: a new window each time, shown, its start delay run, then that frame.
void BM_ScrollUnrollFirstFrame(benchmark::State &state)
{
    TimedFrames timed(state);
    double ready = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<UnrollWindow>();
        window->runStartDelay();
        ready += window->picturesReady();
        timed.resume();
        window->paintFrame(1);
        timed.pause();
        window.reset();
        state.ResumeTiming();
    }
    // The share of first frames that found the pictures painted (the others waited for what was left).
    state.counters["pictures_ready"] = ready / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}

// The frame where the unroll comes to rest, after the frame before it.
void BM_ScrollUnrollLastFrame(benchmark::State &state)
{
    UnrollWindow window;
    window.runStartDelay();
    const int last = window.restingFrame();
    TimedFrames timed(state);
    for (auto _ : state) {
        state.PauseTiming();
        window.paintFrame(last - 1);
        timed.resume();
        window.paintFrame(last);
        timed.pause();
        // The event loop turns after the frame is shown: what the scroll lets go of then is not the frame's.
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// The frames between, with the content fading in and its window widening: frame after frame across the unroll.
void BM_ScrollUnrollFrameWithContent(benchmark::State &state)
{
    UnrollWindow window;
    window.runStartDelay();
    const int last = window.restingFrame();
    window.paintFrame(1);
    int n = 2;
    const ProcessCpuPerIteration process(state);
    const int paintsBefore = window.scrollPaints();
    for (auto _ : state) {
        window.paintFrame(n);
        n = n + 1 < last ? n + 1 : 2;
    }
    state.counters["frames"] = last;
    // 1 when every frame painted the scroll (a frame that painted nothing would read cheap).
    state.counters["scroll_painted"] =
        (window.scrollPaints() - paintsBefore) / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}

// The process's CPU of one copy of the yardstick (a 1366 × 768 opaque picture drawn over another), the median of
// a few, taken where a bench needs to count its frames against it.
double copyProcessMs()
{
    QImage below(desktop, QImage::Format_ARGB32_Premultiplied), above(desktop, QImage::Format_ARGB32_Premultiplied);
    below.fill(QColor(40, 90, 160));
    above.fill(QColor(250, 200, 60));
    std::vector<double> copies;
    for (int i = 0; i < 31; ++i) {
        const double start = processCpuSeconds();
        QPainter(&below).drawImage(0, 0, above);
        copies.push_back((processCpuSeconds() - start) * 1000);
    }
    std::nth_element(copies.begin(), copies.begin() + 15, copies.end());
    return copies[15];
}

// Every frame of the unroll, from its first moving one to where it comes to rest, each timed alone: a new window
// for each unroll, its start delay run first. Reported per unroll (the mean over the unrolls): the worst frame's
// wall time (the benchmark's time) and process CPU ("process_ms"), the progress it showed, the median frame's
// process CPU, and how many frames passed 20 copies (the copy measured here, beside the run's own yardstick).
void BM_ScrollUnrollWorstFrame(benchmark::State &state)
{
    const double copyMs = copyProcessMs();
    // Counted on a scroll of its own: stepping the measured one there and back would leave it in another state.
    const int last = UnrollWindow(false).restingFrame();
    double worstProcess = 0, worstAt = 0, median = 0, over = 0, frames = 0;
    for (auto _ : state) {
        auto window = std::make_unique<UnrollWindow>();
        window->runStartDelay();
        std::vector<double> process;
        double worstWall = 0, worstProgress = 0;
        for (int n = 1; n <= last; ++n) {
            QElapsedTimer wall;
            wall.start();
            const double start = processCpuSeconds();
            window->paintFrame(n);
            const double ms = (processCpuSeconds() - start) * 1000;
            worstWall = std::max(worstWall, wall.nsecsElapsed() / 1e6);
            if (process.empty() || ms > *std::max_element(process.begin(), process.end()))
                worstProgress = window->progress();
            process.push_back(ms);
        }
        worstProcess += *std::max_element(process.begin(), process.end());
        worstAt += worstProgress;
        over += double(std::count_if(process.begin(), process.end(), [&](double ms) { return ms > 20 * copyMs; }));
        frames += double(process.size());
        std::vector<double> sorted = process;
        std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
        median += sorted[sorted.size() / 2];
        state.SetIterationTime(worstWall / 1000);
        window.reset();
        QCoreApplication::processEvents();
    }
    const double unrolls = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["process_ms"] = worstProcess / unrolls;
    state.counters["worst_progress"] = worstAt / unrolls;
    state.counters["median_process_ms"] = median / unrolls;
    state.counters["frames_over_20_copies"] = over / unrolls;
    state.counters["frames"] = frames / unrolls;
    state.counters["copy_process_ms"] = copyMs;
}

// The longest the window's thread is held in one go as the scroll is shown, before its first moving frame: the
// show itself (show events, layout and whatever the scroll begins there), then every turn of the event loop over
// the start delay (the window's first paint among them), timed by a timer that fires on each turn. A new window
// each time. The benchmark's time is that hold in wall time; "show_ms" the show call alone.
void BM_ScrollShowHold(benchmark::State &state)
{
    double showMs = 0;
    for (auto _ : state) {
        auto window = std::make_unique<UnrollWindow>(false);
        QElapsedTimer clock;
        clock.start();
        window->show();
        const double shown = clock.nsecsElapsed() / 1e6;
        double longest = shown;
        qint64 last = clock.nsecsElapsed();
        QTimer beat;
        beat.setInterval(0);
        QObject::connect(&beat, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, (now - last) / 1e6);
            last = now;
        });
        beat.start();
        window->runStartDelay();
        longest = std::max(longest, (clock.nsecsElapsed() - last) / 1e6);
        beat.stop();
        showMs += shown;
        state.SetIterationTime(longest / 1000);
        window.reset();
        QCoreApplication::processEvents();
    }
    state.counters["show_ms"] = showMs / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}
} // namespace

BENCHMARK(BM_SunburstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollUnrollFirstFrame)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollUnrollLastFrame)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollUnrollFrameWithContent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollUnrollWorstFrame)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollShowHold)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) { return runWidgetBenchmarks(argc, argv); }
