#include "chart/year_stem_stars.h"

namespace orvan {

void PlaceYearStemStars(const ChartInput&, ChartSheet&, ChartState&) {}

}  // namespace orvan
