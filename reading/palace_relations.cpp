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

void ReadRelations(const ChartSheet& sheet, RelationsList& out) { ReadRelations(EmperorPosIn(sheet), out); }

void ReadRelations(RingPos emperor, RelationsList& out) {
    // The ring's relations never change; only what a palace borrows depends on the chart.
    static const RelationsList kRing = [] {
        RelationsList ring;
        for (RingPos pos = 1; pos <= kPalaceCount; ++pos) ring[static_cast<std::size_t>(pos - 1)] = RelationsOf(pos);
        return ring;
    }();
    std::array<RingPos, kMajorStarCount> majorPos{};
    std::array<int, kPalaceCount> majorCount{};
    if (emperor != kNoPos)
        for (int star = 0; star < kMajorStarCount; ++star) {
            majorPos[static_cast<std::size_t>(star)] = MajorStarPos(static_cast<MajorStar>(star), emperor);
            ++majorCount[static_cast<std::size_t>(majorPos[static_cast<std::size_t>(star)] - 1)];
        }
    for (std::size_t i = 0; i < kPalaceCount; ++i) {
        PalaceRelations& r = out[i];
        const PalaceRelations& ring = kRing[i];
        r.pos = ring.pos;
        r.trines = ring.trines;
        r.opposite = ring.opposite;
        r.flanks = ring.flanks;
        r.secretHarmony = ring.secretHarmony;
        r.borrowed.clear();
        if (emperor == kNoPos || majorCount[i] != 0) continue;
        for (int star = 0; star < kMajorStarCount; ++star)
            if (majorPos[static_cast<std::size_t>(star)] == r.opposite) r.borrowed.push_back(MajorKey(star));
    }
}

}  // namespace orvan::reading
