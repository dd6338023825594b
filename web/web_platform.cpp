// What the browser build puts in place of the programs' process and system pieces: no
// signals reach a page, so a JSON Lines run is never asked to stop; and the zone periods
// come from the TZif files embedded in the module's file system at /zoneinfo (the
// programs read the machine's own).

#include <cstdlib>

#include "birth/tzif.h"
#include "cli/stop_signals.h"

namespace orvan {

std::unique_ptr<ZoneDatabase> MachineZoneDatabase() { return TzifDatabase("/zoneinfo"); }

}  // namespace orvan

namespace orvan::cli {

int StopWakeFd() { return -1; }
CatchStopSignals::CatchStopSignals() = default;
CatchStopSignals::~CatchStopSignals() = default;
int CaughtStopSignal() { return 0; }
void DieOfSignal(int signal) { std::_Exit(128 + signal); }

}  // namespace orvan::cli
