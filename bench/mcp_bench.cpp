// One MCP tools/call of cast_chart inside the server, from the request line to the reply
// line (the pipe to the client adds the rest of a round trip); goal: well under 5 ms.
// The inputs cycle through the fixed input set.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_inputs.h"
#include "cast/cast.h"
#include "cast/chart_markdown.h"
#include "cast/layers_json.h"
#include "mcp/mcp_server.h"
#include "reading/spelling.h"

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

// A birth moment with the layers, as process_bench's round trip sends it, beside the same
// line through the casting core and its writer as `batch --layers` runs it: the server's
// share of a call is the difference. Goal: the call within 3 times the core.
constexpr const char* kMomentLine =
    R"({"name":"Nguyen Thi Lan","sex":"Nu","date":"1990-05-17","time":"07:30","place":"Ha Noi"})";

void BM_McpCastChartMomentLayers(benchmark::State& state) {
    orvan::cli::mcp::McpServer server({.dataDir = ORVAN_SOURCE_DIR "/data"});
    server.Handle(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-11-25"}})");
    Json arguments = Json::parse(kMomentLine);
    arguments["layers"] = true;
    arguments["viewingYear"] = 2026;
    const std::string request = Json{{"jsonrpc", "2.0"}, {"id", 7}, {"method", "tools/call"},
                                     {"params", {{"name", "cast_chart"}, {"arguments", arguments}}}}
                                    .dump();
    for (auto _ : state) benchmark::DoNotOptimize(server.Handle(request));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_McpCastChartMomentLayers)->Unit(benchmark::kMicrosecond);

void BM_CoreCastMomentLayers(benchmark::State& state) {
    orvan::cast::Caster caster(ORVAN_SOURCE_DIR "/data");
    orvan::cast::Cast cast;
    std::string out;
    for (auto _ : state) {
        orvan::cast::Request request;
        request.layers = true;
        request.extra.viewingYear = 2026;
        if (orvan::cast::ReadLine(kMomentLine, request) || caster.RunInto(request, cast)) {
            state.SkipWithError("the line was refused");
            return;
        }
        out.clear();
        orvan::cast::AppendCastJson(out, cast);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CoreCastMomentLayers)->Unit(benchmark::kMicrosecond);

// The parts of the call beside the core's cast: the reading sheet of that chart as the reply
// carries it, and the parse of the request line.
void BM_ReadingSheetInJson(benchmark::State& state) {
    orvan::cast::Caster caster(ORVAN_SOURCE_DIR "/data");
    orvan::cast::Cast cast;
    orvan::cast::Request request;
    request.layers = true;
    request.extra.viewingYear = 2026;
    if (orvan::cast::ReadLine(kMomentLine, request) || caster.RunInto(request, cast)) {
        state.SkipWithError("the line was refused");
        return;
    }
    std::string out;
    for (auto _ : state) {
        out.clear();
        orvan::cast::AppendChartMarkdownInJson(out, cast, &orvan::reading::ToVietnamese);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_ReadingSheetInJson)->Unit(benchmark::kMicrosecond);

void BM_RequestParse(benchmark::State& state) {
    Json arguments = Json::parse(kMomentLine);
    arguments["layers"] = true;
    arguments["viewingYear"] = 2026;
    const std::string request = Json{{"jsonrpc", "2.0"}, {"id", 7}, {"method", "tools/call"},
                                     {"params", {{"name", "cast_chart"}, {"arguments", arguments}}}}
                                    .dump();
    for (auto _ : state) benchmark::DoNotOptimize(Json::parse(request, nullptr, false));
}
BENCHMARK(BM_RequestParse)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
