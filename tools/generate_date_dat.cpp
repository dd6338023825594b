// orvan-date-gen: computes the lunar calendar for a meridian and writes it as date.dat.
//   orvan-date-gen [--utc-offset HOURS] [--first-year Y] [--last-year Y] [--output FILE]
// The years are the solar years whose lunar new years the file is to hold.

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "tools/date_table.h"

namespace {

constexpr const char* kUsage =
    "usage: orvan-date-gen [--utc-offset HOURS] [--first-year Y] [--last-year Y] [--output FILE]\n";

// The summary line is output too: a failed write is an error like any other.
int CheckedStdout(int status) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
    std::fprintf(stderr, "orvan-date-gen: stdout: %s\n", std::strerror(errno));
    return 1;
}

template <class T>
bool ParseValue(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

}  // namespace

int main(int argc, char** argv) {
    orvan::datagen::TableRange range;
    std::string output = "date.dat";
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help" || option == "-h") {
            std::fputs(kUsage, stdout);
            return CheckedStdout(0);
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "orvan-date-gen: %s needs a value\n%s", argv[i], kUsage);
            return 2;
        }
        const std::string_view value = argv[++i];
        bool ok = true;
        if (option == "--utc-offset") {
            ok = ParseValue(value.starts_with('+') ? value.substr(1) : value, range.utcOffsetHours);
        } else if (option == "--first-year") {
            ok = ParseValue(value, range.firstSolarYear);
        } else if (option == "--last-year") {
            ok = ParseValue(value, range.lastSolarYear);
        } else if (option == "--output") {
            output = value;
        } else {
            std::fprintf(stderr, "orvan-date-gen: unknown option %s\n%s", argv[i - 1], kUsage);
            return 2;
        }
        if (!ok) {
            std::fprintf(stderr, "orvan-date-gen: bad value for %s: %s\n", argv[i - 1], argv[i]);
            return 2;
        }
    }
    try {
        const auto years = orvan::datagen::ComputeLunarYears(range);
        orvan::datagen::WriteFile(output, orvan::datagen::EncodeDateFile(years));
        std::printf("%s: lunar years %d to %d (%zu records), UTC%+g\n", output.c_str(), years.front().number,
                    years.back().number, years.size(), range.utcOffsetHours);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvan-date-gen: %s\n", e.what());
        return 1;
    }
    return CheckedStdout(0);
}
