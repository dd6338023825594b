// orvan-cli mcp: the chart engine as a Model Context Protocol server on stdin and stdout.

#include <array>
#include <filesystem>
#include <istream>
#include <ostream>

#include "cli/calendar_file.h"
#include "cli/commands.h"
#include "cli/mcp_server.h"
#include "cli/options.h"

namespace orvan::cli {

namespace {

constexpr std::string_view kCommand = "orvan-cli mcp";

// clang-format off
constexpr std::array<OptionDef, 2> kOptions{{
    {"data",         "FILE", "calendar file (default: date.dat here, else beside orvan-cli, else its share/orvan)"},
    {"allow-writes", "",     "also offer the tools that change stored data"},
}};
// clang-format on

constexpr std::string_view kAbout =
    "Usage: orvan-cli mcp [--data FILE] [--allow-writes]\n"
    "\n"
    "Serves the Model Context Protocol on stdin and stdout, one JSON-RPC message per line,\n"
    "for an assistant that starts orvan-cli as its tool server. Tools: cast_chart (a chart\n"
    "from the lunar birth data) and convert_date (a solar date to the lunar data). The files\n"
    "read are the ones given here; nothing a client sends names a file. Ends at the end of\n"
    "input.\n"
    "\n";

}  // namespace

int RunMcp(std::span<const std::string_view> args, Streams io) {
    ParsedArgs parsed;
    if (const std::optional<int> status = ParseCommandLine(args, kOptions, kCommand, kAbout, io, parsed))
        return *status;
    mcp::ToolContext context;
    context.dataFile = parsed.Get("data") ? std::filesystem::path(*parsed.Get("data")) : DefaultDataFile();
    context.allowWrites = parsed.Has("allow-writes");
    mcp::McpServer server(std::move(context));
    return mcp::ServeStdio(server, io.in, io.out);
}

}  // namespace orvan::cli
