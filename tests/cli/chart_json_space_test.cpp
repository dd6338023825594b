// The chart writer copies the engine's texts without escaping them. That holds only while
// no text of any chart needs an escape: checked here over every valid input, and the
// copying writer checked against the escaping one (through a converter that changes
// nothing) on a spread of them.

#include <gtest/gtest.h>

#include <string>

#include "chart/chart_sheet.h"
#include "chart/vocabulary.h"
#include "cli/chart_json.h"
#include "cli/layers_view.h"
#include "reading/layers.h"

namespace orvan::cli {
namespace {

std::string Same(std::string_view text) { return std::string(text); }

TEST(ChartJsonSpace, NoTextOfAnyValidChartNeedsEscaping) {
    ChartInput input;
    ChartSheet sheet;
    reading::Layers layers;
    reading::LayerInput extra;
    extra.viewingYear = 2024;
    std::string fast, escaped;
    long charts = 0, compared = 0;
    for (const char* sex : {"Nam", "Nu"})
        for (int day = 1; day <= 30; ++day)
            for (int month = 1; month <= 12; ++month)
                for (int stem = 0; stem < kStemCount; ++stem)
                    for (int branch = 0; branch < kBranchCount; ++branch)
                        for (std::string_view hour : kHourItems) {
                            input.sex = sex;
                            input.lunarDay = std::to_string(day);
                            input.lunarMonth = std::to_string(month);
                            input.yearStem = Name(static_cast<Stem>(stem));
                            input.yearBranch = Name(static_cast<Branch>(branch));
                            input.hour = hour;
                            sheet.Reset();
                            const ChartResult result = BuildChart(input, sheet);
                            ++charts;
                            bool clean = !NeedsJsonEscape(sheet.yinYangLabel) && !NeedsJsonEscape(sheet.destinyElement) &&
                                         !NeedsJsonEscape(sheet.bureau);
                            for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
                                clean = clean && !NeedsJsonEscape(sheet.SmallLimit(pos));
                                for (const PalaceLine& line : sheet.Palace(pos).Lines()) clean = clean && !NeedsJsonEscape(line.text);
                            }
                            ASSERT_TRUE(clean) << input.lunarDay << ' ' << input.lunarMonth << ' ' << input.yearStem << ' '
                                               << input.yearBranch << ' ' << input.hour;
                            if (charts % 211 != 0) continue;
                            ++compared;
                            reading::ReadLayers(input, sheet, extra, layers);
                            fast.clear(), escaped.clear();
                            AppendChartJsonWithLayers(fast, result, sheet, &layers);
                            AppendChartJsonWithLayers(escaped, result, sheet, &layers, &Same);
                            ASSERT_EQ(fast, escaped);
                        }
    EXPECT_EQ(charts, 2L * 30 * 12 * 10 * 12 * 12);
    EXPECT_GT(compared, 4000);
}

}  // namespace
}  // namespace orvan::cli
