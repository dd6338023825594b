#include "chart/day_stars.h"

namespace orvan {

void PlaceDayAndFixedStars(const ChartInput&, ChartSheet&, ChartState&) {}

}  // namespace orvan
