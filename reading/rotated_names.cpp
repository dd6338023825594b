#include "reading/rotated_names.h"

// The texts are the engine's own palace names (chart/palaces); only the keys live here.

#include "chart/palaces.h"

namespace orvan::reading {
namespace {

// By offset forward from the Menh, in the engine's name order.
constexpr std::array<std::string_view, kPalaceCount> kNameKeys{
    "Menh", "PhuMau", "PhucDuc", "DienTrach", "QuanLoc", "NoBoc",
    "ThienDi", "TatAch", "TaiBach", "TuTuc", "PhuThe", "HuynhDe"};

int OffsetFrom(RingPos menhPos, RingPos pos) { return ((pos - menhPos) % kPalaceCount + kPalaceCount) % kPalaceCount; }

}  // namespace

PalaceNameKeys RotatedPalaceNames(RingPos menhPos) {
    PalaceNameKeys keys{};
    if (menhPos < 1 || menhPos > kPalaceCount) return keys;
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos)
        keys[static_cast<std::size_t>(pos - 1)] = kNameKeys[static_cast<std::size_t>(OffsetFrom(menhPos, pos))];
    return keys;
}

std::string_view RotatedPalaceText(RingPos menhPos, RingPos pos) {
    if (menhPos < 1 || menhPos > kPalaceCount) return {};
    return PalaceNameAtOffset(OffsetFrom(menhPos, pos)).text;
}

}  // namespace orvan::reading
