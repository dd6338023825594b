#include "chart/transformations.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/chart/line_helpers.h"

namespace orvan {
namespace {

using testing::LineCount;
using testing::Lines;
using testing::Notation;
using enum Branch;

constexpr std::string_view kLoc = "Ho'a Lo^.c";
constexpr std::string_view kQuyen = "Ho'a Quye^`n";
constexpr std::string_view kKhoa = "Ho'a Khoa";
constexpr std::string_view kKy = "Ho'a Ky.";

// [28] "text", the usual form; W27 shifts it one column left; T1 adds the trailing space.
std::string Mark(std::string_view text) { return Notation(PalaceLine{28, text, 0}); }
std::string W27(std::string_view text) { return Notation(PalaceLine{27, text, 0}); }
std::string T1(std::string_view text) { return Notation(PalaceLine{28, text, 1}); }
std::string W27T1(std::string_view text) { return Notation(PalaceLine{27, text, 1}); }

// No hour branch and no month: only the marks of major stars.
ChartSheet MarkChart(const std::string& stem, RingPos emperorPos, const std::string& hour = "",
                     int lunarMonthNumber = 0) {
    ChartInput input;
    input.yearStem = stem;
    input.hour = hour;
    ChartState state;
    state.emperorPos = emperorPos;
    state.lunarMonthNumber = lunarMonthNumber;
    ChartSheet sheet;
    AppendTransformations(input, sheet, state);
    return sheet;
}

struct SharedCase { const char* stem; RingPos emperorPos; Branch palace; std::vector<std::string> lines; };

// Every pair of major-star marks that meet in one palace, with their order and forms.
const SharedCase kSharedPalaces[] = {
    {"Giap", 2, Hoi, {W27(kKhoa), W27(kQuyen)}},
    {"Giap", 4, Dau, {Mark(kLoc), Mark(kQuyen)}},
    {"Giap", 8, Ty, {W27(kKhoa), W27T1(kQuyen)}},
    {"Giap", 10, Mao, {Mark(kLoc), Mark(kQuyen)}},
    {"At", 2, Dan, {Mark(kLoc), Mark(kKy)}},
    {"At", 4, Thin, {Mark(kLoc), Mark(kQuyen)}},
    {"At", 8, Than, {Mark(kLoc), Mark(kKy)}},
    {"At", 10, Tuat, {Mark(kLoc), Mark(kQuyen)}},
    {"Dinh", 2, Dan, {Mark(kKhoa), Mark(kLoc)}},
    {"Dinh", 3, Mao, {Mark(kKhoa), Mark(kKy)}},
    {"Dinh", 4, Ti, {Mark(kQuyen), Mark(kLoc)}},
    {"Dinh", 5, Suu, {Mark(kQuyen), Mark(kKy)}},
    {"Dinh", 8, Than, {Mark(kKhoa), Mark(kLoc)}},
    {"Dinh", 9, Dau, {Mark(kKhoa), Mark(kKy)}},
    {"Dinh", 10, Ngo, {Mark(kQuyen), Mark(kLoc)}},
    {"Dinh", 11, Mui, {Mark(kQuyen), Mark(kKy)}},
    {"Mau", 2, Dan, {Mark(kKy), Mark(kQuyen)}},
    {"Mau", 8, Than, {Mark(kKy), Mark(kQuyen)}},
    {"Ky", 4, Suu, {Mark(kLoc), Mark(kQuyen)}},
    {"Ky", 10, Mui, {Mark(kLoc), Mark(kQuyen)}},
    {"Canh", 3, Suu, {Mark(kLoc), Mark(kKy)}},
    {"Canh", 4, Ti, {Mark(kKhoa), Mark(kKy)}},
    {"Canh", 9, Mui, {Mark(kLoc), Mark(kKy)}},
    {"Canh", 10, Ngo, {Mark(kKhoa), Mark(kKy)}},
    {"Tan", 4, Dan, {Mark(kLoc), Mark(kQuyen)}},
    {"Tan", 10, Than, {Mark(kLoc), Mark(kQuyen)}},
};

TEST(Transformations, MarksSharingAPalaceFollowTheirStarsOrder) {
    for (const SharedCase& c : kSharedPalaces) {
        SCOPED_TRACE(std::string(c.stem) + " " + std::to_string(c.emperorPos));
        EXPECT_EQ(Lines(MarkChart(c.stem, c.emperorPos).Palace(c.palace)), c.lines);
    }
}

TEST(Transformations, NoOtherMajorMarksShareAPalace) {
    std::set<std::tuple<std::string, RingPos, Branch>> expected;
    for (const SharedCase& c : kSharedPalaces) expected.emplace(c.stem, c.emperorPos, c.palace);
    std::set<std::tuple<std::string, RingPos, Branch>> found;
    for (std::string_view stem : kStemNames) {
        for (RingPos e = 1; e <= kPalaceCount; ++e) {
            const ChartSheet sheet = MarkChart(std::string(stem), e);
            EXPECT_EQ(LineCount(sheet), stem == "Giap" || stem == "At" || stem == "Dinh" ||
                                                stem == "Canh" || stem == "Qui"
                                            ? 4u
                                            : stem == "Tan" ? 2u : 3u)
                << stem << " " << e;
            for (RingPos pos = 1; pos <= kPalaceCount; ++pos)
                if (sheet.Palace(pos).Size() > 1) found.emplace(stem, e, BranchAt(pos));
        }
    }
    EXPECT_EQ(found, expected);
}

using PalaceLines = std::vector<std::pair<Branch, std::vector<std::string>>>;
struct WholeStepCase {
    const char* name;
    const char* stem;
    RingPos emperorPos;
    const char* hour;
    int lunarMonthNumber;
    PalaceLines palaces;  // every other palace stays empty
};

TEST(Transformations, WholeStep) {
    const WholeStepCase cases[] = {
        {"Giap, Dan", "Giap", 1, "", 0,
         {{Ngo, {Mark(kLoc)}}, {Ti, {Mark(kQuyen)}}, {Tuat, {Mark(kKhoa)}}, {Hoi, {T1(kKy)}}}},
        {"Giap, Than", "Giap", 7, "", 0,
         {{Ti, {Mark(kLoc)}}, {Ngo, {T1(kQuyen)}}, {Thin, {Mark(kKhoa)}}, {Ty, {Mark(kKy)}}}},
        {"Giap, Tuat", "Giap", 9, "", 0,
         {{Dan, {Mark(kLoc)}}, {Thin, {Mark(kQuyen)}}, {Ngo, {Mark(kKhoa)}}, {Mui, {Mark(kKy)}}}},
        {"Giap, Mao", "Giap", 2, "", 0,
         {{Mui, {Mark(kLoc)}}, {Hoi, {W27(kKhoa), W27(kQuyen)}}, {Ti, {W27(kKy)}}}},
        {"Dinh, Dau", "Dinh", 8, "", 0,
         {{Thin, {Mark(kQuyen)}}, {Than, {Mark(kKhoa), Mark(kLoc)}}, {Tuat, {Mark(kKy)}}}},
        // Huu Bat of month 1 stands in Tuat, below the major star's mark
        {"Mau, Mui, month 1", "Mau", 6, "", 1,
         {{Hoi, {Mark(kLoc)}}, {Tuat, {Mark(kQuyen), Mark(kKhoa)}}, {Ngo, {Mark(kKy)}}}},
        // the hour marks come after the major-star marks in the same palace
        {"Tan, Than, hour Hoi", "Tan", 7, "21:00 - 22:59 (Hoi)", 0,
         {{Ty, {Mark(kQuyen)}}, {Hoi, {Mark(kLoc), Mark(kKy)}}, {Mao, {Mark(kKhoa)}}}},
        {"Canh, Than", "Canh", 7, "", 0,
         {{Ty, {T1(kLoc)}}, {Thin, {Mark(kQuyen)}}, {Mao, {Mark(kKhoa)}}, {Dau, {Mark(kKy)}}}},
        {"Canh, Dan", "Canh", 1, "", 0,
         {{Hoi, {Mark(kLoc)}}, {Tuat, {Mark(kQuyen)}}, {Dau, {Mark(kKhoa)}}, {Mao, {Mark(kKy)}}}},
        {"Canh, Mao", "Canh", 2, "", 0,
         {{Ti, {W27(kLoc)}}, {Hoi, {W27(kQuyen)}}, {Tuat, {Mark(kKhoa)}}, {Dan, {Mark(kKy)}}}},
        {"Canh, Dau", "Canh", 8, "", 0,
         {{Ngo, {W27(kLoc)}}, {Ty, {W27(kQuyen)}}, {Thin, {Mark(kKhoa)}}, {Than, {Mark(kKy)}}}},
        {"Tan, Dan", "Tan", 1, "", 0, {{Ty, {Mark(kLoc)}}, {Hoi, {T1(kQuyen)}}}},
        {"Qui, Dau", "Qui", 8, "", 0,
         {{Ty, {W27(kLoc)}}, {Tuat, {Mark(kQuyen)}}, {Than, {Mark(kKhoa)}}, {Dau, {Mark(kKy)}}}},
        // no emperor star: only month and hour marks
        {"Tan, hour Mao", "Tan", 0, "05:00 - 06:59 (Mao)", 0, {{Mui, {Mark(kKhoa), Mark(kKy)}}}},
        {"Tan, hour Dau", "Tan", 0, "17:00 - 18:59 (Dau)", 0, {{Suu, {Mark(kKhoa), Mark(kKy)}}}},
        {"Tan, hours Mao and Dau", "Tan", 0, "(Dau)(Mao)", 0,
         {{Mui, {Mark(kKhoa), Mark(kKy)}}, {Suu, {Mark(kKhoa), Mark(kKy)}}}},
        {"Binh, hour Ti", "Binh", 0, "11:00 - 12:59 (Ti)", 0, {{Tuat, {Mark(kKhoa)}}}},
        {"Binh, hour Hoi", "Binh", 0, "21:00 - 22:59 (Hoi)", 0, {{Hoi, {Mark(kKhoa)}}}},
        {"Binh, hours Ti and Suu", "Binh", 0, "Ti Suu", 0,
         {{Tuat, {Mark(kKhoa)}}, {Dau, {Mark(kKhoa)}}}},
        {"Ky, hour Ti", "Ky", 0, "11:00 - 12:59 (Ti)", 0, {{Thin, {Mark(kKy)}}}},
        {"Binh, hour without a branch", "Binh", 0, "ti", 0, {}},
        {"Nham, month 1", "Nham", 0, "", 1, {{Thin, {Mark(kKhoa)}}}},
        {"Mau, month 1", "Mau", 0, "", 1, {{Tuat, {Mark(kKhoa)}}}},
        {"Mau, month 10", "Mau", 0, "", 10, {{Suu, {Mark(kKhoa)}}}},
        {"Nham, month 13", "Nham", 0, "", 13, {}},
        {"Mau, month 0", "Mau", 0, "", 0, {}},
        {"Nham, month -1", "Nham", 0, "", -1, {}},
        {"unknown stem", "giap", 1, "11:00 - 12:59 (Ti)", 1, {}},
        {"stem with a blank", "Tan ", 1, "11:00 - 12:59 (Ti)", 1, {}},
        {"emperor out of range", "Giap", 13, "", 0, {}},
    };
    for (const WholeStepCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ChartSheet sheet = MarkChart(c.stem, c.emperorPos, c.hour, c.lunarMonthNumber);
        for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
            std::vector<std::string> expected;
            for (const auto& [branch, lines] : c.palaces)
                if (PosOf(branch) == pos) expected = lines;
            EXPECT_EQ(Lines(sheet.Palace(pos)), expected) << Name(BranchAt(pos));
        }
    }
}

}  // namespace
}  // namespace orvan
