#pragma once

#include "bench/support/process_cpu.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

// The yardsticks of the painting benches, measured in the same run as the figures divided by them, so that their
// ratios compare across machines: one 1366 × 768 picture drawn over another, both ARGB32_Premultiplied, as
// QPainter::drawImage draws it. In BM_OpaqueImageOverImage the picture on top is opaque, so it is copied: the
// goals are set against it. In BM_ImageOverImage it is translucent, so every pixel is blended (the dearer one,
// kept beside it). Each gives its wall time, the calling thread's CPU and the whole process's ("process_ms"),
// like the figures.
inline void drawImageOverImage(benchmark::State &state, QColor top)
{
    const QSize desktop(1366, 768);
    QImage below(desktop, QImage::Format_ARGB32_Premultiplied);
    below.fill(QColor(40, 90, 160));
    QImage above(desktop, QImage::Format_ARGB32_Premultiplied);
    above.fill(top);
    const ProcessCpuPerIteration process(state);
    for (auto _ : state) {
        QPainter p(&below);
        p.drawImage(0, 0, above);
    }
}

inline void BM_OpaqueImageOverImage(benchmark::State &state) { drawImageOverImage(state, QColor(250, 200, 60)); }
inline void BM_ImageOverImage(benchmark::State &state) { drawImageOverImage(state, QColor(250, 200, 60, 128)); }

inline void registerImageYardstick()
{
    benchmark::RegisterBenchmark("BM_OpaqueImageOverImage", BM_OpaqueImageOverImage)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ImageOverImage", BM_ImageOverImage)->Unit(benchmark::kMillisecond);
}
