#pragma once
// The hash of the reading tables' lookups by text (spellings, star keys): the length and the
// first and last four bytes, which tell the tables' texts apart well enough at a few cycles a
// text; a shared slot costs one more comparison. The same value at compile time, where the
// slot tables are built.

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

}  // namespace orvan::reading
