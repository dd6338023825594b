#include <ostream>

#include "cli/commands.h"

namespace orvan::cli {
int RunChart(std::span<const std::string_view>, Streams io) {
    io.err << "orvan-cli: chart is not built yet\n";
    return 2;
}
}  // namespace orvan::cli
