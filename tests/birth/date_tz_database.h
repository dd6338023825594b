#pragma once
// date/tz over the machine's zoneinfo, for the tests only.

#include <memory>

#include "birth/zone_database.h"

namespace orvan {

std::unique_ptr<ZoneDatabase> DateTzDatabase();

}  // namespace orvan
