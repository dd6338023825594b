#include "chart/decade_limits.h"

namespace orvan {

void AppendDecadeLimits(const ChartInput&, ChartSheet&, ChartState&) {}

}  // namespace orvan
