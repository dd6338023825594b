// One calendar file read whole, checked once, and kept by the table.

#include "calendar/lunar_table_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <vector>

namespace orvan {
namespace {

constexpr std::size_t kLargestTableBytes = 4 + 3 * 32767;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::optional<LunarTable> ReadLunarTableFile(const std::filesystem::path& file, std::string& reason) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        reason = file.string() + ": " + (std::filesystem::exists(file, ec) ? "not a regular file" : "no such file");
        return std::nullopt;
    }
    const std::unique_ptr<std::FILE, FileCloser> f(std::fopen(file.c_str(), "rb"));
    if (!f) {
        reason = file.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(kLargestTableBytes);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f.get()));
    if (std::ferror(f.get())) {
        reason = file.string() + ": read error";
        return std::nullopt;
    }
    std::optional<LunarTable> table = LunarTable::Own(std::move(bytes));
    if (!table) reason = file.string() + ": header and size disagree";
    return table;
}

}  // namespace orvan
