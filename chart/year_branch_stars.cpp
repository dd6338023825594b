#include "chart/year_branch_stars.h"

namespace orvan {

void PlaceYearBranchStars(const ChartInput&, ChartSheet&, ChartState&) {}

}  // namespace orvan
