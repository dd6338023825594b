// Mark-stripping fold of UTF-8 names. The base letters of the precomposed Vietnamese block
// U+1EA0..U+1EF9 follow the block's layout: pairs of capital and small letter, grouped by base.

#include "chart/text_fold.h"

#include <array>
#include <cstdint>

namespace orvan {
namespace {

using namespace std::string_view_literals;

// Latin-1 Supplement U+00C0..U+00FF, one base letter each (0 = not a letter we fold).
constexpr std::string_view kLatin1Bases =
    "aaaaaaaceeeeiiii"   // C0..CF  À Á Â Ã Ä Å Æ Ç È É Ê Ë Ì Í Î Ï
    "dnooooo\0ouuuuyts"  // D0..DF  Ð Ñ Ò Ó Ô Õ Ö × Ø Ù Ú Û Ü Ý Þ ß
    "aaaaaaaceeeeiiii"   // E0..EF
    "dnooooo\0ouuuuyty"sv; // F0..FF  ð ñ ò ó ô õ ö ÷ ø ù ú û ü ý þ ÿ
static_assert(kLatin1Bases.size() == 64);

// U+1EA0..U+1EF9, in runs of the same base letter.
struct BaseRun { char32_t first; char32_t last; char base; };
constexpr std::array<BaseRun, 6> kVietnameseRuns{{
    {0x1EA0, 0x1EB7, 'a'},  // Ạ Ả Ấ Ầ Ẩ Ẫ Ậ Ắ Ằ Ẳ Ẵ Ặ
    {0x1EB8, 0x1EC7, 'e'},  // Ẹ Ẻ Ẽ Ế Ề Ể Ễ Ệ
    {0x1EC8, 0x1ECB, 'i'},  // Ỉ Ị
    {0x1ECC, 0x1EE3, 'o'},  // Ọ Ỏ Ố Ồ Ổ Ỗ Ộ Ớ Ờ Ở Ỡ Ợ
    {0x1EE4, 0x1EF1, 'u'},  // Ụ Ủ Ứ Ừ Ử Ữ Ự
    {0x1EF2, 0x1EF9, 'y'},  // Ỳ Ỵ Ỷ Ỹ
}};

// Latin Extended-A letters that Vietnamese and the larger European languages use.
struct ExtendedLetter { char32_t code; char base; };
constexpr std::array<ExtendedLetter, 24> kExtendedA{{
    {0x0100, 'a'}, {0x0101, 'a'}, {0x0102, 'a'}, {0x0103, 'a'}, {0x0104, 'a'}, {0x0105, 'a'},
    {0x0106, 'c'}, {0x0107, 'c'}, {0x010C, 'c'}, {0x010D, 'c'}, {0x0110, 'd'}, {0x0111, 'd'},
    {0x0118, 'e'}, {0x0119, 'e'}, {0x0128, 'i'}, {0x0129, 'i'}, {0x0141, 'l'}, {0x0142, 'l'},
    {0x0168, 'u'}, {0x0169, 'u'}, {0x01A0, 'o'}, {0x01A1, 'o'}, {0x01AF, 'u'}, {0x01B0, 'u'},
}};

// 0 for a character that folds to nothing, ' ' for a separator, else the base letter.
char BaseOf(char32_t c) {
    if (c < 0x80) {
        const char a = static_cast<char>(c);
        if (a >= 'A' && a <= 'Z') return static_cast<char>(a - 'A' + 'a');
        if ((a >= 'a' && a <= 'z') || (a >= '0' && a <= '9')) return a;
        if (a == ' ' || a == '\t' || a == '-' || a == '_') return ' ';
        return 0;
    }
    if (c >= 0xC0 && c <= 0xFF) return kLatin1Bases[c - 0xC0];
    if (c == 0x2013 || c == 0x2014 || c == 0xA0) return ' ';  // dashes, no-break space
    for (const BaseRun& run : kVietnameseRuns) {
        if (c >= run.first && c <= run.last) return run.base;
    }
    for (const ExtendedLetter& letter : kExtendedA) {
        if (letter.code == c) return letter.base;
    }
    return 0;  // combining marks U+0300..U+036F and everything else
}

// Decodes one UTF-8 sequence at `i`; a malformed byte decodes as U+FFFD and moves one byte.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto lead = static_cast<std::uint8_t>(s[i]);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t c = length == 1 ? lead : static_cast<char32_t>(lead & (0x7F >> length));
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<std::uint8_t>(s[i + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (next & 0x3F);
    }
    i += static_cast<std::size_t>(length);
    return c;
}

}  // namespace

std::string FoldText(std::string_view utf8, FoldSpaces spaces) {
    std::string out;
    out.reserve(utf8.size());
    bool pendingSpace = false;
    for (std::size_t i = 0; i < utf8.size();) {
        const char base = BaseOf(NextCodePoint(utf8, i));
        if (base == 0) continue;
        if (base == ' ') {
            pendingSpace = spaces == FoldSpaces::Keep && !out.empty();
            continue;
        }
        if (pendingSpace) out += ' ';
        pendingSpace = false;
        out += base;
    }
    return out;
}

}  // namespace orvan
