#pragma once
// The viewing year: its stem and branch, the lunar age, the decade and small-limit palaces
// of that year, the flowing stars and the year's four transformations. Placed by the
// engine's own rules with the viewing year's stem and branch and the person's direction.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "chart/chart_sheet.h"
#include "reading/layer_input.h"
#include "reading/pillars.h"

namespace orvan::reading {

struct FlowingStar {
    std::string_view key;   // "LuuThaiTue"
    std::string_view text;  // VIQR display, "L. Tha'i Tue^'"
    RingPos pos = kNoPos;
    friend bool operator==(const FlowingStar&, const FlowingStar&) = default;
};

struct YearMark {
    std::string_view key;      // "LuuHoaLoc"
    std::string_view text;     // "L. Ho'a Lo^.c"
    std::string_view starKey;  // the carrying star, "LiemTrinh"
    RingPos pos = kNoPos;      // where the chart has that star; kNoPos when it has none
    friend bool operator==(const YearMark&, const YearMark&) = default;
};

inline constexpr std::size_t kFlowingStarCount = 9;

struct ViewingYearLayer {
    int year = 0;
    Pillar pillar{Stem::Giap, Branch::Ti};
    std::optional<int> birthYear;   // the one the age was counted from (given, or the birth moment's)
    std::optional<int> age;         // lunar age, from age 1 in the birth year; needs the birth year
    RingPos decadePos = kNoPos;     // the palace whose decade holds the age
    RingPos smallLimitPos = kNoPos; // the palace whose small-limit text is the year's branch
    std::array<FlowingStar, kFlowingStarCount> stars{};
    // Hoa Loc, Quyen, Khoa, Ky in order; an hour star that carries a mark gives one entry
    // per hour branch the hour text names, as the natal marks do.
    std::vector<YearMark> marks;
};

void ReadViewingYear(const ChartInput& input, const ChartSheet& sheet, const LayerInput& extra,
                     ViewingYearLayer& out);
// The same with the input's texts already parsed.
void ReadViewingYear(const InputFacts& facts, const ChartSheet& sheet, const LayerInput& extra,
                     ViewingYearLayer& out);

// The lunar age in `viewingYear` of a person born in lunar year `birthYear`; nothing before
// the birth year.
std::optional<int> LunarAge(int birthYear, int viewingYear);

// The display texts of the flowing stars and the year's marks, for the spelling checks.
std::vector<std::string_view> ViewingYearTexts();

}  // namespace orvan::reading
