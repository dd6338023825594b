#include "chart/transformations.h"

namespace orvan {

void AppendTransformations(const ChartInput&, ChartSheet&, ChartState&) {}

}  // namespace orvan
