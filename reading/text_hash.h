#pragma once
// The hash of the reading tables' lookups by text (spellings, star keys): the length and the
// first and last four bytes, which tell the tables' texts apart well enough at a few cycles a
// text; a shared slot costs one more comparison. The same value at compile time, where the
// slot tables are built.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace orvan::reading {

constexpr std::uint32_t FourBytes(std::string_view text, std::size_t from) {
    std::uint32_t v = 0;
    if (!std::is_constant_evaluated() && from + 4 <= text.size()) {
        std::memcpy(&v, text.data() + from, 4);
        if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);  // first byte lowest
        return v;
    }
    for (std::size_t k = 0; k < 4 && from + k < text.size(); ++k)
        v |= std::uint32_t{static_cast<unsigned char>(text[from + k])} << (8 * k);
    return v;
}

constexpr std::uint32_t TextHash(std::string_view text) {
    const std::size_t n = text.size();
    const std::uint32_t h = FourBytes(text, 0) * 0x9E3779B1u ^ FourBytes(text, n < 4 ? 0 : n - 4) * 0x85EBCA77u ^
                            static_cast<std::uint32_t>(n) * 0xC2B2AE3Du;
    return h ^ (h >> 15);
}

// A table's rows found by a text of theirs (`textOf(row)`), built at compile time: open
// addressing by TextHash, slot value row index + 1, 0 for empty. A text that repeats stands
// for its first row. The table must be at most a quarter full (the callers assert it), so a
// probe stays short and always meets an empty slot.
template <std::size_t Slots, class Rows, class TextOf>
class TextSlots {
public:
    constexpr TextSlots(const Rows& rows, TextOf textOf) : rows_(rows), textOf_(textOf) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::string_view text = textOf(rows[i]);
            if (Find(text) >= 0) continue;
            std::size_t s = TextHash(text) % Slots;
            std::size_t steps = 0;
            for (; slots_[s] != 0; s = (s + 1) % Slots) ++steps;
            slots_[s] = static_cast<std::uint16_t>(i + 1);
            longestProbe_ = steps > longestProbe_ ? steps : longestProbe_;
        }
    }

    // The row whose text it is, -1 for none.
    constexpr int Find(std::string_view text) const {
        for (std::size_t s = TextHash(text) % Slots; slots_[s] != 0; s = (s + 1) % Slots) {
            const std::size_t row = slots_[s] - 1u;
            if (textOf_(rows_[row]) == text) return static_cast<int>(row);
        }
        return -1;
    }
    // The longest way from a text's slot to its row, which a lookup may walk.
    constexpr std::size_t LongestProbe() const { return longestProbe_; }

private:
    const Rows& rows_;
    TextOf textOf_;
    std::array<std::uint16_t, Slots> slots_{};
    std::size_t longestProbe_ = 0;
};

}  // namespace orvan::reading
