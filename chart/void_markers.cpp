#include "chart/void_markers.h"

namespace orvan {

void AppendTriet(const ChartInput&, ChartSheet&, ChartState&) {}
void AppendTuan(const ChartInput&, ChartSheet&, ChartState&) {}

}  // namespace orvan
