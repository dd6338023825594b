// The one layout and its two painters over the fixed input set, in VIQR and in Vietnamese
// letters (arg 1); the sheets are cast once, before timing. The page draws one picture per
// cast, so a drawing should stay well under the 1 ms a person notices; a month chosen on the
// page draws the chart once more with that layer laid over it, inside the 16 ms of a frame.

#include <benchmark/benchmark.h>

#include "bench/bench_inputs.h"
#include "draw/chart_svg.h"
#include "draw/chart_text.h"
#include "draw/layer_view.h"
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

// The layers of every cast for 2026, decade 3 and month 7, read once before timing; each
// drawing lays the month over the chart with the layers' texts, as the page's picture does.
const std::vector<orvan::reading::Layers>& MonthLayers() {
    static const std::vector<orvan::reading::Layers> layers = [] {
        std::vector<orvan::reading::Layers> out;
        orvan::reading::LayerInput extra;
        extra.viewingYear = 2026;
        extra.decade = 3;
        extra.viewingMonth = 7;
        for (const Cast& c : Casts()) {
            out.emplace_back();
            orvan::reading::ReadLayers(c.input, c.sheet, extra, out.back());
        }
        return out;
    }();
    return layers;
}

void BM_ChartSvgWithMonth(benchmark::State& state) {
    const std::vector<orvan::reading::Layers>& layers = MonthLayers();
    std::size_t i = 0;
    Run(state, [&layers, &i](const Cast& c, orvan::draw::TextConverter convert) {
        const orvan::reading::Layers& l = layers[i++ % layers.size()];
        const orvan::reading::ChartExtras extras = orvan::reading::LayerExtras(l, c.sheet, convert);
        orvan::draw::ChartDrawing drawing = orvan::draw::LayoutChart(c.sheet, c.input, convert, &extras);
        orvan::draw::ShowLayer(drawing, l, orvan::draw::ShownLayer::Month, convert);
        return orvan::draw::RenderChartSvg(drawing).size();
    });
}
BENCHMARK(BM_ChartSvgWithMonth)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
