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
#include "bench/support/widget_bench_main.h"

#include <QCoreApplication>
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

    UnrollWindow()
    {
        m_window.resize(desktop);
        m_window.setAutoFillBackground(true);
        m_scroll = new MathsRulesScroll(&m_window);
        m_scroll->setGeometry(m_window.rect());
        m_scroll->installEventFilter(&m_paints);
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

// Times what runs between resume() and pause() with the benchmark's timing (wall time and the calling thread's
// CPU) and the process's CPU, as "process_ms" per iteration.
class TimedFrames {
public:
    explicit TimedFrames(benchmark::State &state) : m_state(state) {}
    ~TimedFrames()
    {
        if (m_state.iterations() > 0)
            m_state.counters["process_ms"] = m_processSeconds * 1000 / double(m_state.iterations());
    }
    TimedFrames(const TimedFrames &) = delete;
    TimedFrames &operator=(const TimedFrames &) = delete;

    void resume()
    {
        m_state.ResumeTiming();
        m_processStart = processCpuSeconds();
    }
    void pause()
    {
        m_processSeconds += processCpuSeconds() - m_processStart;
        m_state.PauseTiming();
    }

private:
    benchmark::State &m_state;
    double m_processSeconds = 0, m_processStart = 0;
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
} // namespace

BENCHMARK(BM_SunburstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollUnrollFirstFrame)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollUnrollLastFrame)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollUnrollFrameWithContent)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) { return runWidgetBenchmarks(argc, argv); }
