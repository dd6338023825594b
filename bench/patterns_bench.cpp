// The named patterns of a finished chart, every row of the table; the reading alone, so the
// batch goal (100,000 charts a second with layers and patterns) keeps most of its room.

#include <benchmark/benchmark.h>

#include "bench/bench_inputs.h"
#include "reading/patterns.h"

namespace {

void BM_Patterns(benchmark::State& state) {
    const std::vector<orvan::ChartInput> inputs = orvan::bench::BenchInputs();
    std::vector<orvan::ChartSheet> sheets(inputs.size());
    std::vector<orvan::InputFacts> facts(inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        orvan::BuildChart(inputs[i], sheets[i]);
        facts[i] = orvan::ReadInputFacts(inputs[i]);
    }
    std::vector<orvan::reading::PatternHit> hits;
    std::size_t i = 0;
    for (auto _ : state) {
        orvan::reading::ReadPatterns(sheets[i], facts[i].stem, orvan::reading::BrightnessTable::Vietnamese,
                                     orvan::reading::PatternScope::All, hits);
        benchmark::DoNotOptimize(hits.data());
        benchmark::ClobberMemory();
        if (++i == sheets.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Patterns);

}  // namespace

BENCHMARK_MAIN();
