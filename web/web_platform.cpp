// What the browser build puts in place of the programs' system pieces: the zone periods
// come from the TZif files embedded in the module's file system at /zoneinfo (the programs
// read the machine's own).

#include "birth/tzif.h"

namespace orvan {

std::unique_ptr<ZoneDatabase> MachineZoneDatabase() { return TzifDatabase("/zoneinfo"); }

}  // namespace orvan
