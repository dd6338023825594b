// orvan-cli mcp: the chart engine as a Model Context Protocol server on stdin and stdout.

#include <array>
#include <filesystem>
#include <istream>
#include <ostream>

#include "cli/calendar_file.h"
#include "cli/commands.h"
#include "mcp/mcp_server.h"
#include "cli/options.h"
#include "calendar/solar_to_lunar.h"
#include "store/people_book.h"

namespace orvan::cli {

namespace {

constexpr std::string_view kCommand = "orvan-cli mcp";

// clang-format off
constexpr std::array<OptionDef, 4> kOptions{{
    {"data",         "FILE", "calendar file (default: date.dat here, else beside orvan-cli, else its share/orvan)"},
    {"data-dir",     "DIR",  "where date.dat and date-utc8.dat are, for birth moments (default: as for --data)"},
    {"db",           "FILE", "the people book (default: the user's, see 'orvan-cli people --help')"},
    {"allow-writes", "",     "also offer the tools that change stored data (save_person)"},
}};
// clang-format on

constexpr std::string_view kAbout =
    "Usage: orvan-cli mcp [--data FILE] [--data-dir DIR] [--db FILE] [--allow-writes]\n"
    "\n"
    "Serves the Model Context Protocol on stdin and stdout, one JSON-RPC message per line,\n"
    "for an assistant that starts orvan-cli as its tool server. Tools: cast_chart (a chart\n"
    "from a birth moment or the lunar data, with the layers), convert_date (a solar date to\n"
    "the lunar data), birth_moment (how a birth moment becomes the lunar data), year_overview\n"
    "(the viewing-year layer over a range of years), find_people and get_person (the people\n"
    "book), and with --allow-writes save_person. The files read are the ones given here and\n"
    "the people book; nothing a client sends names a file. Ends at the end of input.\n"
    "A message longer than 1 MiB gets an error (with its id, when the id can be read) and is\n"
    "skipped as it comes in; one that goes on past 64 MiB, or input that cannot be read, ends\n"
    "the session with one line on stderr and exit status 2.\n"
    "\n";

}  // namespace

int RunMcp(std::span<const std::string_view> args, Streams io) {
    ParsedArgs parsed;
    if (const std::optional<int> status = ParseCommandLine(args, kOptions, kCommand, kAbout, io, parsed))
        return *status;
    mcp::ToolContext context;
    context.dataFile = parsed.Get("data") ? std::filesystem::path(*parsed.Get("data")) : DefaultDataFile();
    context.allowWrites = parsed.Has("allow-writes");
    if (const auto dir = parsed.Get("data-dir")) context.dataDir = std::filesystem::path(*dir);
    if (!parsed.Get("data") && context.dataDir) context.dataFile = *context.dataDir / kCalendarFileName;
    context.bookFile = parsed.Get("db") ? std::filesystem::path(*parsed.Get("db")) : store::DefaultBookPath();
    mcp::McpServer server(std::move(context));
    return mcp::ServeStdio(server, io.in, io.out, &io.err);
}

}  // namespace orvan::cli
