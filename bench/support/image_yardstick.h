#pragma once

#include "bench/support/process_cpu.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

// The yardstick of the painting benches, measured in the same run as the figures divided by it, so that their
// ratios compare across machines: one 1366 × 768 picture drawn over another, both ARGB32_Premultiplied, as
// QPainter::drawImage draws it. The picture on top is translucent, so every pixel is blended. Its wall time,
// the calling thread's CPU and the whole process's ("process_ms"), like the figures.
inline void BM_ImageOverImage(benchmark::State &state)
{
    const QSize desktop(1366, 768);
    QImage below(desktop, QImage::Format_ARGB32_Premultiplied);
    below.fill(QColor(40, 90, 160));
    QImage above(desktop, QImage::Format_ARGB32_Premultiplied);
    above.fill(QColor(250, 200, 60, 128));
    const ProcessCpuPerIteration process(state);
    for (auto _ : state) {
        QPainter p(&below);
        p.drawImage(0, 0, above);
    }
}

inline void registerImageYardstick()
{
    benchmark::RegisterBenchmark("BM_ImageOverImage", BM_ImageOverImage)->Unit(benchmark::kMillisecond);
}
