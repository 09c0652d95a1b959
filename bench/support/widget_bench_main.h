#pragma once

#include "app/core/theme/app_fonts.h"
#include "bench/support/image_yardstick.h"
#include "bench/support/private_home.h"
#include "bench/support/run_benchmarks.h"

#include <QApplication>
#include <QTemporaryDir>

#include <functional>
#include <memory>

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

// The main of a bench that runs the application's screens: as above, with the preferences, key store and caches of
// the run in a folder of its own and no development env file. `setUp` registers the benchmarks once the application
// object stands; what it returns is kept until they have run, and let go of before the application object.
inline int runScreenBenchmarks(int argc, char **argv, const std::function<std::shared_ptr<void>()> &setUp)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    usePrivateHome(home.path());
    qunsetenv("VANTREL_ENV_FILE");
    QApplication app(argc, argv);
    AppFonts::registerAll();
    const std::shared_ptr<void> kept = setUp();
    return runRegisteredBenchmarks(argc, argv);
}
