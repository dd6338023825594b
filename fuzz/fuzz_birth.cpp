// birth --batch on arbitrary input lines: one output line per non-blank input line, each a
// birth object or an error line, and the exit status 2 exactly when an error line came out.

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "fuzz/check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::istringstream in(input);
    std::ostringstream out, err;
    const std::vector<std::string_view> args{"--batch", "--data-dir", ORVAN_DATA_DIR};
    const int status = orvan::cli::RunBirth(args, {in, out, err});
    ORVAN_FUZZ_CHECK(status == 0 || status == 2);

    std::size_t expected = 0;
    std::istringstream lines(input);
    for (std::string line; std::getline(lines, line);) {
        // Lines of blanks alone (space, tab, CR) are skipped, as in every JSON Lines command.
        if (line.find_first_not_of(" \t\r") != std::string::npos) ++expected;
    }
    const std::string text = out.str();
    std::size_t written = 0, errors = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        ORVAN_FUZZ_CHECK(end != std::string::npos);
        const std::string_view line(text.data() + at, end - at);
        ORVAN_FUZZ_CHECK(line.starts_with("{\"lunarDay\":\"") || line.starts_with("{\"error\":\"line "));
        errors += line.starts_with("{\"error\"");
        ++written;
        at = end + 1;
    }
    ORVAN_FUZZ_CHECK(written == expected);
    ORVAN_FUZZ_CHECK((status == 2) == (errors > 0));
    return 0;
}
