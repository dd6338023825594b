#include "chart/small_limits.h"

namespace orvan {

void WriteSmallLimits(Branch, ChartDirection, ChartSheet&) {}

}  // namespace orvan
