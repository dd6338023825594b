#include "chart/palaces.h"

// Step 5 reads lunarMonth and hour, writes hourIndex and lifeCode, puts the twelve palace
// names at the top of the palaces and sets the sheet's lifePalacePos. Step 8 reads the same
// inputs, writes bodyCode and bodyPalacePos and appends "(THA^N)".

#include <array>
#include <climits>

namespace orvan {
namespace {

using enum Branch;

// A code no run can produce (ParseNumber saturates far inside int), for one-code rows.
inline constexpr int kNoCode = INT_MIN;

struct CodeRow {
    std::array<int, 2> codes;
    Branch palace;
};

// clang-format off
constexpr std::array<CodeRow, kPalaceCount> kLifePalaceByCode{{
    // LifeCode     life palace
    {{13, kNoCode}, Dan },
    {{ 2, 14},      Mao },
    {{ 3, 15},      Thin},
    {{ 4, 16},      Ty  },
    {{ 5, 17},      Ngo },
    {{ 6, 18},      Mui },
    {{ 7, 19},      Than},
    {{ 8, 20},      Dau },
    {{ 9, 21},      Tuat},
    {{10, 22},      Hoi },
    {{11, 23},      Ti  },
    {{12, 24},      Suu },
}};

constexpr std::array<CodeRow, kPalaceCount> kBodyPalaceByCode{{
    // BodyCode     body palace
    {{ 1, 13},      Dan },
    {{ 2, 14},      Mao },
    {{ 3, 15},      Thin},
    {{ 4, 16},      Ty  },
    {{ 5, 17},      Ngo },
    {{ 6, 18},      Mui },
    {{ 7, 19},      Than},
    {{ 8, 20},      Dau },
    {{ 9, 21},      Tuat},
    {{10, 22},      Hoi },
    {{11, 23},      Ti  },
    {{12, kNoCode}, Suu },
}};

// Palace names by offset counted forward from the life palace.
constexpr std::array<PalaceLine, kPalaceCount> kPalaceNames{{
    {0, "ME^NH", 0},
    {0, "PHU.", 0},
    {0, "PHU'C", 0},
    {0, "DIE^`N", 0},
    {0, "QUAN", 0},
    {0, "NO^", 0},
    {0, "THIE^N DI", 0},
    {0, "TA^.T", 0},
    {0, "TA`I", 0},
    {0, "TU*?", 0},
    {0, "PHU THE^", 0},
    {0, "HUYNH", 0},
}};

// Four life palaces write one name unaccented in one other palace.
struct NameVariant {
    std::array<int, 2> lifeCodes;
    Branch palace;
    PalaceLine name;
};
constexpr std::array<NameVariant, 4> kNameVariants{{
    // LifeCode   palace  name written there
    {{ 5, 17},    Than,   {0, "PHUC", 0}    },
    {{ 7, 19},    Tuat,   {0, "PHUC", 0}    },
    {{ 9, 21},    Ti,     {0, "PHUC", 0}    },
    {{10, 22},    Ty,     {0, "THIEN DI", 0}},
}};
// clang-format on

constexpr PalaceLine kBodyMarker{0, "(THA^N)", 0};

bool Holds(const std::array<int, 2>& codes, int code) { return codes[0] == code || codes[1] == code; }

RingPos FindPalace(const std::array<CodeRow, kPalaceCount>& table, int code) {
    for (const CodeRow& row : table)
        if (Holds(row.codes, code)) return PosOf(row.palace);
    return kNoPos;
}

// The variants of one life code, in table order.
struct CodeVariants {
    std::array<const NameVariant*, kNameVariants.size()> rows{};
    std::size_t count = 0;
};
CodeVariants VariantsFor(int lifeCode) {
    CodeVariants found;
    for (const NameVariant& v : kNameVariants)
        if (Holds(v.lifeCodes, lifeCode)) found.rows[found.count++] = &v;
    return found;
}

const PalaceLine& NameFor(const CodeVariants& variants, RingPos lifePos, RingPos pos) {
    for (std::size_t i = 0; i < variants.count; ++i)
        if (PosOf(variants.rows[i]->palace) == pos) return variants.rows[i]->name;
    const int offset = (pos - lifePos + kPalaceCount) % kPalaceCount;  // forward from the life palace
    return kPalaceNames[static_cast<std::size_t>(offset)];
}

}  // namespace

const PalaceLine& PalaceNameAtOffset(int offset) {
    const int wrapped = ((offset % kPalaceCount) + kPalaceCount) % kPalaceCount;
    return kPalaceNames[static_cast<std::size_t>(wrapped)];
}

void PlacePalaceNames(const ChartInput& input, ChartSheet& sheet, ChartState& state) {
    const InputFacts facts = FactsOf(input, state);
    state.hourIndex = HourIndex(facts.hourNames);
    state.lifeCode = facts.lunarMonth - state.hourIndex + 12;
    const RingPos lifePos = FindPalace(kLifePalaceByCode, state.lifeCode);
    if (lifePos == kNoPos) return;  // no names, and lifePalacePos stays as the last run left it
    const CodeVariants variants = VariantsFor(state.lifeCode);
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos)
        sheet.Palace(pos).InsertAtTop(NameFor(variants, lifePos, pos));
    sheet.lifePalacePos = lifePos;
}

void PlaceBodyPalace(const ChartInput& input, ChartSheet& sheet, ChartState& state) {
    // Derived from the texts as step 5 did, not from its hourIndex.
    const InputFacts facts = FactsOf(input, state);
    state.bodyCode = facts.lunarMonth + HourIndex(facts.hourNames);
    const RingPos bodyPos = FindPalace(kBodyPalaceByCode, state.bodyCode);
    if (bodyPos == kNoPos) return;
    sheet.Palace(bodyPos).Append(kBodyMarker);
    state.bodyPalacePos = bodyPos;
}

}  // namespace orvan
