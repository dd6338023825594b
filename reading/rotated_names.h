#pragma once
// The twelve palace names laid out again from another palace (a decade's, a year's, a month's,
// a day's), in the natal order: that palace is the layer's Menh, the next forward its Phu Mau,
// and so on round the ring.

#include <array>
#include <string_view>

#include "chart/chart_sheet.h"

namespace orvan::reading {

// Stable keys, forward from the Menh: "Menh", "PhuMau", ... "HuynhDe".
using PalaceNameKeys = std::array<std::string_view, kPalaceCount>;

// The key of each palace by RingPos - 1, with `menhPos` as the Menh; all empty for kNoPos.
PalaceNameKeys RotatedPalaceNames(RingPos menhPos);

// The engine's display name ("ME^NH", "PHU.", ...) of the palace at `pos` when the Menh is at
// `menhPos`; empty for kNoPos.
std::string_view RotatedPalaceText(RingPos menhPos, RingPos pos);

}  // namespace orvan::reading
