#include "reading/palace_relations.h"

// Reads the sheet's emperor palace only: the major stars stand where their own unit's layout
// puts them for it, so no palace list is scanned for star texts.

#include "chart/major_stars.h"
#include "chart/transformations.h"
#include "reading/stem_marks.h"

namespace orvan::reading {
namespace {

// The secret-harmony branch mirrors across the Ti-Suu / Ngo-Mui axis: branch 1 - B.
RingPos SecretHarmonyOf(RingPos pos) {
    const int branch = Value(BranchAt(pos));
    return PosOf(static_cast<Branch>(((1 - branch) % kBranchCount + kBranchCount) % kBranchCount));
}

// MajorStar and the first fourteen carriers are the same stars in the same order.
std::string_view MajorKey(int star) { return CarrierKey(static_cast<Carrier>(star)); }

}  // namespace

PalaceRelations RelationsOf(RingPos pos) {
    PalaceRelations r;
    if (pos < 1 || pos > kPalaceCount) return r;
    r.pos = pos;
    r.trines = {Move(pos, 4), Move(pos, 8)};
    r.opposite = Move(pos, 6);
    r.flanks = {Move(pos, -1), Move(pos, 1)};
    r.secretHarmony = SecretHarmonyOf(pos);
    return r;
}

void ReadRelations(const ChartSheet& sheet, RelationsList& out) {
    const RingPos emperor = EmperorPosIn(sheet);
    std::array<int, kPalaceCount> majorCount{};
    if (emperor != kNoPos)
        for (int star = 0; star < kMajorStarCount; ++star)
            ++majorCount[static_cast<std::size_t>(MajorStarPos(static_cast<MajorStar>(star), emperor) - 1)];
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
        PalaceRelations& r = out[static_cast<std::size_t>(pos - 1)];
        std::vector<std::string_view> borrowed = std::move(r.borrowed);
        r = RelationsOf(pos);
        borrowed.clear();
        if (emperor != kNoPos && majorCount[static_cast<std::size_t>(pos - 1)] == 0)
            for (int star = 0; star < kMajorStarCount; ++star)
                if (MajorStarPos(static_cast<MajorStar>(star), emperor) == r.opposite) borrowed.push_back(MajorKey(star));
        r.borrowed = std::move(borrowed);
    }
}

}  // namespace orvan::reading
