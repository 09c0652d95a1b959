#pragma once

#include "bench/support/run_benchmarks.h"

#include <QApplication>

// The main of a bench that paints widgets: off screen unless a platform is chosen, then every benchmark
// registered.
inline int runWidgetBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runRegisteredBenchmarks(argc, argv);
}
