#include "chart/vocabulary.h"

namespace orvan {

std::optional<Stem> FindStem(std::string_view text) {
    for (int i = 0; i < kStemCount; ++i)
        if (kStemNames[static_cast<std::size_t>(i)] == text) return static_cast<Stem>(i);
    return std::nullopt;
}

std::optional<Branch> FindBranch(std::string_view text) {
    for (int i = 0; i < kBranchCount; ++i)
        if (kBranchNames[static_cast<std::size_t>(i)] == text) return static_cast<Branch>(i);
    return std::nullopt;
}

ChartDirection DirectionOfLabel(std::string_view yinYangLabel) {
    return (yinYangLabel == kDuongNam || yinYangLabel == kAmNu) ? ChartDirection::Forward
                                                                : ChartDirection::Backward;
}

int HourIndex(std::string_view hourText) {
    int result = 0;
    for (int i = 0; i < kBranchCount; ++i)
        if (hourText.find(kBranchNames[static_cast<std::size_t>(i)]) != std::string_view::npos)
            result = i;
    return result;
}

int ParseNumber(std::string_view text) {
    std::size_t i = 0;
    // Blanks as the C library's isspace sees them in the "C" locale.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kParseLimit) value = kParseLimit;
    }
    return static_cast<int>(negative ? -value : value);
}

}  // namespace orvan
