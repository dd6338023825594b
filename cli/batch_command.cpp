#include <ostream>

#include "cli/commands.h"

namespace orvan::cli {
int RunBatch(std::span<const std::string_view>, Streams io) {
    io.err << "orvan-cli: batch is not built yet\n";
    return 2;
}
}  // namespace orvan::cli
