// The engine's speed in plain loops that build alike natively and for Node (Google Benchmark
// has no WebAssembly build): every input of the chart benchmarks charted on a fresh sheet,
// then charted and written as its batch object, each for the given seconds. Prints charts
// per second as one JSON object; web/engine_speed.js compares the two builds.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_inputs.h"
#include "cast/chart_json.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs `chart` over every input until `seconds` have passed; charts per second.
template <typename F>
double ChartsPerSecond(double seconds, const std::vector<orvan::ChartInput>& inputs, F chart) {
    long long charts = 0;
    const Clock::time_point start = Clock::now();
    double elapsed = 0;
    while (elapsed < seconds) {
        for (const orvan::ChartInput& input : inputs) chart(input);
        charts += static_cast<long long>(inputs.size());
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    return static_cast<double>(charts) / elapsed;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 1.0;
    const std::vector<orvan::ChartInput> inputs = orvan::bench::BenchInputs();
    orvan::ChartSheet sheet;
    std::string out;
    std::size_t sink = 0;  // printed at the end, so no chart is optimised away

    const double engine = ChartsPerSecond(seconds, inputs, [&](const orvan::ChartInput& input) {
        sheet.Reset();
        sink += static_cast<std::size_t>(orvan::BuildChart(input, sheet)) + sheet.Palace(1).Size();
    });
    const double batch = ChartsPerSecond(seconds, inputs, [&](const orvan::ChartInput& input) {
        sheet.Reset();
        out.clear();
        orvan::cast::AppendChartJson(out, orvan::BuildChart(input, sheet), sheet);
        sink += out.size();
    });
    std::printf("{\"engine\":%.0f,\"batchLine\":%.0f,\"sink\":%zu}\n", engine, batch, sink);
    return 0;
}
