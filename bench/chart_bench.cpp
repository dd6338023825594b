// BuildChart over the fixed input set; goal: at most 1 us per chart on one core.

#include <benchmark/benchmark.h>

#include "bench/bench_inputs.h"

namespace {

// One sheet carried from chart to chart, as the window keeps it.
void BM_BuildChart(benchmark::State& state) {
    const std::vector<orvan::ChartInput> inputs = orvan::bench::BenchInputs();
    orvan::ChartSheet sheet;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(orvan::BuildChart(inputs[i], sheet));
        benchmark::ClobberMemory();
        if (++i == inputs.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildChart);

// A fresh sheet for every chart, as batch does without --carry-sheet.
void BM_BuildChartResetSheet(benchmark::State& state) {
    const std::vector<orvan::ChartInput> inputs = orvan::bench::BenchInputs();
    orvan::ChartSheet sheet;
    std::size_t i = 0;
    for (auto _ : state) {
        sheet.Reset();
        benchmark::DoNotOptimize(orvan::BuildChart(inputs[i], sheet));
        benchmark::ClobberMemory();
        if (++i == inputs.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildChartResetSheet);

}  // namespace

BENCHMARK_MAIN();
