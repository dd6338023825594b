#pragma once
// Runs one orvan-cli command in memory, as main would, and keeps what it wrote.

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"

namespace orvan::cli::clitest {

struct RunResult {
    int status = 0;
    std::string out;
    std::string err;
};

using CommandFn = int (*)(std::span<const std::string_view>, Streams);

inline RunResult RunCommand(CommandFn command, std::vector<std::string_view> args, std::string input = {}) {
    std::istringstream in(std::move(input));
    std::ostringstream out;
    std::ostringstream err;
    RunResult r;
    r.status = command(args, Streams{in, out, err});
    r.out = out.str();
    r.err = err.str();
    return r;
}

}  // namespace orvan::cli::clitest
