#pragma once

#include "app/core/theme/app_fonts.h"
#include "bench/support/image_yardstick.h"
#include "bench/support/run_benchmarks.h"

#include <QApplication>

// The main of a bench that paints widgets: off screen unless a platform is chosen, with the shipped fonts
// registered as the program's start registers them, then every benchmark registered and the yardstick its
// figures are divided by (see image_yardstick.h).
inline int runWidgetBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppFonts::registerAll();
    registerImageYardstick();
    return runRegisteredBenchmarks(argc, argv);
}
