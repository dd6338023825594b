#include "chart/element_bureau.h"

// Step 3 reads yearStem and yearBranch and sets destinyElement. Step 9 reads yearStem and
// lifeCode and sets the bureau text and bureauNumber.

#include <algorithm>
#include <array>
#include <climits>

namespace orvan {
namespace {

using enum Stem;
using enum Branch;

// Element codes: 2 water, 3 wood, 4 metal, 5 earth, 6 fire.
struct ElementText {
    int code;
    std::string_view destinyElement;
    std::string_view bureau;
};
// clang-format off
constexpr std::array<ElementText, 5> kElementTexts{{
    // code  destiny element    bureau
    {2,      "Thu?y Me^.nh",     "THU?Y NHI. CU.C"},
    {3,      "Mo^.c Me^.nh",     "MO^.C TAM CU.C" },
    {4,      "Kim Me^.nh",       "KIM TU*' CU.C"  },
    {5,      "Tho^? Me^.nh",     "THO^? NGU~ CU.C"},
    {6,      "Ho?a Me^.nh",      "HOA? LU.C CU.C" },
}};
// clang-format on

const ElementText* TextOf(int code) {
    for (const ElementText& t : kElementTexts)
        if (t.code == code) return &t;
    return nullptr;
}

// Destiny element: a yang stem meets only the yang branch pairs, a yin stem the yin ones;
// each pair is two branches six apart.
struct BranchPair { Branch a, b; };
struct ElementRow {
    Stem stem;
    std::array<int, 3> codes;
};
struct ElementTable {
    std::array<BranchPair, 3> columns;
    std::array<ElementRow, 5> rows;
};
// clang-format off
constexpr std::array<ElementTable, 2> kDestinyElement{{
    {{{{Ti, Ngo}, {Dan, Than}, {Thin, Tuat}}},
     {{
        // stem   Ti/Ngo  Dan/Than  Thin/Tuat
        {Giap,  {{4,      2,        6}}},
        {Binh,  {{2,      6,        5}}},
        {Mau,   {{6,      5,        3}}},
        {Canh,  {{5,      3,        4}}},
        {Nham,  {{3,      4,        2}}},
     }}},
    {{{{Suu, Mui}, {Mao, Dau}, {Ty, Hoi}}},
     {{
        // stem   Suu/Mui  Mao/Dau  Ty/Hoi
        {At,    {{4,       2,       6}}},
        {Dinh,  {{2,       6,       5}}},
        {Ky,    {{6,       5,       3}}},
        {Tan,   {{5,       3,       4}}},
        {Qui,   {{3,       4,       2}}},
     }}},
}};
// clang-format on

int ElementCode(Stem stem, Branch branch) {
    for (const ElementTable& table : kDestinyElement) {
        for (const ElementRow& row : table.rows) {
            if (row.stem != stem) continue;
            for (std::size_t c = 0; c < table.columns.size(); ++c)
                if (table.columns[c].a == branch || table.columns[c].b == branch) return row.codes[c];
        }
    }
    return 0;  // a stem and branch of different parity: no row
}

// Bureau: the column of the life palace's code, then the row of the stem.
enum class Column : std::uint8_t { A, B, C, D, E };
// A code no run can produce (ParseNumber saturates far inside int), filling short rows.
inline constexpr int kNoCode = INT_MIN;
struct ColumnRow {
    Column column;
    std::array<int, 7> lifeCodes;
};
// clang-format off
constexpr std::array<ColumnRow, 5> kBureauColumns{{
    // column    LifeCode                                      life palace
    {Column::A, {{11, 12, 23, 24, kNoCode, kNoCode, kNoCode}}},  // Ti or Suu
    {Column::B, {{ 2,  9, 10, 13, 14,      21,      22     }}},  // Dan, Mao, Tuat or Hoi
    {Column::C, {{ 3,  4, 15, 16, kNoCode, kNoCode, kNoCode}}},  // Thin or Ty
    {Column::D, {{ 5,  6, 17, 18, kNoCode, kNoCode, kNoCode}}},  // Ngo or Mui
    {Column::E, {{ 7,  8, 19, 20, kNoCode, kNoCode, kNoCode}}},  // Than or Dau
}};

struct BureauRow {
    Stem a, b;
    std::array<int, 5> codes;  // by column A..E
};
constexpr std::array<BureauRow, 5> kBureauByStem{{
    // stems        A  B  C  D  E
    {Giap, Ky,    {{2, 6, 3, 5, 4}}},
    {At,   Canh,  {{6, 5, 4, 3, 2}}},
    {Binh, Tan,   {{5, 3, 2, 4, 6}}},
    {Dinh, Nham,  {{3, 4, 6, 2, 5}}},
    {Mau,  Qui,   {{4, 2, 5, 6, 3}}},
}};

// The one cell whose water bureau is written without the dot after NHI.
struct BureauSpelling {
    Stem a, b;
    Column column;
    std::string_view bureau;
};
constexpr std::array<BureauSpelling, 1> kBureauSpellings{{
    {Giap, Ky, Column::A, "THU?Y NHI CU.C"},
}};
// clang-format on

const ColumnRow* ColumnOf(int lifeCode) {
    for (const ColumnRow& row : kBureauColumns)
        if (std::find(row.lifeCodes.begin(), row.lifeCodes.end(), lifeCode) != row.lifeCodes.end()) return &row;
    return nullptr;
}

std::string_view BureauText(Stem stem, Column column, int code) {
    for (const BureauSpelling& s : kBureauSpellings)
        if ((s.a == stem || s.b == stem) && s.column == column) return s.bureau;
    return TextOf(code)->bureau;
}

}  // namespace

void SetDestinyElement(const ChartInput& input, ChartSheet& sheet, ChartState& state) {
    const InputFacts facts = FactsOf(input, state);
    if (!facts.stem || !facts.branch) return;
    if (const ElementText* text = TextOf(ElementCode(*facts.stem, *facts.branch)))
        SetText(sheet.destinyElement, text->destinyElement);
}

void SetBureau(const ChartInput& input, ChartSheet& sheet, ChartState& state) {
    state.bureauNumber = 0;
    const std::optional<Stem> stem = FactsOf(input, state).stem;
    const ColumnRow* column = ColumnOf(state.lifeCode);
    if (!stem || column == nullptr) return;
    for (const BureauRow& row : kBureauByStem) {
        if (row.a != *stem && row.b != *stem) continue;
        const int code = row.codes[static_cast<std::size_t>(column->column)];
        SetText(sheet.bureau, BureauText(*stem, column->column, code));
        state.bureauNumber = code;
        return;
    }
}

int ElementOfDestinyText(std::string_view destinyElement) {
    for (const ElementText& t : kElementTexts)
        if (t.destinyElement == destinyElement) return t.code;
    return 0;
}

int ElementOfBureauText(std::string_view bureau) {
    for (const ElementText& t : kElementTexts)
        if (t.bureau == bureau) return t.code;
    // A second spelling stands for the code of its own cell of the bureau table.
    for (const BureauSpelling& s : kBureauSpellings)
        if (s.bureau == bureau)
            for (const BureauRow& row : kBureauByStem)
                if (row.a == s.a) return row.codes[static_cast<std::size_t>(s.column)];
    return 0;
}

}  // namespace orvan
