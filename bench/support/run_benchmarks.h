#pragma once

#include <benchmark/benchmark.h>

// Runs every registered benchmark with the options of the command line; an option the library does not know
// ends the run with 1 before anything is measured.
inline int runRegisteredBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
