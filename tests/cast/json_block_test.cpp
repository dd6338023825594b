// The block writer moves short texts and padding in fixed-width pieces: every length on both
// sides of each piece's width must come out whole, and a block that outgrows its first room
// must keep what it wrote.

#include "cast/json_block.h"

#include <gtest/gtest.h>

#include <string>

#include "cast/chart_json.h"
#include "chart/chart_sheet.h"

namespace orvan::cast {
namespace {

TEST(JsonBlock, TextsAndPaddingOfEveryWidthComeOutWhole) {
    std::string source;
    for (int i = 0; i < 80; ++i) source += static_cast<char>('a' + i % 26);
    for (std::size_t length = 0; length <= source.size(); ++length) {
        for (std::size_t spaces : {0, 1, 7, 31, 32, 33, 64, 65, 255}) {
            SCOPED_TRACE(testing::Message() << length << " bytes, " << spaces << " spaces");
            std::string out = "[";
            {
                JsonBlock j(out, length + spaces + 2);
                j.Spaces(spaces);
                j.Raw(std::string_view(source).substr(0, length));
                j.Char('|');
            }
            EXPECT_EQ(out, "[" + std::string(spaces, ' ') + source.substr(0, length) + "|");
        }
    }
}

TEST(JsonBlock, ReserveKeepsWhatWasWritten) {
    std::string out = "head";
    std::string expected = out;
    {
        JsonBlock j(out, 4);
        for (int i = 0; i < 500; ++i) {
            j.Reserve(300);
            j.Spaces(200);
            j.Raw("xyz");
            expected += std::string(200, ' ') + "xyz";
        }
    }
    EXPECT_EQ(out, expected);
}

std::string Same(std::string_view text) { return std::string(text); }

// Lines far longer and more numerous than an engine's chart, past the writer's first guess
// of their room: written as the escaping writer writes them.
TEST(ChartJson, LongAndManyLinesAsTheEscapingWriterWritesThem) {
    static const std::string kLong(300, 'Q');
    ChartSheet sheet;
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos)
        for (int i = 0; i < 40 * pos; ++i)
            sheet.Palace(pos).Append({static_cast<std::uint8_t>(i % 256), std::string_view(kLong).substr(0, i % 301),
                                      static_cast<std::uint8_t>(255 - i % 256)});
    std::string fast, escaped;
    AppendChartJson(fast, ChartResult::Accepted, sheet);
    AppendChartJson(escaped, ChartResult::Accepted, sheet, &Same);
    EXPECT_GT(fast.size(), 1'000'000u);
    EXPECT_EQ(fast, escaped);
}

// A line of up to 96 bytes goes out as a fixed run of spaces with its text over it, a
// longer one piece by piece: lines on both sides of that bound, with texts on both sides
// of the copy's widths, are written as the escaping writer writes them.
TEST(ChartJson, LinesAtTheBoundsOfTheFixedWidthWriteComeOutWhole) {
    static const std::string kText = "Thie^n Kho^'c Tha'i Tue^'";
    struct Bounds { std::uint8_t lead; std::size_t size; std::uint8_t trail; };
    // clang-format off
    constexpr Bounds kCases[] = {
        {0, 0, 0},  {0, 1, 0},   {0, 15, 0},  {0, 16, 0},  {0, 17, 0},  {80, 16, 0}, {80, 16, 1},
        {81, 15, 0}, {79, 17, 0}, {95, 1, 0}, {96, 0, 0},  {96, 1, 0},  {0, 16, 80}, {0, 16, 81},
        {49, 14, 33}, {49, 14, 34}, {28, 0, 68}, {28, 0, 69}, {33, 2, 0}, {255, 16, 255},
    };
    // clang-format on
    ChartSheet sheet;
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        const Bounds& c = kCases[i];
        sheet.Palace(static_cast<RingPos>(1 + i % kPalaceCount)).Append({c.lead, std::string_view(kText).substr(0, c.size), c.trail});
    }
    std::string fast, escaped;
    AppendChartJson(fast, ChartResult::Accepted, sheet);
    AppendChartJson(escaped, ChartResult::Accepted, sheet, &Same);
    EXPECT_EQ(fast, escaped);
}

}  // namespace
}  // namespace orvan::cast
