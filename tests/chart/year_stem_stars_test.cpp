// Year-stem stars: the Bac Si ring for every stem and direction, the stars looked up by
// stem, the order of lines that share a palace, and texts that are no stem.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chart/year_stem_stars.h"
#include "tests/chart/line_helpers.h"

namespace orvan {
namespace {

using testing::Lines;
using testing::Notation;

constexpr ChartDirection kFwd = ChartDirection::Forward;
constexpr ChartDirection kBwd = ChartDirection::Backward;

// Runs the year-stem step alone on an empty sheet. The direction has no default here because the
// ring, Kinh Duong and Da La all depend on it.
ChartSheet Place(std::string_view stem, ChartDirection direction) {
    ChartInput input;
    input.yearStem = std::string(stem);
    ChartSheet sheet;
    ChartState state;
    state.direction = direction;
    PlaceYearStemStars(input, sheet, state);
    return sheet;
}

// The star names of the rule tables and the lines they stand for.
struct StarLine { std::string_view star; std::uint8_t lead; std::string_view text; };
// clang-format off
constexpr StarLine kStarLines[] = {
    {"Loc Ton",     0, "Lo^c To^`n"    }, {"Bac Si",      0, "Ba'c Si~"      },
    {"Luc Si",      0, "Lu*.c Si~"     }, {"Thanh Long",  0, "Thanh Long"    },
    {"Tieu Hao",    0, "Tie^u? Hao"    }, {"Tuong Quan",  0, "Tu*o*'ng Qua^n"},
    {"Tau Thu",     0, "Ta^'u Thu*"    }, {"Phi Liem",    0, "Phi Lie^m"     },
    {"Hy Than",     0, "Hy? Tha^`n"    }, {"Benh Phu",    0, "Be^.nh Phu`"   },
    {"Dai Hao",     0, "-Da.i Hao"     }, {"Phuc Binh",   0, "Phu.c Binh"    },
    {"Quan Phu",    0, "Quan Phu?"     }, {"Kinh Duong",  0, "Ki`nh Du*o*ng" },
    {"Da La",       0, "-Da` La"       }, {"Quoc An",     0, "Quo^'c A^'n"   },
    {"Duong Phu",   0, "-Du*o*`ng Phu`"}, {"Luu Ha",     49, "Lu*u Ha`"      },
    {"Thien Quan",  0, "Thie^n Quan"   }, {"Thien Phuc",  0, "Thie^n Phu'c"  },
    {"Thien Tru",   0, "Thie^n Tru`"   }, {"Van Tinh",    0, "Va(n Tinh"     },
    {"Thien Khoi",  0, "Thie^n Kho^i"  }, {"Thien Viet",  0, "Thie^n Vie^.t" },
};
// clang-format on

std::string LineOf(std::string_view star, std::string_view stem) {
    // Translates a star name from the rule tables into the printed line the sheet should show. The
    // stem is needed for one star only: in a Giap year "Duong Phu" gets lead 49, in any other year
    // 0. "Luu Ha" has lead 49 from its own table entry for every stem.
    for (const StarLine& s : kStarLines) {
        if (s.star != star) continue;
        // Only a Giap year writes Duong Phu in the 49-space column.
        const std::uint8_t lead = star == "Duong Phu" && stem == "Giap" ? 49 : s.lead;
        return Notation(PalaceLine{lead, s.text, 0});
    }
    // Reached when a name in kRings or kStemColumns has no entry in kStarLines. The failure names
    // the star, and the empty text returned then differs from any real line, so the palace
    // comparison fails as well.
    ADD_FAILURE() << "no line for " << star;
    return {};
}

// The ring member whose line each palace receives (Dan .. Suu), then Kinh Duong and Da La.
struct RingCase {
    // Stems share a row when their Loc Ton falls in the same palace, as Binh and Mau do in Ty. The
    // rest of the row follows from that palace and the direction.
    std::vector<std::string_view> stems;
    ChartDirection direction;
    // Indexed by palace from Dan, not by the order of the ring. For Nham going backward, Loc Ton
    // is in Hoi, entry 9, and the next member, Luc Si, is one palace back in Tuat, entry 8.
    std::array<std::string_view, kPalaceCount> ringByPalace;
    // Kinh Duong lies one step from Loc Ton in the chart's direction and Da La one step against
    // it, so the two trade places when the direction turns. Giap has Mao and Suu going forward,
    // Suu and Mao going backward.
    std::string_view kinhDuong, daLa;
};
// clang-format off
const RingCase kRings[] = {
    // stems          dir    Dan           Mao           Thin          Ty            Ngo           Mui           Than          Dau           Tuat          Hoi           Ti            Suu           Kinh Duong  Da La
    {{"Giap"},        kFwd, {"Loc Ton",    "Luc Si",     "Thanh Long", "Tieu Hao",   "Tuong Quan", "Tau Thu",    "Phi Liem",   "Hy Than",    "Benh Phu",   "Dai Hao",    "Phuc Binh",  "Quan Phu"}, "Mao",  "Suu"},
    {{"Giap"},        kBwd, {"Loc Ton",    "Quan Phu",   "Phuc Binh",  "Dai Hao",    "Benh Phu",   "Hy Than",    "Phi Liem",   "Tau Thu",    "Tuong Quan", "Tieu Hao",   "Thanh Long", "Luc Si"}, "Suu",  "Mao"},
    {{"At"},          kFwd, {"Quan Phu",   "Loc Ton",    "Luc Si",     "Thanh Long", "Tieu Hao",   "Tuong Quan", "Tau Thu",    "Phi Liem",   "Hy Than",    "Benh Phu",   "Dai Hao",    "Phuc Binh"}, "Thin", "Dan"},
    {{"At"},          kBwd, {"Luc Si",     "Loc Ton",    "Quan Phu",   "Phuc Binh",  "Dai Hao",    "Benh Phu",   "Hy Than",    "Phi Liem",   "Tau Thu",    "Tuong Quan", "Tieu Hao",   "Thanh Long"}, "Dan",  "Thin"},
    {{"Binh", "Mau"}, kFwd, {"Dai Hao",    "Phuc Binh",  "Quan Phu",   "Loc Ton",    "Luc Si",     "Thanh Long", "Tieu Hao",   "Tuong Quan", "Tau Thu",    "Phi Liem",   "Hy Than",    "Benh Phu"}, "Ngo",  "Thin"},
    {{"Binh", "Mau"}, kBwd, {"Tieu Hao",   "Thanh Long", "Luc Si",     "Loc Ton",    "Quan Phu",   "Phuc Binh",  "Dai Hao",    "Benh Phu",   "Hy Than",    "Phi Liem",   "Tau Thu",    "Tuong Quan"}, "Thin", "Ngo"},
    {{"Dinh", "Ky"},  kFwd, {"Benh Phu",   "Dai Hao",    "Phuc Binh",  "Quan Phu",   "Loc Ton",    "Luc Si",     "Thanh Long", "Tieu Hao",   "Tuong Quan", "Tau Thu",    "Phi Liem",   "Hy Than"}, "Mui",  "Ty"},
    {{"Dinh", "Ky"},  kBwd, {"Tuong Quan", "Tieu Hao",   "Thanh Long", "Luc Si",     "Loc Ton",    "Quan Phu",   "Phuc Binh",  "Dai Hao",    "Benh Phu",   "Hy Than",    "Phi Liem",   "Tau Thu"}, "Ty",   "Mui"},
    {{"Canh"},        kFwd, {"Phi Liem",   "Hy Than",    "Benh Phu",   "Dai Hao",    "Phuc Binh",  "Quan Phu",   "Loc Ton",    "Luc Si",     "Thanh Long", "Tieu Hao",   "Tuong Quan", "Tau Thu"}, "Dau",  "Mui"},
    {{"Canh"},        kBwd, {"Phi Liem",   "Tau Thu",    "Tuong Quan", "Tieu Hao",   "Thanh Long", "Luc Si",     "Loc Ton",    "Quan Phu",   "Phuc Binh",  "Dai Hao",    "Benh Phu",   "Hy Than"}, "Mui",  "Dau"},
    {{"Tan"},         kFwd, {"Tau Thu",    "Phi Liem",   "Hy Than",    "Benh Phu",   "Dai Hao",    "Phuc Binh",  "Quan Phu",   "Loc Ton",    "Luc Si",     "Thanh Long", "Tieu Hao",   "Tuong Quan"}, "Tuat", "Than"},
    {{"Tan"},         kBwd, {"Hy Than",    "Phi Liem",   "Tau Thu",    "Tuong Quan", "Tieu Hao",   "Thanh Long", "Luc Si",     "Loc Ton",    "Quan Phu",   "Phuc Binh",  "Dai Hao",    "Benh Phu"}, "Than", "Tuat"},
    {{"Nham"},        kFwd, {"Tieu Hao",   "Tuong Quan", "Tau Thu",    "Phi Liem",   "Hy Than",    "Benh Phu",   "Dai Hao",    "Phuc Binh",  "Quan Phu",   "Loc Ton",    "Luc Si",     "Thanh Long"}, "Ti",   "Tuat"},
    {{"Nham"},        kBwd, {"Dai Hao",    "Benh Phu",   "Hy Than",    "Phi Liem",   "Tau Thu",    "Tuong Quan", "Tieu Hao",   "Thanh Long", "Luc Si",     "Loc Ton",    "Quan Phu",   "Phuc Binh"}, "Tuat", "Ti"},
    {{"Qui"},         kFwd, {"Thanh Long", "Tieu Hao",   "Tuong Quan", "Tau Thu",    "Phi Liem",   "Hy Than",    "Benh Phu",   "Dai Hao",    "Phuc Binh",  "Quan Phu",   "Loc Ton",    "Luc Si"}, "Suu",  "Hoi"},
    {{"Qui"},         kBwd, {"Phuc Binh",  "Dai Hao",    "Benh Phu",   "Hy Than",    "Phi Liem",   "Tau Thu",    "Tuong Quan", "Tieu Hao",   "Thanh Long", "Luc Si",     "Loc Ton",    "Quan Phu"}, "Hoi",  "Suu"},
};

// Palace of Loc Ton (and of Bac Si) and of every star looked up by stem.
constexpr std::array<std::string_view, 11> kStemColumns{
    "Stem", "Loc Ton", "Quoc An", "Duong Phu", "Luu Ha", "Thien Quan", "Thien Phuc", "Thien Tru",
    "Van Tinh", "Thien Khoi", "Thien Viet"};
// Each row holds the stem and then ten palaces, in the order of kStemColumns, and the two must
// stay aligned. From column 2 on, the column order is also the order in which stars share a
// palace. The Loc Ton column has to agree with kRings: Giap gives Dan in both.
constexpr std::array<std::string_view, 11> kStemTable[] = {
    // stem   L        Quoc An  Duong Phu Luu Ha  Th Quan  Th Phuc  Th Tru   Van Tinh Th Khoi  Th Viet
    {"Giap", "Dan",  "Tuat", "Mui",  "Dau",  "Mui",  "Dau",  "Ty",   "Ty",   "Suu",  "Mui"},
    {"At",   "Mao",  "Hoi",  "Than", "Tuat", "Thin", "Than", "Ngo",  "Ngo",  "Ti",   "Than"},
    {"Binh", "Ty",   "Suu",  "Tuat", "Mui",  "Ty",   "Ti",   "Ti",   "Than", "Hoi",  "Dau"},
    {"Dinh", "Ngo",  "Dan",  "Hoi",  "Than", "Dan",  "Hoi",  "Ty",   "Dau",  "Hoi",  "Dau"},
    {"Mau",  "Ty",   "Suu",  "Tuat", "Ty",   "Mao",  "Mao",  "Ngo",  "Than", "Suu",  "Mui"},
    {"Ky",   "Ngo",  "Dan",  "Hoi",  "Ngo",  "Dau",  "Dan",  "Than", "Dau",  "Ti",   "Than"},
    {"Canh", "Than", "Thin", "Suu",  "Mao",  "Hoi",  "Ngo",  "Dan",  "Hoi",  "Ngo",  "Dan"},
    {"Tan",  "Dau",  "Ty",   "Dan",  "Thin", "Dau",  "Ti",   "Ngo",  "Ti",   "Ngo",  "Dan"},
    {"Nham", "Hoi",  "Mui",  "Thin", "Hoi",  "Tuat", "Ngo",  "Dau",  "Dan",  "Mao",  "Ty"},
    {"Qui",  "Ti",   "Than", "Ty",   "Dan",  "Ngo",  "Ty",   "Tuat", "Mao",  "Mao",  "Ty"},
};
// clang-format on

const std::array<std::string_view, 11>& StemRow(std::string_view stem) {
    // A stem that is not in the table gets the Giap row, so callers must pass one of the ten
    // listed names. The reference points into the constant table and stays valid.
    for (const auto& row : kStemTable)
        if (row[0] == stem) return row;
    return kStemTable[0];
}

// The name must be an exact branch name, since the lookup result is dereferenced unchecked. "Dan"
// gives 1 and "Suu" gives 12.
RingPos PalaceNamed(std::string_view name) { return PosOf(*FindBranch(name)); }

// Every palace as the rule tables give it: the ring line first, then Kinh Duong, Da La, Bac Si,
// Quoc An, Duong Phu and the seven looked-up stars, in that order.
std::array<std::vector<std::string>, kPalaceCount> ExpectedPalaces(const RingCase& ring, std::string_view stem) {
    // Builds the lists by adding stars in the order the step writes them, so the order of the
    // statements below is itself part of what is expected.
    std::array<std::vector<std::string>, kPalaceCount> palaces;
    // The stem is handed on to LineOf because the lead of Duong Phu depends on it.
    auto add = [&](RingPos pos, std::string_view star) {
        palaces[static_cast<std::size_t>(pos - 1)].push_back(LineOf(star, stem));
    };
    // Every palace gets its ring line before any other star is added, so that line is on top
    // everywhere.
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) add(pos, ring.ringByPalace[static_cast<std::size_t>(pos - 1)]);
    add(PalaceNamed(ring.kinhDuong), "Kinh Duong");
    add(PalaceNamed(ring.daLa), "Da La");
    const auto& row = StemRow(stem);
    // Bac Si stands in the palace of Loc Ton, so column 1 is used for it. Loc Ton itself has
    // already been added as a ring member and must not be added again.
    add(PalaceNamed(row[1]), "Bac Si");
    // Starts at 2 because column 0 is the stem and column 1 was used just above. For Giap, Mui is
    // named in columns 3, 5 and 10, so Duong Phu, Thien Quan and Thien Viet follow the ring line
    // there in that order.
    for (std::size_t column = 2; column < row.size(); ++column) add(PalaceNamed(row[column]), kStemColumns[column]);
    return palaces;
}

// The sixteen ring rows expand to twenty runs, ten stems in two directions. Comparing all twelve
// palaces in full checks position, column, text and order at once.
TEST(YearStemStars, EveryStemAndDirection) {
    for (const RingCase& ring : kRings) {
        for (std::string_view stem : ring.stems) {
            SCOPED_TRACE(::testing::Message() << stem << (ring.direction == kFwd ? " Forward" : " Backward"));
            const ChartSheet sheet = Place(stem, ring.direction);
            // The stem is passed beside the ring row because two stems with the same ring still
            // differ in the looked-up stars. Binh has Luu Ha in Mui, while Mau has it in Ty.
            const auto expected = ExpectedPalaces(ring, stem);
            for (RingPos pos = 1; pos <= kPalaceCount; ++pos)
                EXPECT_EQ(Lines(sheet.Palace(pos)), expected[static_cast<std::size_t>(pos - 1)])
                    << "palace " << Name(BranchAt(pos));
            // Twelve ring lines, Kinh Duong, Da La, Bac Si and nine looked-up stars make 24,
            // whatever the stem and direction.
            EXPECT_EQ(testing::LineCount(sheet), 24u);
        }
    }
}

// Palaces holding several lines of this step, as published.
struct SharedPalaceCase {
    // One palace of one run. The direction belongs to the case because the ring line at the top,
    // and often Kinh Duong or Da La, changes with it.
    std::string_view stem;
    ChartDirection direction;
    Branch palace;
    std::vector<std::string> lines;
};
// The expected lines are spelled out here and do not pass through LineOf or the rule tables, so a
// slip in those cannot hide a wrong order. The Giap case in Mui has Duong Phu with lead 49, and
// the Qui case in Ty has it with none. The Giap cases in Mao and Suu are given for both directions
// and show Kinh Duong and Da La changing places.
const SharedPalaceCase kSharedPalaces[] = {
    {"Giap", kFwd, Branch::Dan,  {R"("Lo^c To^`n")", R"("Ba'c Si~")"}},
    {"Giap", kFwd, Branch::Mao,  {R"("Lu*.c Si~")", R"("Ki`nh Du*o*ng")"}},
    {"Giap", kFwd, Branch::Ty,   {R"("Tie^u? Hao")", R"("Thie^n Tru`")", R"("Va(n Tinh")"}},
    {"Giap", kFwd, Branch::Mui,  {R"("Ta^'u Thu*")", R"([49] "-Du*o*`ng Phu`")", R"("Thie^n Quan")", R"("Thie^n Vie^.t")"}},
    {"Giap", kFwd, Branch::Dau,  {R"("Hy? Tha^`n")", R"([49] "Lu*u Ha`")", R"("Thie^n Phu'c")"}},
    {"Giap", kFwd, Branch::Tuat, {R"("Be^.nh Phu`")", R"("Quo^'c A^'n")"}},
    {"Giap", kFwd, Branch::Suu,  {R"("Quan Phu?")", R"("-Da` La")", R"("Thie^n Kho^i")"}},
    {"Giap", kBwd, Branch::Mao,  {R"("Quan Phu?")", R"("-Da` La")"}},
    {"Giap", kBwd, Branch::Suu,  {R"("Lu*.c Si~")", R"("Ki`nh Du*o*ng")", R"("Thie^n Kho^i")"}},
    {"Nham", kBwd, Branch::Hoi,  {R"("Lo^c To^`n")", R"("Ba'c Si~")", R"([49] "Lu*u Ha`")"}},
    {"Nham", kBwd, Branch::Tuat, {R"("Lu*.c Si~")", R"("Ki`nh Du*o*ng")", R"("Thie^n Quan")"}},
    {"Qui",  kFwd, Branch::Mao,  {R"("Tie^u? Hao")", R"("Va(n Tinh")", R"("Thie^n Kho^i")"}},
    {"Qui",  kFwd, Branch::Ty,   {R"("Ta^'u Thu*")", R"("-Du*o*`ng Phu`")", R"("Thie^n Phu'c")", R"("Thie^n Vie^.t")"}},
};

TEST(YearStemStars, SharedPalaceOrder) {
    for (const SharedPalaceCase& c : kSharedPalaces) {
        SCOPED_TRACE(::testing::Message() << c.stem << (c.direction == kFwd ? " Forward" : " Backward")
                                          << ", palace " << Name(c.palace));
        // Compares the full list, so a line that should not be in the palace is noticed as well as
        // a wrong order.
        EXPECT_EQ(Lines(Place(c.stem, c.direction).Palace(c.palace)), c.lines);
    }
}

// A stem must match exactly, including case and blanks, and a mere beginning such as "Qu" is not
// enough. Without a stem there is no palace for Loc Ton, so the ring must be left out together
// with the looked-up stars.
TEST(YearStemStars, TextThatIsNoStemAddsNothing) {
    for (std::string_view text : {"giap", "Giap ", " Giap", "GIAP", "", "Qu"}) {
        SCOPED_TRACE(::testing::Message() << '"' << text << '"');
        // Counting over the whole sheet is enough here, because not a single line may be written
        // in any palace.
        EXPECT_EQ(testing::LineCount(Place(text, kFwd)), 0u);
    }
}

}  // namespace
}  // namespace orvan
