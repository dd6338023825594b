#include "cli/batch_lines.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/chart_json.h"

namespace orvan::cli {
namespace {

// What the observer saw of one line.
struct Seen {
    std::string yearBranch;
    ChartResult result;
    int lifePalacePos;
};

// The observer sees every charted line with the input it was read into and the sheet as
// its object shows it, and no bad or empty line; the output is the command's.
TEST(RunBatch, ObserverSeesEachChartedLineWithItsSheet) {
    std::istringstream in(
        "{\"yearBranch\":\"Dan\"}\n"
        "{\"lunarDay\":3}\n"
        "\n"
        "{\"yearBranch\":\"Suu\"}\n");
    std::ostringstream out;
    std::ostringstream err;
    std::vector<Seen> seen;
    std::string objects;
    const int status = RunBatch({}, {in, out, err}, [&](const ChartInput& input, const ChartSheet& sheet, ChartResult r,
                                                      const reading::Layers* layers) {
        EXPECT_EQ(layers, nullptr);
        seen.push_back({input.yearBranch, r, sheet.lifePalacePos});
        AppendChartJson(objects, r, sheet);
        objects += '\n';
    });
    EXPECT_EQ(status, 2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].yearBranch, "Dan");
    EXPECT_EQ(seen[0].result, ChartResult::Accepted);
    EXPECT_EQ(seen[0].lifePalacePos, 1);  // month 1 and the Ti hour put the life palace in Dan
    EXPECT_EQ(seen[1].yearBranch, "Suu");
    EXPECT_EQ(seen[1].result, ChartResult::Rejected);
    EXPECT_EQ(seen[1].lifePalacePos, 0);  // a fresh sheet, untouched

    // The command's output is the observed objects with the bad line's error in its place.
    const std::string& text = out.str();
    const std::size_t first = text.find('\n') + 1;
    const std::size_t second = text.find('\n', first) + 1;
    EXPECT_EQ(text.substr(first, second - first), "{\"error\":\"line 2: value of \\\"lunarDay\\\" is not a string\"}\n");
    EXPECT_EQ(text.substr(0, first) + text.substr(second), objects);
}

}  // namespace
}  // namespace orvan::cli
