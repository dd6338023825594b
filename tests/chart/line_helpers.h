#pragma once
// Palace lines in the notation the rule tables use, [N] "text" +M, so a failing
// comparison shows the spaces as counts.

#include <initializer_list>
#include <string>
#include <vector>

#include "chart/chart_sheet.h"

namespace orvan::testing {

inline std::string Notation(const PalaceLine& line) {
    std::string out;
    if (line.lead > 0) out += "[" + std::to_string(line.lead) + "] ";
    out += "\"" + std::string(line.text) + "\"";
    if (line.trail > 0) out += " +" + std::to_string(line.trail);
    return out;
}

inline std::vector<std::string> Notation(std::initializer_list<PalaceLine> lines) {
    std::vector<std::string> out;
    for (const PalaceLine& line : lines) out.push_back(Notation(line));
    return out;
}

inline std::vector<std::string> Lines(const PalaceBox& box) {
    std::vector<std::string> out;
    for (const PalaceLine& line : box.Lines()) out.push_back(Notation(line));
    return out;
}

// Every line of the sheet, palace by palace in RingPos order, for whole-sheet comparisons.
inline std::vector<std::string> AllLines(const ChartSheet& sheet) {
    std::vector<std::string> out;
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
        out.push_back(std::string(Name(BranchAt(pos))) + ":");
        for (const std::string& line : Lines(sheet.Palace(pos))) out.push_back("  " + line);
    }
    return out;
}

// The palaces holding `line` (in notation), in RingPos order.
inline std::vector<Branch> PalacesOf(const ChartSheet& sheet, const std::string& line) {
    std::vector<Branch> out;
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos)
        for (const std::string& l : Lines(sheet.Palace(pos)))
            if (l == line) out.push_back(BranchAt(pos));
    return out;
}

inline std::size_t LineCount(const ChartSheet& sheet) {
    std::size_t n = 0;
    for (const PalaceBox& box : sheet.palaces) n += box.Size();
    return n;
}

}  // namespace orvan::testing
