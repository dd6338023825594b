#pragma once
// Nap am: the element name of each stem-and-branch pair of the sixty-year cycle.

#include <cstdint>
#include <span>
#include <string_view>

#include "chart/vocabulary.h"

namespace orvan::reading {

// The engine's element codes (chart/element_bureau): 2 water ... 6 fire.
enum class Element : std::uint8_t { Thuy = 2, Moc = 3, Kim = 4, Tho = 5, Hoa = 6 };

struct NapAm {
    Stem stem;          // the first of the row's two pairs; the second is one stem and
    Branch branch;      // one branch on
    std::string_view key;   // stable ASCII ("HaiTrungKim")
    Element element;
    std::string_view text;  // VIQR display, in the usual Vietnamese reading
};
std::span<const NapAm> NapAmRows();
// nullptr for a stem and branch of different parity, which no cycle holds.
const NapAm* NapAmOf(Stem stem, Branch branch);

}  // namespace orvan::reading
