#include "chart/branch_group_stars.h"

namespace orvan {

void PlaceBranchGroupStars(const ChartInput&, ChartSheet&, ChartState&) {}

}  // namespace orvan
