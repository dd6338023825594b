// Name lookups and the palace line list where their fast forms can go wrong: texts
// that are almost a name, names at the very end of a text, and a palace that outgrows
// its inline room.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_sheet.h"
#include "chart/vocabulary.h"

namespace orvan {
namespace {

using namespace std::string_view_literals;

TEST(NameLookup, OnlyExactNamesAreFound) {
    for (int i = 0; i < kStemCount; ++i)
        EXPECT_EQ(FindStem(kStemNames[static_cast<std::size_t>(i)]), static_cast<Stem>(i));
    for (int i = 0; i < kBranchCount; ++i)
        EXPECT_EQ(FindBranch(kBranchNames[static_cast<std::size_t>(i)]), static_cast<Branch>(i));

    // Prefixes, extensions, case, blanks and a NUL byte inside the text.
    constexpr std::string_view kNoStems[] = {
        ""sv, "G"sv, "Gia"sv, "Giapp"sv, "giap"sv, "GIAP"sv, " At"sv, "At "sv, "At\0"sv,
        "Ky\0x"sv, "Quii"sv, "Qu"sv, "Nhamm"sv, "Ti"sv, "GiapTi"sv};
    for (std::string_view text : kNoStems) EXPECT_FALSE(FindStem(text)) << "'" << text << "'";
    constexpr std::string_view kNoBranches[] = {
        ""sv, "T"sv, "ti"sv, "TI"sv, "Ti "sv, "Ti\0"sv, "\0Ti"sv, "Thi"sv, "Thinn"sv, "Tua"sv,
        "Tuatt"sv, "Hoi\t"sv, "At"sv, "TiSuu"sv, "(Ti)"sv};
    for (std::string_view text : kNoBranches) EXPECT_FALSE(FindBranch(text)) << "'" << text << "'";
}

std::vector<std::string_view> NamesOf(BranchSet set) {
    std::vector<std::string_view> names;
    ForEachBranch(set, [&](Branch b) { names.push_back(Name(b)); });
    return names;
}

TEST(BranchNamesIn, EveryNameTheTextContains) {
    using Names = std::vector<std::string_view>;
    struct Case { std::string_view text; Names names; };
    const Case kCases[] = {
        {""sv, {}},
        {"noon"sv, {}},
        {"(ti) (TY)"sv, {}},
        {"Ti"sv, {"Ti"}},
        {"11:00 - 12:59 (Ti)"sv, {"Ti"}},
        {"07:00 - 08:59 (Thin)"sv, {"Thin"}},  // "Thi" holds no "Ti"
        {"15:00 - 16:59 (Than)"sv, {"Than"}},
        {"19:00 - 20:59 (Tuat)"sv, {"Tuat"}},
        {"Tua"sv, {}},                         // cut off at the end
        {"Tuat"sv, {"Tuat"}},                  // ends the text
        {"Hoi Ti"sv, {"Ti", "Hoi"}},
        {"TiTy"sv, {"Ti", "Ty"}},
        {"ThinThan"sv, {"Thin", "Than"}},
        {"Ti Ti Ti"sv, {"Ti"}},
        {"Ti\0Suu"sv, {"Ti", "Suu"}},          // a NUL byte is just a byte
        {"T\0i"sv, {}},
        {"Mu\0i"sv, {}},
        {"\xC3Ngo\xC3"sv, {"Ngo"}},
        {"TiSuuDanMaoThinTyNgoMuiThanDauTuatHoi"sv,
         {"Ti", "Suu", "Dan", "Mao", "Thin", "Ty", "Ngo", "Mui", "Than", "Dau", "Tuat", "Hoi"}},
    };
    for (const Case& c : kCases) EXPECT_EQ(NamesOf(BranchNamesIn(c.text)), c.names) << "'" << c.text << "'";
}

// A palace driven past its inline room and back, against a plain list of the same steps.
TEST(PalaceBox, KeepsOrderPastItsInlineRoom) {
    constexpr std::string_view kTexts[] = {"a", "b", "c", "d", "e", "f", "g"};
    enum class Op { Append, InsertAtTop, Clear };
    struct Step { Op op; std::size_t times; };
    constexpr std::size_t kRoom = PalaceBox::kInlineLines;
    const Step kSteps[] = {
        {Op::Append, 3},         {Op::InsertAtTop, 2},  {Op::Append, kRoom - 6}, {Op::Append, 1},
        {Op::Append, 1},         {Op::InsertAtTop, 1},  {Op::Append, 20},        {Op::Clear, 1},
        {Op::Append, 2},         {Op::InsertAtTop, 1},  {Op::Clear, 1},          {Op::Append, kRoom},
        {Op::InsertAtTop, 1},    {Op::Append, 2},       {Op::Clear, 1},          {Op::InsertAtTop, kRoom + 3},
    };
    PalaceBox box;
    std::vector<PalaceLine> expected;
    std::size_t n = 0;
    for (const Step& step : kSteps) {
        for (std::size_t i = 0; i < step.times; ++i, ++n) {
            const PalaceLine line{static_cast<std::uint8_t>(n % 60), kTexts[n % 7],
                                  static_cast<std::uint8_t>(n % 2)};
            switch (step.op) {
                case Op::Append: box.Append(line); expected.push_back(line); break;
                case Op::InsertAtTop: box.InsertAtTop(line); expected.insert(expected.begin(), line); break;
                case Op::Clear: box.Clear(); expected.clear(); break;
            }
        }
        SCOPED_TRACE(n);
        ASSERT_EQ(box.Size(), expected.size());
        EXPECT_EQ(box.Empty(), expected.empty());
        EXPECT_EQ(std::vector<PalaceLine>(box.Lines().begin(), box.Lines().end()), expected);
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(box[i], expected[i]) << i;
        const PalaceBox copy = box;
        EXPECT_EQ(std::vector<PalaceLine>(copy.Lines().begin(), copy.Lines().end()), expected);
    }
}

}  // namespace
}  // namespace orvan
