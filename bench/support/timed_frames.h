#pragma once

#include "bench/support/process_cpu.h"

#include <benchmark/benchmark.h>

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
