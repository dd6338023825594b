// Over every valid birth input: the layers never change the sheet, every text the chart
// can show has a reviewed spelling, and every chart gets its full set of layers.

#include <gtest/gtest.h>

#include <set>
#include <cstdint>
#include <string>
#include <vector>

#include "reading/layers.h"
#include "reading/spelling.h"

namespace orvan::reading {
namespace {

bool SameSheet(const ChartSheet& a, const ChartSheet& b) {
    if (a.yinYangLabel != b.yinYangLabel || a.destinyElement != b.destinyElement || a.bureau != b.bureau ||
        a.smallLimits != b.smallLimits || a.lifePalacePos != b.lifePalacePos)
        return false;
    for (std::size_t p = 0; p < kPalaceCount; ++p) {
        const auto x = a.palaces[p].Lines();
        const auto y = b.palaces[p].Lines();
        if (!std::equal(x.begin(), x.end(), y.begin(), y.end())) return false;
    }
    return true;
}

// A lunar year of this input's stem and branch: the person is 42 to 101 in 2024.
int BirthYearOf(const ChartInput& in) {
    for (int year = 1924; year <= 1983; ++year)
        if (!BirthYearContradicts(in, year)) return year;
    return 0;
}

template <typename F>
void ForEachValidInput(F f) {
    ChartInput in;
    for (int s = 0; s < kStemCount; ++s)
        for (int b = s % 2; b < kBranchCount; b += 2)
            for (int d = 1; d <= 30; ++d)
                for (int m = 1; m <= 12; ++m)
                    for (int h = 0; h < kBranchCount; ++h)
                        for (const char* sex : {"Nam", "Nu"}) {
                            in.yearStem = kStemNames[static_cast<std::size_t>(s)];
                            in.yearBranch = kBranchNames[static_cast<std::size_t>(b)];
                            in.lunarDay = std::to_string(d);
                            in.lunarMonth = std::to_string(m);
                            in.hour = kHourItems[static_cast<std::size_t>(h)];
                            in.sex = sex;
                            f(in);
                        }
}

TEST(WholeSpace, LayersLeaveTheSheetAsItWasAndCoverEveryChart) {
    ChartSheet plain, read;
    Layers layers;
    LayerInput extra;
    extra.viewingYear = 2024;
    extra.solarDate = SolarDate{1990, 5, 17};
    std::set<std::string> texts;
    // Line texts are the engine's literals: a filter on their addresses keeps the set
    // from being asked a hundred million times.
    std::vector<const char*> seen(4096, nullptr);
    auto Collect = [&](std::string_view text) {
        const char*& slot = seen[(reinterpret_cast<std::uintptr_t>(text.data()) >> 1) % seen.size()];
        if (slot == text.data()) return;
        slot = text.data();
        texts.emplace(text);
    };
    long long charts = 0, failures = 0;
    ForEachValidInput([&](const ChartInput& in) {
        plain.Reset();
        read.Reset();
        ASSERT_EQ(BuildChart(in, plain), ChartResult::Accepted);
        BuildChart(in, read);
        extra.birthYear = BirthYearOf(in);
        ReadLayers(in, read, extra, layers);
        ++charts;
        const bool complete = layers.palaceStems && layers.centre.year && layers.centre.month &&
                              layers.centre.day && layers.centre.hour && layers.centre.napAm &&
                              layers.centre.lifeLord.Known() && layers.centre.bodyLord.Known() &&
                              layers.centre.destinyBureau.Known() && layers.centre.yinYangHarmony.Known() &&
                              layers.viewingYear.smallLimitPos != kNoPos && layers.viewingYear.marks.size() == 4 &&
                              layers.viewingYear.decadePos != kNoPos;
        bool placed = true;
        for (const FlowingStar& s : layers.viewingYear.stars) placed = placed && s.pos != kNoPos;
        for (const YearMark& m : layers.viewingYear.marks) placed = placed && m.pos != kNoPos;
        if (!SameSheet(plain, read) || !complete || !placed) {
            if (++failures < 5)
                ADD_FAILURE() << in.yearStem << " " << in.yearBranch << " " << in.lunarDay << "/" << in.lunarMonth
                              << " " << in.hour << " " << in.sex << (SameSheet(plain, read) ? " incomplete" : " changed");
        }
        for (const PalaceBox& box : read.palaces)
            for (const PalaceLine& line : box.Lines()) Collect(line.text);
        for (const std::string& t : read.smallLimits) Collect(t);
        Collect(read.yinYangLabel);
        Collect(read.destinyElement);
        Collect(read.bureau);
    });
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(charts, 518400);
    texts.erase("");
    for (const std::string& t : texts) EXPECT_NE(FindSpelling(t), nullptr) << "no spelling for \"" << t << "\"";
    EXPECT_GT(texts.size(), 200u);
}

}  // namespace
}  // namespace orvan::reading
