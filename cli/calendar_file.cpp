#include "cli/calendar_file.h"

#include "calendar/solar_to_lunar.h"
#include "cli/data_files.h"

namespace orvan::cli {

std::filesystem::path DefaultDataFile() { return FindDataFile(kCalendarFileName); }

}  // namespace orvan::cli
