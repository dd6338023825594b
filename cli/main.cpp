// orvan-cli: the chart engine and the calendar from the command line.

#include <cstdio>
#include <iostream>
#include <string_view>
#include <vector>

#include "cli/commands.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: orvan-cli COMMAND [OPTIONS]\n"
    "\n"
    "Casts Purple Star (Tu Vi) birth charts and converts solar dates to lunar ones.\n"
    "\n"
    "Commands:\n"
    "  chart     one chart from the given birth data (text, json or svg)\n"
    "  batch     JSON Lines of birth data in, one chart object per line out\n"
    "  convert   solar date to lunar day, month, year stem and branch\n"
    "  mcp       a Model Context Protocol server for assistants, on stdin and stdout\n"
    "\n"
    "Run 'orvan-cli COMMAND --help' for the options of a command.\n";

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string_view command = args.front();
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage;
        return 0;
    }
    const std::span<const std::string_view> rest(args.data() + 1, args.size() - 1);
    orvan::cli::Streams io{std::cin, std::cout, std::cerr};
    if (command == "chart") return orvan::cli::RunChart(rest, io);
    if (command == "batch") return orvan::cli::RunBatch(rest, io);
    if (command == "convert") return orvan::cli::RunConvert(rest, io);
    if (command == "mcp") return orvan::cli::RunMcp(rest, io);
    std::cerr << "orvan-cli: unknown command '" << command << "' (try 'orvan-cli --help')\n";
    return 2;
}
