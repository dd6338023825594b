#include "chart/year_label.h"

namespace orvan {

bool YearParityMatches(const ChartInput& input) {
    const std::optional<Stem> stem = FindStem(input.yearStem);
    const std::optional<Branch> branch = FindBranch(input.yearBranch);
    if (!stem || !branch) return true;
    return IsYang(*stem) == IsYang(*branch);
}

void WriteYinYangLabel(const ChartInput& input, ChartSheet& sheet, ChartState& state) {
    // Only a known yin stem turns the part to "Am"; anything else stays "Duong".
    const std::optional<Stem> stem = FindStem(input.yearStem);
    const bool yin = stem && !IsYang(*stem);
    const bool male = input.sex == "Nam";
    const std::string_view label =
        yin ? (male ? kAmNam : kAmNu) : (male ? kDuongNam : kDuongNu);
    sheet.yinYangLabel.assign(label);
    state.direction = DirectionOfLabel(label);
}

}  // namespace orvan
