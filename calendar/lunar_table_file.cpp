// One calendar file read whole, checked once, and kept by the table.

#include "calendar/lunar_table_file.h"

#include <vector>

#include "io/read_file.h"

namespace orvan {
namespace {

constexpr std::size_t kLargestTableBytes = 4 + 3 * 32767;

}  // namespace

std::optional<LunarTable> ReadLunarTableFile(const std::filesystem::path& file, std::string& reason) {
    // Regular files only, opened without blocking: a pipe named as a table must not hang.
    io::FileBytes read = io::ReadRegularFile(file, kLargestTableBytes);
    if (!read.status.Ok()) {
        reason = read.status.error;
        return std::nullopt;
    }
    std::optional<LunarTable> table = LunarTable::Own(std::move(read.bytes));
    if (!table) reason = file.string() + ": header and size disagree";
    return table;
}

}  // namespace orvan
