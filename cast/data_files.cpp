#include "cast/data_files.h"

#include <system_error>

namespace orvan::cast {

std::filesystem::path FindDataFile(std::string_view name) {
    const std::filesystem::path here = name;
    std::error_code ec;
    if (std::filesystem::exists(here, ec)) return here;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (const std::filesystem::path& dir :
             {exe.parent_path(), exe.parent_path().parent_path() / "share" / "orvan"}) {
            std::filesystem::path candidate = dir / name;
            if (std::filesystem::exists(candidate, ec)) return candidate;
        }
    }
    return here;
}

}  // namespace orvan::cast
