// The programs' zone database: the machine's zoneinfo, read as TZif files by the same
// reader as the web page, which carries each zone's footer rule on past the last change
// the file lists. The web build has its own (the files embedded in the page).

#include <cstdlib>
#include <filesystem>

#include "birth/tzif.h"
#include "birth/zone_database.h"

namespace orvan {

std::unique_ptr<ZoneDatabase> MachineZoneDatabase() {
    // TZDIR names another zoneinfo, as for the C library.
    const char* dir = std::getenv("TZDIR");
    return TzifDatabase(dir != nullptr && *dir == '/' ? std::filesystem::path(dir) : "/usr/share/zoneinfo");
}

}  // namespace orvan
