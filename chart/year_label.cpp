#include "chart/year_label.h"

namespace orvan {

bool YearParityMatches(const ChartInput& input) { return YearParityMatches(ReadInputFacts(input)); }

bool YearParityMatches(const InputFacts& facts) {
    if (!facts.stem || !facts.branch) return true;
    return IsYang(*facts.stem) == IsYang(*facts.branch);
}

void WriteYinYangLabel(const ChartInput& input, ChartSheet& sheet, ChartState& state) {
    // Only a known yin stem turns the part to "Am"; anything else stays "Duong".
    const std::optional<Stem> stem = FactsOf(input, state).stem;
    const bool yin = stem && !IsYang(*stem);
    const bool male = input.sex == "Nam";
    const std::string_view label =
        yin ? (male ? kAmNam : kAmNu) : (male ? kDuongNam : kDuongNu);
    SetText(sheet.yinYangLabel, label);
    state.direction = DirectionOfLabel(label);
}

}  // namespace orvan
