#pragma once

#include <benchmark/benchmark.h>

#include <ctime>

// The CPU time of the whole process, every thread counted, in seconds. Qt hands large fills and image
// conversions to threads of its own, which a benchmark's own CPU time (the calling thread's) leaves out.
inline double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Counts the process's CPU per iteration of the benchmark it was made in, as the counter "process_ms" set
// when it goes (make it right before the loop).
class ProcessCpuPerIteration {
public:
    explicit ProcessCpuPerIteration(benchmark::State &state) : m_state(state), m_start(processCpuSeconds()) {}
    ~ProcessCpuPerIteration()
    {
        if (m_state.iterations() > 0)
            m_state.counters["process_ms"] =
                (processCpuSeconds() - m_start) * 1000 / static_cast<double>(m_state.iterations());
    }
    ProcessCpuPerIteration(const ProcessCpuPerIteration &) = delete;
    ProcessCpuPerIteration &operator=(const ProcessCpuPerIteration &) = delete;

private:
    benchmark::State &m_state;
    double m_start;
};
