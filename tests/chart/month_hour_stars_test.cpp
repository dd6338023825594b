/*
 * Checks the palaces and line order of the stars counted from the lunar month and from the hour.
 * MonthChart and HourChart each run a single placing step on an empty sheet, so the line counts
 * belong to that step alone, and the number read from the text comes back through the caller's
 * ChartState. Expected palaces are found by counting steps around the ring from a start palace.
 * Holds ignores order, so palaces shared by several stars are compared as full line lists in tests
 * of their own.
 */
#include "chart/month_hour_stars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/chart/line_helpers.h"

namespace orvan {
namespace {

using testing::LineCount;
using testing::Lines;
using enum Branch;

// Written as Notation prints them: a lead of 0 is left out, so the lines without [49] have none.
// The double blanks in the Van Xuong and Van Khuc texts are part of the text and must stay.
const std::string kTaPhu = "\"Ta? Phu`\"";
const std::string kHuuBat = "\"Hu*~u Ba^.t\"";
const std::string kThienHinh = "[49] \"Thie^n Hi`nh\"";
const std::string kThienGiai = "[49] \"Thie^n Gia?i\"";
const std::string kDiaGiai = "[49] \"-Di.a Gia?i\"";
const std::string kThienY = "[49] \"Thie^n Y\"";
const std::string kThienRieu = "[49] \"Thie^n Rieu\"";
const std::string kDiaKhong = "[49] \"-Di.a Kho^ng\"";
const std::string kDiaKiep = "[49] \"-Di.a Kie^'p\"";
const std::string kVanXuong = "\"Va(n  Xu*o*ng\"";
const std::string kVanKhuc = "\"Va(n  Khu'c\"";
const std::string kThaiPhu = "\"Thai Phu.\"";
const std::string kPhongCao = "\"Phong Ca'o\"";

bool Holds(const ChartSheet& sheet, RingPos pos, const std::string& line) {
    for (const std::string& l : Lines(sheet.Palace(pos)))
        if (l == line) return true;
    return false;
}

ChartSheet MonthChart(const std::string& month, ChartState& state) {
    ChartInput input;
    input.lunarMonth = month;
    ChartSheet sheet;
    PlaceMonthStars(input, sheet, state);
    return sheet;
}

ChartSheet HourChart(const std::string& hour, ChartState& state) {
    ChartInput input;
    input.hour = hour;
    ChartSheet sheet;
    PlaceHourStars(input, sheet, state);
    return sheet;
}

// The stars are counted from their starting palaces: month 1 (or hour Ti) stands on the
// start, and each later month (hour) moves one palace on.
TEST(MonthStars, EveryMonthCountsFromTheStartPalaces) {
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        ChartState state;
        const ChartSheet sheet = MonthChart(std::to_string(m), state);
        const int k = m - 1;
        EXPECT_EQ(state.lunarMonthNumber, m);
        // Seven lines in all, with seven different ones found below, leave no room for an extra or
        // repeated line.
        EXPECT_EQ(LineCount(sheet), 7u);
        EXPECT_EQ(TaPhuPos(m), Move(PosOf(Thin), k));
        // Huu Bat runs against the ring while the other stars run with it. In month 4 Ta Phu
        // reaches 3 + 3 = 6 and Huu Bat 9 - 3 = 6, so both stand in Mui.
        EXPECT_EQ(HuuBatPos(m), Move(PosOf(Tuat), -k));
        EXPECT_TRUE(Holds(sheet, TaPhuPos(m), kTaPhu));
        EXPECT_TRUE(Holds(sheet, HuuBatPos(m), kHuuBat));
        EXPECT_TRUE(Holds(sheet, Move(PosOf(Dau), k), kThienHinh));
        EXPECT_TRUE(Holds(sheet, Move(PosOf(Than), k), kThienGiai));
        EXPECT_TRUE(Holds(sheet, Move(PosOf(Mui), k), kDiaGiai));
        EXPECT_TRUE(Holds(sheet, Move(PosOf(Suu), k), kThienY));
        EXPECT_TRUE(Holds(sheet, Move(PosOf(Suu), k), kThienRieu));
    }
}

struct SharedPalaceCase { int month; Branch palace; std::vector<std::string> lines; };

// The order of a pair can change with the month: Huu Bat stands above Thien Giai in month 2 but
// below it in month 8. Thien Y and Thien Rieu share a palace in every month, since both count from
// Suu.
TEST(MonthStars, SharedPalacesKeepTheMonthsAppendOrder) {
    const SharedPalaceCase cases[] = {
        {1, Suu, {kThienY, kThienRieu}},
        {2, Dau, {kHuuBat, kThienGiai}},
        {2, Dan, {kThienY, kThienRieu}},
        {4, Mui, {kTaPhu, kHuuBat}},
        {4, Thin, {kThienY, kThienRieu}},
        {8, Mao, {kThienGiai, kHuuBat}},
        {10, Suu, {kTaPhu, kHuuBat}},
        {12, Ti, {kThienY, kThienRieu}},
    };
    for (const SharedPalaceCase& c : cases) {
        SCOPED_TRACE(c.month);
        ChartState state;
        const ChartSheet sheet = MonthChart(std::to_string(c.month), state);
        EXPECT_EQ(Lines(sheet.Palace(c.palace)), c.lines);
    }
}

struct MonthTextCase { const char* text; int number; std::size_t lines; };

// A number outside 1 to 12 is still stored, so 13 and -1 reach the state while the sheet stays
// empty. Letters after the digits are ignored, as in 12x.
TEST(MonthStars, MonthTextIsReadAsANumber) {
    const MonthTextCase cases[] = {
        {"01", 1, 7}, {" 3", 3, 7}, {"12x", 12, 7}, {"13", 13, 0},
        {"0", 0, 0},  {"", 0, 0},   {"ab", 0, 0},   {"-1", -1, 0},
    };
    for (const MonthTextCase& c : cases) {
        SCOPED_TRACE(c.text);
        ChartState state;
        const ChartSheet sheet = MonthChart(c.text, state);
        EXPECT_EQ(state.lunarMonthNumber, c.number);
        EXPECT_EQ(LineCount(sheet), c.lines);
    }
}

// Van Xuong and Van Khuc take an hour number rather than a month, but the same bounds of 1 to 12
// apply.
TEST(MonthStars, QueriesAnswerNoneOutsideTheTwelveMonths) {
    for (int m : {-1, 0, 13, 99}) {
        EXPECT_EQ(TaPhuPos(m), kNoPos) << m;
        EXPECT_EQ(HuuBatPos(m), kNoPos) << m;
        EXPECT_EQ(VanXuongPos(m), kNoPos) << m;
        EXPECT_EQ(VanKhucPos(m), kNoPos) << m;
    }
}

TEST(HourStars, EveryHourItemCountsFromTheStartPalaces) {
    for (int i = 0; i < kBranchCount; ++i) {
        const std::string hour(kHourItems[static_cast<std::size_t>(i)]);
        SCOPED_TRACE(hour);
        ChartState state;
        const ChartSheet sheet = HourChart(hour, state);
        // The hour items run in branch order from Ti, so index 0 is hour 1 and k is the number of
        // steps from the start palace.
        const int h = i + 1;
        const int k = h - 1;
        EXPECT_EQ(state.hourNumber, h);
        EXPECT_EQ(LineCount(sheet), 6u);
        EXPECT_EQ(VanXuongPos(h), Move(PosOf(Tuat), -k));
        EXPECT_EQ(VanKhucPos(h), Move(PosOf(Thin), k));
        // Dia Khong and Van Xuong count backwards, the other four forwards. Hour Mao has k = 3, so
        // Van Xuong at 9 - 3 and Van Khuc at 3 + 3 meet in 6 (Mui).
        EXPECT_TRUE(Holds(sheet, Move(PosOf(Hoi), -k), kDiaKhong));
        EXPECT_TRUE(Holds(sheet, Move(PosOf(Hoi), k), kDiaKiep));
        EXPECT_TRUE(Holds(sheet, VanXuongPos(h), kVanXuong));
        EXPECT_TRUE(Holds(sheet, VanKhucPos(h), kVanKhuc));
        EXPECT_TRUE(Holds(sheet, Move(PosOf(Ngo), k), kThaiPhu));
        EXPECT_TRUE(Holds(sheet, Move(PosOf(Dan), k), kPhongCao));
    }
}

struct HourSharedCase { const char* hour; Branch palace; std::vector<std::string> lines; };

// Each pair meets in two hours six apart and keeps the same order both times. Dia Khong and Dia
// Kiep share Hoi in hour Ti, and in hour Ngo 10 - 6 and 10 + 6 both fold to 4 (Ty).
TEST(HourStars, SharedPalacesKeepTheSetOrder) {
    const HourSharedCase cases[] = {
        {"11:00 - 12:59 (Ti)", Hoi, {kDiaKhong, kDiaKiep}},
        {"11:00 - 12:59 (Ngo)", Ty, {kDiaKhong, kDiaKiep}},
        {"05:00 - 06:59 (Mao)", Mui, {kVanXuong, kVanKhuc}},
        {"17:00 - 18:59 (Dau)", Suu, {kVanXuong, kVanKhuc}},
        {"03:00 - 04:59 (Dan)", Than, {kVanXuong, kThaiPhu}},
        {"15:00 - 16:59 (Than)", Dan, {kVanXuong, kThaiPhu}},
        {"07:00 - 08:59 (Thin)", Ngo, {kVanXuong, kPhongCao}},
        {"19:00 - 20:59 (Tuat)", Ti, {kVanXuong, kPhongCao}},
    };
    for (const HourSharedCase& c : cases) {
        SCOPED_TRACE(c.hour);
        ChartState state;
        const ChartSheet sheet = HourChart(c.hour, state);
        EXPECT_EQ(Lines(sheet.Palace(c.palace)), c.lines);
    }
}

struct HourTextCase { const char* hour; int hourNumber; std::size_t lines; };

// Every branch name in the text gives a set of six; the last one found, in branch
// order, is the hour number.
TEST(HourStars, EveryBranchNameInTheTextGivesASet) {
    // Three names give 3 * 6 = 18 lines, and Dau, tenth from Ti, sets the hour number although it
    // comes first in the text. Lower case or a bare time range holds no name, which leaves the
    // number at 0.
    const HourTextCase cases[] = {
        {"Ti Suu", 2, 12},
        {"Suu Ti", 2, 12},
        {"Hoi Ti", 12, 12},
        {"(Dau)(Mao)(Dan)", 10, 18},
        {"ti", 0, 0},
        {"", 0, 0},
        {"11:00 - 12:59", 0, 0},
    };
    for (const HourTextCase& c : cases) {
        SCOPED_TRACE(c.hour);
        ChartState state;
        const ChartSheet sheet = HourChart(c.hour, state);
        EXPECT_EQ(state.hourNumber, c.hourNumber);
        EXPECT_EQ(LineCount(sheet), c.lines);
    }
}

// Within one hour these two stars stand a palace apart, at 9 - k and 10 - k, so a palace holding
// both reveals the order of the two sets.
TEST(HourStars, EarlierBranchSetStandsAboveWhateverTheTextOrder) {
    // Ti puts Van Xuong in Tuat, Suu puts Dia Khong there.
    for (const char* hour : {"Ti Suu", "Suu Ti"}) {
        SCOPED_TRACE(hour);
        ChartState state;
        const ChartSheet sheet = HourChart(hour, state);
        EXPECT_EQ(Lines(sheet.Palace(Tuat)), (std::vector<std::string>{kVanXuong, kDiaKhong}));
    }
}

}  // namespace
}  // namespace orvan
