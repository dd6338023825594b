// The one layout and its two painters over the fixed input set, in VIQR and in Vietnamese
// letters (arg 1); the sheets are cast once, before timing. The page draws one picture per
// cast, so a drawing should stay well under the 1 ms a person notices.

#include <benchmark/benchmark.h>

#include "bench/bench_inputs.h"
#include "draw/chart_svg.h"
#include "draw/chart_text.h"
#include "reading/spelling.h"

namespace {

struct Cast {
    orvan::ChartInput input;
    orvan::ChartSheet sheet;
};

const std::vector<Cast>& Casts() {
    static const std::vector<Cast> casts = [] {
        std::vector<Cast> out;
        for (const orvan::ChartInput& in : orvan::bench::BenchInputs()) {
            Cast c{in, {}};
            if (orvan::BuildChart(c.input, c.sheet) == orvan::ChartResult::Accepted) out.push_back(std::move(c));
        }
        return out;
    }();
    return casts;
}

orvan::draw::TextConverter ConverterOf(const benchmark::State& state) {
    return state.range(0) != 0 ? &orvan::reading::ToVietnamese : nullptr;
}

template <typename Draw>
void Run(benchmark::State& state, Draw draw) {
    const std::vector<Cast>& casts = Casts();
    const orvan::draw::TextConverter convert = ConverterOf(state);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(draw(casts[i], convert));
        if (++i == casts.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_LayoutChart(benchmark::State& state) {
    Run(state, [](const Cast& c, orvan::draw::TextConverter convert) {
        return orvan::draw::LayoutChart(c.sheet, c.input, convert).palaces[0].lines.size();
    });
}
BENCHMARK(BM_LayoutChart)->Arg(0)->Arg(1);

void BM_ChartText(benchmark::State& state) {
    Run(state, [](const Cast& c, orvan::draw::TextConverter convert) {
        return orvan::draw::RenderChartText(c.sheet, c.input, convert).size();
    });
}
BENCHMARK(BM_ChartText)->Arg(0)->Arg(1);

void BM_ChartSvg(benchmark::State& state) {
    Run(state, [](const Cast& c, orvan::draw::TextConverter convert) {
        return orvan::draw::RenderChartSvg(c.sheet, c.input, convert, nullptr).size();
    });
}
BENCHMARK(BM_ChartSvg)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
