#include "chart/palaces.h"

namespace orvan {

void PlacePalaceNames(const ChartInput&, ChartSheet&, ChartState&) {}
void PlaceBodyPalace(const ChartInput&, ChartSheet&, ChartState&) {}

}  // namespace orvan
