#include "chart/element_bureau.h"

namespace orvan {

void SetDestinyElement(const ChartInput&, ChartSheet&, ChartState&) {}
void SetBureau(const ChartInput&, ChartSheet&, ChartState&) {}

}  // namespace orvan
