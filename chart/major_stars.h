#pragma once
// The emperor star from bureau and lunar day, then the thirteen other major stars at
// fixed distances from it, and a blank major line in every palace left without one.

#include <optional>

#include "chart/chart_sheet.h"

namespace orvan {

enum class MajorStar : std::uint8_t {
    TuVi, ThienCo, ThaiDuong, VuKhuc, ThienDong, LiemTrinh,        // emperor group
    ThienPhu, ThaiAm, ThamLang, CuMon, ThienTuong, ThienLuong, ThatSat, PhaQuan,  // Thien Phu group
};
inline constexpr int kMajorStarCount = 14;

// Step 10: lunarDayNumber, emperorPos and the "TU* VI" line.
void PlaceEmperor(const ChartInput& input, ChartSheet& sheet, ChartState& state);
// Step 11: the layout for emperorPos; nothing when it is 0.
void PlaceMajorStars(const ChartInput& input, ChartSheet& sheet, ChartState& state);

// Where the layout puts `star` for an emperor at `emperorPos` (1..12).
RingPos MajorStarPos(MajorStar star, RingPos emperorPos);
// The star's place among the lines the layout gives its palace (0 = first), so a later
// step can keep their order; TU* VI is always first in its palace.
int MajorStarRankInPalace(MajorStar star, RingPos emperorPos);
// The palace whose lines hold the emperor's own line, kNoPos when no palace does; for
// readers of a finished sheet, which keeps no emperorPos.
RingPos EmperorPosIn(const ChartSheet& sheet);

}  // namespace orvan
