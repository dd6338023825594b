#include "chart/utf8.h"

#include <gtest/gtest.h>

#include <string_view>

namespace orvan {
namespace {

using namespace std::string_view_literals;

// Byte sequences against the length of the sequence they begin (0: refused). Boundaries
// from the Unicode standard's table of well-formed byte sequences.
struct Utf8Case { std::string_view bytes; std::size_t length; const char* what; };
// clang-format off
constexpr Utf8Case kUtf8Cases[] = {
    {"a",                     1, "ASCII"},
    {"\0"sv,                  1, "NUL is ASCII"},
    {"\xC3\xA1",              2, "á"},
    {"\xE1\xBB\x87",          3, "ệ"},
    {"\xF0\x9F\x98\x80",      4, "an emoji"},
    {"\xC2\x80",              2, "U+0080, the first two-byte value"},
    {"\xE0\xA0\x80",          3, "U+0800, the first three-byte value"},
    {"\xF0\x90\x80\x80",      4, "U+10000, the first four-byte value"},
    {"\xF4\x8F\xBF\xBF",      4, "U+10FFFF, the last value"},
    {"\xED\x9F\xBF",          3, "U+D7FF, just below the surrogates"},
    {"\xEE\x80\x80",          3, "U+E000, just above them"},
    {"\xEF\xBF\xBF",          3, "U+FFFF is UTF-8 (XML refuses it on its own)"},
    {"",                      0, "empty"},
    {"\x80",                  0, "a stray continuation byte"},
    {"\xBF",                  0, "another"},
    {"\xC0\xAF",              0, "overlong '/' in two bytes"},
    {"\xC1\xBF",              0, "overlong U+007F"},
    {"\xE0\x80\xAF",          0, "overlong '/' in three bytes"},
    {"\xE0\x9F\xBF",          0, "overlong U+07FF"},
    {"\xF0\x80\x80\xAF",      0, "overlong '/' in four bytes"},
    {"\xF0\x8F\xBF\xBF",      0, "overlong U+FFFF"},
    {"\xED\xA0\x80",          0, "U+D800, a surrogate"},
    {"\xED\xBF\xBF",          0, "U+DFFF, a surrogate"},
    {"\xF4\x90\x80\x80",      0, "U+110000, past the last value"},
    {"\xF5\x80\x80\x80",      0, "a lead byte past F4"},
    {"\xFF",                  0, "FF never appears"},
    {"\xC3",                  0, "two-byte sequence cut short"},
    {"\xE1\xBB",              0, "three-byte sequence cut short"},
    {"\xF0\x9F\x98",          0, "four-byte sequence cut short"},
    {"\xC3\x41",              0, "a lead byte before ASCII"},
    {"\xE1\xBB\xC3\xA1",      0, "a lead byte where a continuation belongs"},
};
// clang-format on

TEST(Utf8, SequenceLengthsAndWholeTexts) {
    for (const Utf8Case& c : kUtf8Cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utf8SequenceLength(c.bytes), c.length);
        // A whole text of the sequence is UTF-8 exactly when the sequence is; so is one with
        // the sequence between ASCII letters.
        const bool good = c.length == c.bytes.size() && !c.bytes.empty();
        EXPECT_EQ(IsUtf8(c.bytes), good || c.bytes.empty());
        const std::string framed = "x" + std::string(c.bytes) + "y";
        EXPECT_EQ(IsUtf8(framed), good || c.bytes.empty());
    }
    EXPECT_TRUE(IsUtf8("Hà Nội, Thành phố Hồ Chí Minh"));
    // Trailing bytes after one sequence are the next sequence's business.
    EXPECT_EQ(Utf8SequenceLength("\xC3\xA1\x80"), 2u);
    EXPECT_FALSE(IsUtf8("\xC3\xA1\x80"));
}

}  // namespace
}  // namespace orvan
