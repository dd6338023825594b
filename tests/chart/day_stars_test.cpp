#include "chart/day_stars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/chart/line_helpers.h"

namespace orvan {
namespace {

using testing::LineCount;
using testing::Lines;
using testing::PalacesOf;
using enum Branch;

const std::string kTamThai = "\"Tam Thai\"";
const std::string kBatToa = "\"Ba't To.a\"";
const std::string kAnQuang = "\"A^n Quang\"";
const std::string kThienQui = "\"Thie^n Qui'\"";
const std::string kThienTai = "\"Thie^n Ta`i'\"";
const std::string kThienTho = "\"Thie^n Tho.\"";
const std::string kThienThoInTy = "\"Thie^n Tho.'\"";
const std::string kDauQuan = "\"-Da^u? Qua^n\"";
const std::string kThienLa = "[49] \"Thie^n La\"";
const std::string kDiaVong = "[49] \"-Di.a Vo~ng\"";
const std::string kThienThuong = "[49] \"Thie^n Thu*o*ng\"";
const std::string kThienSu = "[49] \"Thie^n Su*'\"";

ChartSheet DayChart(const ChartState& given, RingPos lifePalacePos = kNoPos) {
    ChartSheet sheet;
    sheet.lifePalacePos = lifePalacePos;
    ChartState state = given;
    PlaceDayAndFixedStars(ChartInput{}, sheet, state);
    return sheet;
}

std::vector<Branch> One(Branch b) { return {b}; }
const std::vector<Branch> kNowhere;

// A value row of a table read by several keys: the keys and the palaces they give.
struct KeyedRow { std::vector<int> keys; Branch first, second; };

struct CountRow { std::vector<int> keys; Branch palace; };

template <typename Row>
const Row* RowFor(const std::vector<Row>& table, int key) {
    for (const Row& row : table)
        if (std::find(row.keys.begin(), row.keys.end(), key) != row.keys.end()) return &row;
    return nullptr;
}

TEST(DayStars, TamThaiAndBatToaBySum) {
    const std::vector<KeyedRow> table = {
        // sums                 Tam Thai  Bat Toa
        {{2, 14, 26, 38},       Thin,     Tuat},
        {{3, 15, 27, 39},       Ty,       Dau },
        {{4, 16, 28, 40},       Ngo,      Than},
        {{5, 17, 29, 41},       Mui,      Mui },
        {{6, 18, 30, 42},       Than,     Ngo },
        {{7, 19, 31},           Dau,      Ty  },
        {{8, 20, 32},           Tuat,     Thin},
        {{9, 21, 33},           Hoi,      Mao },
        {{10, 22, 34},          Ti,       Dan },
        {{11, 23, 35},          Suu,      Suu },
        {{12, 24, 36},          Dan,      Ti  },
        {{13, 25, 37},          Mao,      Hoi },
    };
    for (int s = -13; s <= 56; ++s) {
        SCOPED_TRACE(s);
        ChartState state;
        state.lunarDayNumber = s - 6;
        state.lunarMonthNumber = 6;
        const ChartSheet sheet = DayChart(state);
        const KeyedRow* row = RowFor(table, s);
        EXPECT_EQ(PalacesOf(sheet, kTamThai), row ? One(row->first) : kNowhere);
        EXPECT_EQ(PalacesOf(sheet, kBatToa), row ? One(row->second) : kNowhere);
    }
}

TEST(DayStars, TamThaiStandsAboveBatToaInTheirSharedPalace) {
    for (int s : {5, 11, 17, 41}) {
        SCOPED_TRACE(s);
        ChartState state;
        state.lunarDayNumber = s - 1;
        state.lunarMonthNumber = 1;
        const ChartSheet sheet = DayChart(state);
        const Branch shared = (s == 11) ? Suu : Mui;
        EXPECT_EQ(Lines(sheet.Palace(shared)), (std::vector{kTamThai, kBatToa}));
    }
}

TEST(DayStars, AnQuangAndThienQuiByDifference) {
    const std::vector<KeyedRow> table = {
        // differences          An Quang  Thien Qui
        {{0, 12, 24},           Dau,      Ty  },
        {{-11, 1, 13, 25},      Tuat,     Thin},
        {{-10, 2, 14, 26},      Hoi,      Mao },
        {{-9, 3, 15, 27},       Ti,       Dan },
        {{-8, 4, 16, 28},       Suu,      Suu },
        {{-7, 5, 17, 29},       Dan,      Ti  },
        {{-6, 6, 18},           Mao,      Hoi },
        {{-5, 7, 19},           Thin,     Tuat},
        {{-4, 8, 20},           Ty,       Dau },
        {{-3, 9, 21},           Ngo,      Than},
        {{-2, 10, 22},          Mui,      Mui },
        {{-1, 11, 23},          Than,     Ngo },
    };
    for (int hourNumber : {1, 7, 12}) {
        for (int t = -20; t <= 40; ++t) {
            SCOPED_TRACE("hour " + std::to_string(hourNumber) + ", t " + std::to_string(t));
            ChartState state;
            state.hourNumber = hourNumber;
            state.lunarDayNumber = t + hourNumber;
            const ChartSheet sheet = DayChart(state);
            const KeyedRow* row = RowFor(table, t);
            EXPECT_EQ(PalacesOf(sheet, kAnQuang), row ? One(row->first) : kNowhere);
            EXPECT_EQ(PalacesOf(sheet, kThienQui), row ? One(row->second) : kNowhere);
        }
    }
}

TEST(DayStars, AnQuangNeedsAnHour) {
    ChartState state;
    state.lunarDayNumber = 1;  // t would be 0..1 for any hour
    const ChartSheet sheet = DayChart(state);
    EXPECT_EQ(PalacesOf(sheet, kAnQuang), kNowhere);
    EXPECT_EQ(PalacesOf(sheet, kThienQui), kNowhere);
}

// Palace reached by the count c of Thien Tai and Thien Tho: 1 and 13 Dan ... 12 and 24 Suu.
Branch CountPalace(int c) {
    constexpr Branch kByCount[] = {Dan, Mao, Thin, Ty, Ngo, Mui, Than, Dau, Tuat, Hoi, Ti, Suu};
    return kByCount[(c - 1) % 12];
}

TEST(DayStars, ThienTaiAndThienThoCountFromLifeAndBodyPalaces) {
    for (int year = 1; year <= 12; ++year) {
        for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
            SCOPED_TRACE("year " + std::to_string(year) + ", palace " + std::to_string(pos));
            ChartState state;
            state.yearBranchNumber = year;
            state.bodyPalacePos = pos;
            const ChartSheet sheet = DayChart(state, pos);
            const Branch expected = CountPalace(year + pos - 1);
            EXPECT_EQ(PalacesOf(sheet, kThienTai), One(expected));
            const std::string& tho = expected == Ty ? kThienThoInTy : kThienTho;
            const std::string& other = expected == Ty ? kThienTho : kThienThoInTy;
            EXPECT_EQ(PalacesOf(sheet, tho), One(expected));
            EXPECT_EQ(PalacesOf(sheet, other), kNowhere);
        }
    }
}

struct TaiThoGapCase { int year; RingPos life, body; bool tai, tho; };

TEST(DayStars, ThienTaiAndThienThoNeedTheirNumbers) {
    const TaiThoGapCase cases[] = {
        {0, 1, 1, false, false},   // year branch none of the twelve
        {1, kNoPos, 1, false, true},
        {1, 1, kNoPos, true, false},
    };
    for (const TaiThoGapCase& c : cases) {
        SCOPED_TRACE(c.year);
        ChartState state;
        state.yearBranchNumber = c.year;
        state.bodyPalacePos = c.body;
        const ChartSheet sheet = DayChart(state, c.life);
        EXPECT_EQ(PalacesOf(sheet, kThienTai).size(), c.tai ? 1u : 0u);
        EXPECT_EQ(PalacesOf(sheet, kThienTho).size() + PalacesOf(sheet, kThienThoInTy).size(),
                  c.tho ? 1u : 0u);
    }
}

const std::vector<CountRow> kDauQuanTable = {
    // counts            Dau Quan
    {{1, 13},            Ti  },
    {{-10, 2, 14},       Suu },
    {{-9, 3, 15},        Dan },
    {{-8, 4, 16},        Mao },
    {{-7, 5, 17},        Thin},
    {{-6, 6, 18},        Ty  },
    {{-5, 7, 19},        Ngo },
    {{-4, 8, 20},        Mui },
    {{-3, 9, 21},        Than},
    {{-2, 10, 22},       Dau },
    {{-1, 11, 23},       Tuat},
    {{0, 12},            Hoi },
};

TEST(DayStars, DauQuanForEveryYearHourAndMonth) {
    for (int year = 1; year <= 12; ++year)
        for (int hour = 1; hour <= 12; ++hour)
            for (int month = 1; month <= 12; ++month) {
                ChartState state;
                state.yearBranchNumber = year;
                state.hourNumber = hour;
                state.lunarMonthNumber = month;
                const ChartSheet sheet = DayChart(state);
                const CountRow* row = RowFor(kDauQuanTable, year + hour - month);
                ASSERT_NE(row, nullptr);
                EXPECT_EQ(PalacesOf(sheet, kDauQuan), One(row->palace))
                    << "year " << year << ", hour " << hour << ", month " << month;
            }
}

struct DauQuanCase { int year, hour, month; std::vector<Branch> palaces; };

TEST(DayStars, DauQuanLimitsAndMissingNumbers) {
    const DauQuanCase cases[] = {
        {1, 1, 1, {Ti}},     // c = 1
        {1, 1, 12, {Suu}},   // c = -10, the lowest count that places
        {1, 1, 13, {}},      // c = -11
        {12, 12, 0, {}},     // c = 24
        {12, 12, 1, {Tuat}}, // c = 23
        {0, 1, 1, {}},       // no year branch
        {1, 0, 1, {}},       // no hour
    };
    for (const DauQuanCase& c : cases) {
        SCOPED_TRACE("year " + std::to_string(c.year) + ", hour " + std::to_string(c.hour) +
                     ", month " + std::to_string(c.month));
        ChartState state;
        state.yearBranchNumber = c.year;
        state.hourNumber = c.hour;
        state.lunarMonthNumber = c.month;
        EXPECT_EQ(PalacesOf(DayChart(state), kDauQuan), c.palaces);
    }
}

// Month "13", day 1, hour Ti: no life palace is placed (LifeCode 25), so Thien Thuong and
// Thien Su are left out and Thien Tai counts from the previous chart's life palace. Dau
// Quan's count is year - 12: only year Ti (c = -11) falls outside its range; every other
// year branch places it, in the year's own palace.
TEST(DayStars, ThirteenthMonthOnDayOneAtHourTi) {
    for (int year = 1; year <= 12; ++year) {
        SCOPED_TRACE(Name(static_cast<Branch>(year - 1)));
        ChartState state;
        state.lunarDayNumber = 1;
        state.lunarMonthNumber = 13;
        state.hourNumber = 1;
        state.yearBranchNumber = year;
        state.lifeCode = 25;
        const ChartSheet sheet = DayChart(state, PosOf(Dan));
        EXPECT_EQ(PalacesOf(sheet, kTamThai), One(Thin));
        EXPECT_EQ(PalacesOf(sheet, kAnQuang), One(Dau));
        EXPECT_EQ(PalacesOf(sheet, kThienTai), One(CountPalace(year)));
        EXPECT_EQ(PalacesOf(sheet, kThienThuong), kNowhere);
        EXPECT_EQ(PalacesOf(sheet, kThienSu), kNowhere);
        const std::vector<Branch> dauQuan =
            year == 1 ? kNowhere : One(static_cast<Branch>(year - 1));
        EXPECT_EQ(PalacesOf(sheet, kDauQuan), dauQuan);
    }
}

TEST(DayStars, ThienLaAndDiaVongStandInEveryChart) {
    const ChartSheet sheet = DayChart(ChartState{});  // every number 0: nothing else places
    EXPECT_EQ(LineCount(sheet), 2u);
    EXPECT_EQ(Lines(sheet.Palace(Thin)), std::vector{kThienLa});
    EXPECT_EQ(Lines(sheet.Palace(Tuat)), std::vector{kDiaVong});
}

TEST(DayStars, ThienThuongAndThienSuByLifePalace) {
    const std::vector<KeyedRow> table = {
        // LifeCode     Thien Thuong  Thien Su     life palace
        {{13},          Mui,          Dau },    // Dan
        {{2, 14},       Than,         Tuat},    // Mao
        {{3, 15},       Dau,          Hoi },    // Thin
        {{4, 16},       Tuat,         Ti  },    // Ty
        {{5, 17},       Hoi,          Suu },    // Ngo
        {{6, 18},       Ti,           Dan },    // Mui
        {{7, 19},       Suu,          Mao },    // Than
        {{8, 20},       Dan,          Thin},    // Dau
        {{9, 21},       Mao,          Ty  },    // Tuat
        {{10, 22},      Thin,         Ngo },    // Hoi
        {{11, 23},      Ty,           Mui },    // Ti
        {{12, 24},      Ngo,          Than},    // Suu
    };
    for (int code = -1; code <= 26; ++code) {
        SCOPED_TRACE(code);
        ChartState state;
        state.lifeCode = code;
        const ChartSheet sheet = DayChart(state);
        const KeyedRow* row = RowFor(table, code);
        EXPECT_EQ(PalacesOf(sheet, kThienThuong), row ? One(row->first) : kNowhere);
        EXPECT_EQ(PalacesOf(sheet, kThienSu), row ? One(row->second) : kNowhere);
    }
}

}  // namespace
}  // namespace orvan
