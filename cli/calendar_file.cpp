#include "cli/calendar_file.h"

#include <system_error>

#include "calendar/solar_to_lunar.h"

namespace orvan::cli {

std::filesystem::path DefaultDataFile() {
    const std::filesystem::path here = kCalendarFileName;
    std::error_code ec;
    if (std::filesystem::exists(here, ec)) return here;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (const std::filesystem::path& dir :
             {exe.parent_path(), exe.parent_path().parent_path() / "share" / "orvan"}) {
            std::filesystem::path candidate = dir / kCalendarFileName;
            if (std::filesystem::exists(candidate, ec)) return candidate;
        }
    }
    return here;
}

}  // namespace orvan::cli
