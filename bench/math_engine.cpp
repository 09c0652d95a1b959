// Generates 100,000 Raduza Dired expressions per iteration and reports the time per expression
// ("per_expression", in seconds), for the classic duel stream and for banded solo play.
#include "app/features/games/raduza_dired/domain/services/math_engine.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kExpressions = 100000;

void run(benchmark::State &state, std::optional<PlayerLevel> level)
{
    MathEngine engine(std::int64_t{42});
    for (auto _ : state) {
        for (int k = 0; k < kExpressions; ++k) {
            auto expression = engine.generateExpression(static_cast<GameDifficulty>(k % 3), level, k * 0.1);
            benchmark::DoNotOptimize(expression);
        }
    }
    state.counters["per_expression"] =
        benchmark::Counter(kExpressions, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ClassicExpressions(benchmark::State &state)
{
    run(state, std::nullopt);
}

void BM_BandExpressionsMaster(benchmark::State &state)
{
    run(state, PlayerLevel::master);
}

} // namespace

BENCHMARK(BM_ClassicExpressions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BandExpressionsMaster)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
