// A whole life (every decade, 100 years with their palaces and marks) from a finished chart;
// goal: at least 20,000 timelines a second on one core.

#include <benchmark/benchmark.h>

#include "bench/bench_inputs.h"
#include "reading/timeline.h"

namespace {

struct Charted {
    orvan::ChartSheet sheet;
    orvan::InputFacts facts;
};

void BM_Timeline(benchmark::State& state) {
    const std::vector<orvan::ChartInput> inputs = orvan::bench::BenchInputs();
    std::vector<Charted> charts(inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        orvan::BuildChart(inputs[i], charts[i].sheet);
        charts[i].facts = orvan::ReadInputFacts(inputs[i]);
    }
    orvan::reading::Timeline timeline;
    std::size_t i = 0;
    for (auto _ : state) {
        orvan::reading::ReadTimeline(charts[i].facts, charts[i].sheet, 1990, orvan::reading::YearPalace::SmallLimit,
                                     timeline);
        benchmark::DoNotOptimize(timeline.years.data());
        benchmark::ClobberMemory();
        if (++i == charts.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Timeline);

}  // namespace

BENCHMARK_MAIN();
