#include "chart/growth_ring.h"

namespace orvan {

void PlaceGrowthRing(const ChartInput&, ChartSheet&, ChartState&) {}

}  // namespace orvan
