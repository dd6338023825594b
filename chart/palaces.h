#pragma once
// Life palace, the twelve palace names and the body palace marker.

#include "chart/chart_sheet.h"

namespace orvan {

// Step 5: hourIndex, lifeCode, the palace names (InsertAtTop) and lifePalacePos.
void PlacePalaceNames(const ChartInput& input, ChartSheet& sheet, ChartState& state);
// Step 8: bodyCode, "(THA^N)" in the body palace and bodyPalacePos.
void PlaceBodyPalace(const ChartInput& input, ChartSheet& sheet, ChartState& state);

// The engine's name of the palace `offset` steps forward of the life palace (0..11, wrapped),
// for readers that lay the names out again from another palace.
const PalaceLine& PalaceNameAtOffset(int offset);

}  // namespace orvan
