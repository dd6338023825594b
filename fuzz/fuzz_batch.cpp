// The JSON Lines front ends on arbitrary bytes: every non-blank input line gets exactly one
// output line (a result or an error), and nothing crashes.

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "fuzz/check.h"

namespace {

struct LineCounts {
    long lines = 0;     // every line, empty ones included
    long nonBlank = 0;  // lines with something besides blanks
};

LineCounts CountLines(std::string_view text) {
    LineCounts counts;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        ++counts.lines;
        if (line.find_first_not_of(" \t\r") != std::string_view::npos) ++counts.nonBlank;
        start = end + 1;
    }
    return counts;
}

void RunAndCheck(int (*command)(std::span<const std::string_view>, orvan::cli::Streams),
                 const std::vector<std::string_view>& args, std::string_view bytes) {
    std::istringstream in{std::string(bytes)};
    std::ostringstream out, err;
    const int status = command(args, {in, out, err});
    ORVAN_FUZZ_CHECK(status == 0 || status == 2);
    const std::string produced = out.str();
    const LineCounts input = CountLines(bytes);
    const long outputLines = std::count(produced.begin(), produced.end(), '\n');
    ORVAN_FUZZ_CHECK(outputLines >= input.nonBlank && outputLines <= input.lines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0: RunAndCheck(orvan::cli::RunBatch, {}, bytes); break;
        case 1: RunAndCheck(orvan::cli::RunBatch, {"--carry-sheet"}, bytes); break;
        default: RunAndCheck(orvan::cli::RunConvert, {"--batch", "--data", ORVAN_DATE_DAT}, bytes); break;
    }
    return 0;
}
