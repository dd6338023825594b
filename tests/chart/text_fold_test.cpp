#include "chart/text_fold.h"

#include <gtest/gtest.h>

namespace orvan {
namespace {

struct FoldCase { const char* typed; const char* kept; const char* dropped; };
constexpr FoldCase kFoldCases[] = {
    {"Hà Nội", "ha noi", "hanoi"},
    {"  HA   NOI ", "ha noi", "hanoi"},
    {"Hanoi", "hanoi", "hanoi"},
    {"Thành phố Hồ Chí Minh", "thanh pho ho chi minh", "thanhphohochiminh"},
    {"Đà Nẵng", "da nang", "danang"},
    {"Bà Rịa – Vũng Tàu", "ba ria vung tau", "bariavungtau"},
    {"Quý", "quy", "quy"},
    {"Tý", "ty", "ty"},
    {"Tỵ", "ty", "ty"},
    {"nữ", "nu", "nu"},
    {"Ưng Hoà", "ung hoa", "unghoa"},
    {"Thừa Thiên-Huế", "thua thien hue", "thuathienhue"},
    {"Montréal", "montreal", "montreal"},
    {"München", "munchen", "munchen"},
    {"Ho\xCC\x80", "ho", "ho"},          // decomposed: o + combining grave
    {"a\xFF" "b", "ab", "ab"},            // a malformed byte folds to nothing
    {"\xE1\xBB", "", ""},                 // a sequence cut short
    {"", "", ""},
};

TEST(TextFold, StripsMarksCaseAndSpaces) {
    for (const FoldCase& c : kFoldCases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(FoldText(c.typed), c.kept);
        EXPECT_EQ(FoldText(c.typed, FoldSpaces::Drop), c.dropped);
    }
}

// Every precomposed letter of the Vietnamese block folds to a, e, i, o, u or y.
TEST(TextFold, WholeVietnameseBlockFoldsToVowels) {
    for (char32_t c = 0x1EA0; c <= 0x1EF9; ++c) {
        std::string utf8;
        utf8 += static_cast<char>(0xE0 | (c >> 12));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
        const std::string folded = FoldText(utf8);
        SCOPED_TRACE(static_cast<unsigned>(c));
        ASSERT_EQ(folded.size(), 1u);
        EXPECT_NE(std::string_view("aeiouy").find(folded[0]), std::string_view::npos);
    }
}

}  // namespace
}  // namespace orvan
