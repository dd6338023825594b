// The one layout every painter draws: palaces in their cells, the centre's rows with the
// captions of the view, and the layers' texts in their slots.

#include <gtest/gtest.h>

#include "draw/chart_layout.h"
#include "reading/spelling.h"

namespace orvan::draw {
namespace {

TEST(ChartLayout, EveryPalaceHasOneCellOnTheEdge) {
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
        const Cell cell = CellOf(pos);
        EXPECT_FALSE(IsCentre(cell.row, cell.column)) << pos;
        EXPECT_EQ(PalaceAt(cell.row, cell.column), pos);
    }
    for (const Cell centre : {Cell{1, 1}, Cell{1, 2}, Cell{2, 1}, Cell{2, 2}})
        EXPECT_EQ(PalaceAt(centre.row, centre.column), kNoPos);
    EXPECT_EQ(PalaceAt(4, 0), kNoPos);
}

// Captions and input words: the engine's view keeps its bytes, the Vietnamese view words
// them as the window does.
TEST(ChartLayout, CentreRowsInEachView) {
    ChartInput in;
    in.name = "Lan";
    in.sex = "Nu";
    in.lunarDay = "15";
    in.lunarMonth = "8";
    in.yearStem = "Qui";
    in.yearBranch = "Hoi";
    in.hour = "21:00 - 22:59 (Hoi)";
    ChartSheet sheet;
    sheet.yinYangLabel = "Am Nu";
    sheet.destinyElement = "Thu?y Me^.nh";
    sheet.bureau = "MO^.C TAM CU.C";
    struct Case { CentreField field; std::string_view viqrCaption, viqrValue, caption, value; };
    constexpr Case kCases[] = {
        {CentreField::Name,      "Name:",    "Lan",                 "Họ tên:",    "Lan"},
        {CentreField::Sex,       "Sex:",     "Nu",                  "Giới tính:", "Nữ"},
        {CentreField::LunarDate, "A^m Lich", "",                    "Âm lịch",    ""},
        {CentreField::Day,       "Nga`y:",   "15",                  "Ngày:",      "15"},
        {CentreField::Month,     "Tha'ng:",  "8",                   "Tháng:",     "8"},
        {CentreField::Year,      "Na(m:",    "Qui Hoi",             "Năm:",       "Quý Hợi"},
        {CentreField::Hour,      "Gio*`:",   "21:00 - 22:59 (Hoi)", "Giờ:",       "21:00 - 22:59 (Hợi)"},
        {CentreField::Age,       "Tuoi:",    "Am Nu",               "Tuổi:",      "Âm Nữ"},
        {CentreField::Destiny,   "Menh:",    "Thu?y Me^.nh",        "Mệnh:",      "Thủy Mệnh"},
        {CentreField::Bureau,    "Cuc:",     "MO^.C TAM CU.C",      "Cục:",       "MỘC TAM CỤC"},
    };
    const ChartDrawing viqr = LayoutChart(sheet, in, nullptr);
    // An hour outside the window's list still names its branch in letters.
    in.hour = "11:00 - 12:59 (Ti)";
    EXPECT_EQ(Row(LayoutChart(sheet, in, &reading::ToVietnamese), CentreField::Hour).value, "11:00 - 12:59 (Tý)");
    EXPECT_EQ(Row(LayoutChart(sheet, in, nullptr), CentreField::Hour).value, "11:00 - 12:59 (Ti)");
    in.hour = "21:00 - 22:59 (Hoi)";
    const ChartDrawing shown = LayoutChart(sheet, in, &reading::ToVietnamese);
    ASSERT_EQ(viqr.centre.size(), std::size(kCases));
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        const Case& c = kCases[i];
        SCOPED_TRACE(c.viqrCaption);
        EXPECT_EQ(viqr.centre[i].field, c.field);  // the rows stand in this order
        EXPECT_EQ(Row(viqr, c.field).caption, c.viqrCaption);
        EXPECT_EQ(Row(viqr, c.field).value, c.viqrValue);
        EXPECT_EQ(Row(shown, c.field).caption, c.caption);
        EXPECT_EQ(Row(shown, c.field).value, c.value);
    }
}

TEST(ChartLayout, PalaceSlotsAndLayerTexts) {
    ChartSheet sheet;
    sheet.Palace(4).Append({28, "VU~ KHU'C", 0});
    sheet.Palace(4).Append({0, "Va(n  Khu'c", 1});
    sheet.Palace(4).Append({0, "Ho'a Quye^`n", 0});
    sheet.smallLimits[3] = "Mui";
    ChartExtras extras;
    extras.palaces[3].heading = "Kỷ";
    extras.palaces[3].lineSuffixes = {" (M)", "", " (H)"};
    extras.palaces[3].moreLines = {{"L. Thái Tuế", "flowing"}};
    extras.centreLines = {"Năm xem: 2026 Bính Ngọ"};

    const ChartDrawing d = LayoutChart(sheet, ChartInput{}, &reading::ToVietnamese, &extras);
    const PalaceDrawing& ty = d.palaces[3];
    EXPECT_EQ(ty.pos, 4);
    EXPECT_EQ(ty.cell, (Cell{0, 0}));
    EXPECT_EQ(ty.branchKey, "Ty");
    EXPECT_EQ(ty.branch, "Tỵ");
    EXPECT_EQ(ty.heading, "Kỷ");
    EXPECT_EQ(ty.smallLimit, "Mùi");
    ASSERT_EQ(ty.lines.size(), 3u);
    EXPECT_EQ(ty.lines[0].lead, 28u);
    EXPECT_EQ(ty.lines[0].text, "VŨ KHÚC");
    EXPECT_EQ(ty.lines[0].suffix, " (M)");
    EXPECT_EQ(ty.lines[1].text, "Văn Khúc");
    EXPECT_EQ(ty.lines[1].trail, 1u);
    EXPECT_EQ(ty.lines[1].viqr, "Va(n  Khu'c");
    EXPECT_EQ(ty.lines[2].suffix, " (H)");
    ASSERT_EQ(ty.moreLines.size(), 1u);
    EXPECT_EQ(ty.moreLines[0].kind, "flowing");
    EXPECT_EQ(d.centreLayerLines, extras.centreLines);
    EXPECT_TRUE(d.layers);

    const ChartDrawing plain = LayoutChart(sheet, ChartInput{}, nullptr);
    EXPECT_EQ(plain.palaces[3].branch, "Ty");
    EXPECT_EQ(plain.palaces[3].lines[1].text, "Va(n  Khu'c");
    EXPECT_TRUE(plain.palaces[3].heading.empty());
    EXPECT_FALSE(plain.layers);
}

}  // namespace
}  // namespace orvan::draw
