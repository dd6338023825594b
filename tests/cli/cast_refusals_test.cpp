// One table of bad birth data (tests/cast/bad_inputs.jsonl) through every surface that
// casts: chart, batch (with and without --strict) and the MCP tool cast_chart. Each row is
// refused alike (the same field, reason and accepted values), understood alike, or
// rejected by the engine alike, with the same explanation wherever one is shown.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "cast/cast_keys.h"
#include "cli/commands.h"
#include "mcp/mcp_server.h"
#include "tests/cli/cli_run.h"

namespace orvan::cli {
namespace {

using jsonrpc::Json;
using clitest::RunCommand;

std::vector<Json> ReadTable() {
    std::ifstream in(ORVAN_SOURCE_DIR "/tests/cast/bad_inputs.jsonl");
    std::vector<Json> rows;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) rows.push_back(Json::parse(line));
    return rows;
}

Json CastChart(mcp::McpServer& server, const Json& arguments) {
    if (server.Revision().empty())
        server.Handle(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-11-25"}})");
    Json request = {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "tools/call"}};
    request["params"] = {{"name", "cast_chart"}, {"arguments", arguments}};
    return Json::parse(*server.Handle(request.dump()))["result"];
}

std::vector<std::string> ChartArgs(const Json& input) {
    std::vector<std::string> args{"--format", "json"};
    for (const auto& [key, value] : input.items()) {
        args.push_back("--" + std::string(cast::FindLunarKey(key)->option));
        args.push_back(value.get<std::string>());
    }
    return args;
}

clitest::RunResult Chart(const std::vector<std::string>& args) {
    const std::vector<std::string_view> views(args.begin(), args.end());
    return RunCommand(RunChart, views);
}

TEST(CastRefusals, EverySurfaceAnswersTheTableAlike) {
    const std::vector<Json> rows = ReadTable();
    ASSERT_GE(rows.size(), 10u);
    mcp::ToolContext context;
    context.dataFile = ORVAN_SOURCE_DIR "/data/date.dat";
    mcp::McpServer server(context);
    for (const Json& row : rows) {
        const Json& input = row["input"];
        SCOPED_TRACE(input.dump());
        const std::string line = input.dump() + "\n";
        const auto plain = RunCommand(RunBatch, {}, line);
        const auto strict = RunCommand(RunBatch, {"--strict"}, line);
        const auto chart = Chart(ChartArgs(input));
        const Json tool = CastChart(server, input);
        EXPECT_EQ(plain.out, strict.out);
        if (row.contains("field")) {
            ASSERT_EQ(tool.value("isError", false), true) << tool.dump();
            ASSERT_EQ(tool["content"].size(), 2u);
            const Json refusal = Json::parse(tool["content"][1]["text"].get<std::string>())["refusal"];
            EXPECT_EQ(refusal["field"], row["field"]);
            EXPECT_EQ(refusal["value"], input[row["field"].get<std::string>()]);
            EXPECT_EQ(refusal["accepted"], row["accepted"]);
            const std::string reason = refusal["reason"];
            EXPECT_EQ(tool["content"][0]["text"], reason);
            EXPECT_NE(reason.find(row["accepted"].get<std::string>()), std::string::npos);
            EXPECT_EQ(plain.status, 2);
            EXPECT_EQ(plain.out, "{\"error\":\"line 1: " + Json(reason).dump().substr(1) + "}\n");
            EXPECT_EQ(chart.status, 2);
            const std::string option(cast::FindLunarKey(row["field"].get<std::string>())->option);
            EXPECT_EQ(chart.err, "orvan-cli chart: --" + option + ": " + reason + "\n");
            EXPECT_EQ(chart.out, "");
        } else if (row.contains("rejected")) {
            // The tool says which branches the stem takes, and names the branch to correct.
            const std::string explains = row["explains"];
            EXPECT_EQ(tool.value("isError", false), true);
            ASSERT_EQ(tool["content"].size(), 2u) << tool.dump();
            const std::string text = tool["content"][0]["text"];
            EXPECT_EQ(text.rfind(row["rejected"].get<std::string>() + ": year branch ", 0), 0u) << text;
            EXPECT_NE(text.find(explains), std::string::npos) << text;
            const Json refusal = Json::parse(tool["content"][1]["text"].get<std::string>())["refusal"];
            EXPECT_EQ(refusal["field"], "yearBranch");
            EXPECT_EQ(refusal["value"], input["yearBranch"]);
            EXPECT_EQ(row["rejected"].get<std::string>() + ": " + refusal["reason"].get<std::string>(), text);
            EXPECT_EQ(Json::parse(plain.out)["message"], row["rejected"]);
            EXPECT_EQ(chart.status, 1);
            // The command line goes on to say which branches the stem takes.
            EXPECT_EQ(chart.err.rfind(row["rejected"].get<std::string>() + "\norvan-cli chart: year branch ", 0), 0u)
                << chart.err;
            EXPECT_NE(chart.err.find(explains), std::string::npos) << chart.err;
        } else {
            const auto same = RunCommand(RunBatch, {"--allow-partial"}, row["same"].dump() + "\n");
            EXPECT_EQ(plain.status, 0);
            EXPECT_EQ(plain.out, same.out);
            EXPECT_EQ(chart.out, same.out);
            EXPECT_EQ(tool["structuredContent"].dump() + "\n", same.out);
        }
    }
}

std::vector<std::string> SchemaKeys(std::string_view tool) {
    mcp::ToolContext context;
    context.allowWrites = true;
    const mcp::ToolDef* def = mcp::FindTool(tool, context);
    EXPECT_NE(def, nullptr) << tool;
    if (def == nullptr) return {};
    const Json schema = Json::parse(def->inputSchema);
    EXPECT_EQ(schema["additionalProperties"], false) << tool;
    std::vector<std::string> keys;
    for (const auto& [key, value] : schema["properties"].items()) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Each tool announces exactly the keys the core reads for it: a key in the schema the core
// would refuse, or one the core reads that no client is told of, fails here.
TEST(CastRefusals, ToolSchemasHoldTheCoresKeys) {
    std::vector<std::string> lunar, birth, options, ignored;
    for (const cast::LunarKeyRow& row : cast::kLunarKeys) lunar.emplace_back(row.key);
    for (const cast::BirthKeyRow& row : cast::kBirthKeys) birth.emplace_back(row.key);
    for (const cast::OptionKeyRow& row : cast::kOptionKeys) options.emplace_back(row.key);
    for (const std::string_view key : cast::kIgnoredKeys) ignored.emplace_back(key);
    const auto join = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
        std::sort(all.begin(), all.end());
        return all;
    };
    EXPECT_EQ(SchemaKeys("cast_chart"), join({lunar, birth, options, ignored}));
    EXPECT_EQ(SchemaKeys("year_overview"), join({lunar, birth, {"birthYear", "fromYear", "toYear"}}));
    EXPECT_EQ(SchemaKeys("birth_moment"), join({birth}));
    EXPECT_EQ(SchemaKeys("timeline"), join({lunar, birth, {"birthYear", "fromYear", "toYear", "yearPalace"}}));
}

}  // namespace
}  // namespace orvan::cli
