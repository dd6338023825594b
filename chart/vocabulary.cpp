#include "chart/vocabulary.h"

#include <bit>

namespace orvan {

namespace {

// Every stem and branch name has at most four letters, so a text of that length packs into
// one word beside its length and a lookup compares words; equal words are equal texts.
inline constexpr std::size_t kLongestName = 4;
using PackedName = std::uint64_t;

constexpr PackedName Pack(std::string_view text) {
    PackedName word = text.size();
    for (std::size_t i = 0; i < text.size(); ++i)
        word |= PackedName{static_cast<unsigned char>(text[i])} << (8 * (i + 1));
    return word;
}

template <std::size_t N>
constexpr std::array<PackedName, N> PackAll(const std::array<std::string_view, N>& names) {
    std::array<PackedName, N> words{};
    for (std::size_t i = 0; i < N; ++i) words[i] = Pack(names[i]);
    return words;
}

template <std::size_t N>
constexpr bool AllFit(const std::array<std::string_view, N>& names) {
    for (std::string_view name : names)
        if (name.empty() || name.size() > kLongestName) return false;
    return true;
}
static_assert(AllFit(kStemNames) && AllFit(kBranchNames));

constexpr std::array<PackedName, kStemCount> kPackedStems = PackAll(kStemNames);
constexpr std::array<PackedName, kBranchCount> kPackedBranches = PackAll(kBranchNames);

// Index of the name equal to `text`, or -1.
template <std::size_t N>
int IndexOf(const std::array<PackedName, N>& names, std::string_view text) {
    if (text.size() > kLongestName) return -1;
    const PackedName word = Pack(text);
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == word) return static_cast<int>(i);
    return -1;
}

// A branch name's letters where Pack puts them, and the mask that keeps that many letters.
struct NameLetters { PackedName letters, mask; };
constexpr std::array<NameLetters, kBranchCount> kBranchLetters = [] {
    std::array<NameLetters, kBranchCount> rows{};
    for (std::size_t b = 0; b < rows.size(); ++b) {
        const PackedName mask = (PackedName{1} << (8 * (kBranchNames[b].size() + 1))) - 0x100;
        rows[b] = {kPackedBranches[b] & mask, mask};
    }
    return rows;
}();

// The bytes a branch name begins with.
constexpr std::array<bool, 256> kStartsBranchName = [] {
    std::array<bool, 256> starts{};
    for (std::string_view name : kBranchNames) starts[static_cast<unsigned char>(name[0])] = true;
    return starts;
}();

}  // namespace

std::optional<Stem> FindStem(std::string_view text) {
    const int i = IndexOf(kPackedStems, text);
    if (i < 0) return std::nullopt;
    return static_cast<Stem>(i);
}

std::optional<Branch> FindBranch(std::string_view text) {
    const int i = IndexOf(kPackedBranches, text);
    if (i < 0) return std::nullopt;
    return static_cast<Branch>(i);
}

BranchSet BranchNamesIn(std::string_view text) {
    // A window of the next four bytes slides along the text, packed as Pack packs a name
    // (its low byte is not looked at); a name starts here when its letters equal the
    // window's first ones. Past the end the window holds zero bytes, which no name has, so
    // a match never runs off the text. Most bytes of an hour text start no name at all.
    auto byteAt = [text](std::size_t i) -> PackedName {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
    };
    PackedName window = 0;
    for (std::size_t k = 0; k < kLongestName; ++k) window |= byteAt(k) << (8 * (k + 1));
    BranchSet set = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (kStartsBranchName[static_cast<unsigned char>(text[i])]) {
            for (std::size_t b = 0; b < kBranchLetters.size(); ++b)
                if ((window & kBranchLetters[b].mask) == kBranchLetters[b].letters)
                    set = static_cast<BranchSet>(set | (1U << b));
        }
        window = (window >> 8) | (byteAt(i + kLongestName) << (8 * kLongestName));
    }
    return set;
}

ChartDirection DirectionOfLabel(std::string_view yinYangLabel) {
    return (yinYangLabel == kDuongNam || yinYangLabel == kAmNu) ? ChartDirection::Forward
                                                                : ChartDirection::Backward;
}

int HourIndex(std::string_view hourText) { return HourIndex(BranchNamesIn(hourText)); }

int HourIndex(BranchSet namesInHour) {
    // The latest branch in branch order is the highest bit.
    return namesInHour == 0 ? 0 : static_cast<int>(std::bit_width(namesInHour)) - 1;
}

int ParseNumber(std::string_view text) {
    std::size_t i = 0;
    // Blanks as the C library's isspace sees them in the "C" locale.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kParseLimit) value = kParseLimit;
    }
    return static_cast<int>(negative ? -value : value);
}

}  // namespace orvan
