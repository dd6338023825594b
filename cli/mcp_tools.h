#pragma once
// The tools `orvan-cli mcp` offers: one row each, with the schemas a client reads from
// tools/list and the handler tools/call runs. A new tool is a row in kTools (mcp_tools.cpp)
// and a handler that calls the library.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "cli/json_rpc.h"

namespace orvan::cli::mcp {

using Json = jsonrpc::Json;

// What the server was started with; nothing in it comes from the client.
struct ToolContext {
    std::filesystem::path dataFile;  // the calendar file
    bool allowWrites = false;        // tools that change stored data are offered only then
};

// A tool's answer: the structured result with a short text, or a tool error (text only),
// which the client hands to the model so that it can correct the call.
struct ToolResult {
    Json structured;
    std::string text;
    bool isError = false;

    static ToolResult Failure(std::string message) { return {Json(), std::move(message), true}; }
};

using ToolHandler = ToolResult (*)(const Json& arguments, const ToolContext& context);

struct ToolDef {
    std::string_view name;
    std::string_view title;
    std::string_view description;
    std::string_view inputSchema;   // JSON Schema text, an object schema
    std::string_view outputSchema;  // JSON Schema text of the structured result
    ToolHandler handler;
    bool writes = false;  // changes stored data: listed and callable only with allowWrites
};

std::span<const ToolDef> Tools();
// The tool of that name that `context` allows, or nullptr.
const ToolDef* FindTool(std::string_view name, const ToolContext& context);
// The tool as tools/list describes it.
Json Describe(const ToolDef& tool);

// The handlers, each in the unit of the library it calls.
ToolResult CastChart(const Json& arguments, const ToolContext& context);
ToolResult ConvertDate(const Json& arguments, const ToolContext& context);

}  // namespace orvan::cli::mcp
