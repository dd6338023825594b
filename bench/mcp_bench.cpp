// One MCP tools/call of cast_chart inside the server, from the request line to the reply
// line (the pipe to the client adds the rest of a round trip); goal: well under 5 ms.
// The inputs cycle through the fixed input set.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_inputs.h"
#include "mcp/mcp_server.h"

namespace {

using orvan::cli::jsonrpc::Json;

std::vector<std::string> CastChartRequests() {
    std::vector<std::string> lines;
    int id = 1;
    for (const orvan::ChartInput& in : orvan::bench::BenchInputs()) {
        const Json arguments = {{"name", "Nguyen Van A"}, {"sex", in.sex},           {"lunarDay", in.lunarDay},
                                {"lunarMonth", in.lunarMonth}, {"yearStem", in.yearStem}, {"yearBranch", in.yearBranch},
                                {"hour", in.hour}};
        const Json request = {{"jsonrpc", "2.0"}, {"id", id++}, {"method", "tools/call"},
                              {"params", {{"name", "cast_chart"}, {"arguments", arguments}}}};
        lines.push_back(request.dump());
    }
    return lines;
}

void BM_McpCastChart(benchmark::State& state) {
    orvan::cli::mcp::McpServer server({});
    server.Handle(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-11-25"}})");
    const std::vector<std::string> requests = CastChartRequests();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(server.Handle(requests[i]));
        i = (i + 1) % requests.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_McpCastChart)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
