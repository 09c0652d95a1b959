// Time of one sunburst frame (cache built, only the rays turn), of one full scroll paint (a frame of its unroll)
// and of the unrolled scroll painted again, all at the 1366 × 768 desktop size, into an offscreen image. Each
// gives its wall time, the calling thread's CPU (the benchmark's own figure) and the whole process's
// ("process_ms"), which counts the threads that Qt, or the scroll, hands work to.
#include "app/shared/widgets/painting/animated_sunburst.h"
#include "app/shared/widgets/painting/decorative_scroll.h"
#include "app/shared/widgets/painting/scroll_painter.h"
#include "app/shared/widgets/painting/scroll_pictures.h"
#include "bench/support/process_cpu.h"
#include "bench/support/widget_bench_main.h"

#include <QImage>
#include <QPainter>
#include <QVariantAnimation>

#include <benchmark/benchmark.h>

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
} // namespace

BENCHMARK(BM_SunburstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollRepaint)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) { return runWidgetBenchmarks(argc, argv); }
