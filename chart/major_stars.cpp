#include "chart/major_stars.h"

// Step 10 reads lunarDay and bureauNumber, writes lunarDayNumber and emperorPos and
// appends "TU* VI". Step 11 reads emperorPos and appends the other thirteen major stars
// and the blank major lines, palace by palace from Dan.

#include <array>

namespace orvan {
namespace {

using enum Branch;
using enum MajorStar;

// Emperor palace by lunar day (rows, 1..30) and bureau (columns, 2..6).
inline constexpr int kFirstBureau = 2;
inline constexpr int kLastBureau = 6;
inline constexpr int kDayCount = 30;
using EmperorRow = std::array<Branch, kLastBureau - kFirstBureau + 1>;
// clang-format off
constexpr std::array<EmperorRow, kDayCount> kEmperorByDay{{
    // day    B2    B3    B4    B5    B6
    /*  1 */ {Suu,  Thin, Hoi,  Ngo,  Dau},
    /*  2 */ {Dan,  Suu,  Thin, Hoi,  Ngo},
    /*  3 */ {Dan,  Dan,  Suu,  Thin, Hoi},
    /*  4 */ {Mao,  Ty,   Dan,  Suu,  Thin},
    /*  5 */ {Mao,  Dan,  Ti,   Dan,  Suu},
    /*  6 */ {Thin, Mao,  Ty,   Mui,  Dan},
    /*  7 */ {Thin, Ngo,  Dan,  Ti,   Tuat},
    /*  8 */ {Ty,   Mao,  Mao,  Ty,   Mui},
    /*  9 */ {Ty,   Thin, Suu,  Dan,  Ti},
    /* 10 */ {Ngo,  Mui,  Ngo,  Mao,  Ty},
    /* 11 */ {Ngo,  Thin, Mao,  Than, Dan},
    /* 12 */ {Mui,  Ty,   Thin, Suu,  Mao},
    /* 13 */ {Mui,  Than, Dan,  Ngo,  Hoi},
    /* 14 */ {Than, Ty,   Mui,  Mao,  Than},
    /* 15 */ {Than, Ngo,  Thin, Thin, Suu},
    /* 16 */ {Dau,  Dau,  Ty,   Dau,  Ngo},
    /* 17 */ {Dau,  Ngo,  Mao,  Dan,  Mao},
    /* 18 */ {Tuat, Mui,  Than, Mui,  Thin},
    /* 19 */ {Tuat, Tuat, Ty,   Thin, Ti},
    /* 20 */ {Hoi,  Mui,  Ngo,  Ty,   Dau},
    /* 21 */ {Hoi,  Than, Thin, Tuat, Dan},
    /* 22 */ {Ti,   Hoi,  Dau,  Mao,  Mui},
    /* 23 */ {Ti,   Than, Ngo,  Than, Thin},
    /* 24 */ {Suu,  Dau,  Mui,  Ty,   Ty},
    /* 25 */ {Suu,  Ti,   Ty,   Ngo,  Suu},
    /* 26 */ {Dan,  Dau,  Tuat, Hoi,  Tuat},
    /* 27 */ {Dan,  Tuat, Mui,  Thin, Mao},
    /* 28 */ {Mao,  Suu,  Than, Dau,  Than},
    /* 29 */ {Mao,  Tuat, Ngo,  Ngo,  Ty},
    /* 30 */ {Thin, Hoi,  Hoi,  Mui,  Ngo},
}};
// clang-format on

// One major-star line as the layout writes it; the text is the only copy.
struct MajorLine {
    MajorStar star = TuVi;
    std::uint8_t lead = 0;
    std::string_view text;
    std::uint8_t trail = 0;
};

// A palace's major-star lines in append order; count 0 is a palace that gets the blank line.
struct LayoutCell {
    std::uint8_t count = 0;
    std::array<MajorLine, 2> lines{};
};
constexpr LayoutCell One(MajorLine a) { return {1, {a, {}}}; }
constexpr LayoutCell Two(MajorLine a, MajorLine b) { return {2, {a, b}}; }
constexpr LayoutCell kBlank{};

constexpr PalaceLine kBlankMajorLine{28, "", 0};

// The whole layout, one row per emperor palace, cells in RingPos order from Dan. "TU* VI"
// stands in its cell so that ranks count it; step 10 has already appended it.
using LayoutRow = std::array<LayoutCell, kPalaceCount>;
// clang-format off
constexpr std::array<LayoutRow, kPalaceCount> kLayout{{
    {{  // E = 1 (Dan)
        /* Dan  */ Two({TuVi, 28, "TU* VI"}, {ThienPhu, 28, "THIE^N PHU?"}),
        /* Mao  */ One({ThaiAm, 28, "THA'I A^M"}),
        /* Thin */ One({ThamLang, 28, "THAM LANG"}),
        /* Ty   */ One({CuMon, 28, "CU* MO^N"}),
        /* Ngo  */ Two({ThienTuong, 28, "THIE^N TU*O*'NG"}, {LiemTrinh, 28, "LIE^M TRINH"}),
        /* Mui  */ One({ThienLuong, 28, "THIE^N LU*O*NG"}),
        /* Than */ One({ThatSat, 28, "THA^'T SA'T"}),
        /* Dau  */ One({ThienDong, 28, "THIE^N -DO^`NG"}),
        /* Tuat */ One({VuKhuc, 28, "VU~ KHU'C"}),
        /* Hoi  */ One({ThaiDuong, 28, "THA'I DU*O*NG", 1}),
        /* Ti   */ One({PhaQuan, 28, "PHA' QUA^N", 1}),
        /* Suu  */ One({ThienCo, 28, "THIEN CO*"}),
    }},
    {{  // E = 2 (Mao)
        /* Dan  */ Two({ThienCo, 28, "THIE^N CO*"}, {ThaiAm, 28, "THA'I A^M"}),
        /* Mao  */ Two({TuVi, 28, "TU* VI"}, {ThamLang, 28, "THAM LANG"}),
        /* Thin */ One({CuMon, 28, "CU* MO^N"}),
        /* Ty   */ One({ThienTuong, 28, "THIE^N TU*O*'NG"}),
        /* Ngo  */ One({ThienLuong, 28, "THIE^N LU*O*NG"}),
        /* Mui  */ Two({LiemTrinh, 28, "LIE^M TRINH"}, {ThatSat, 27, "THA^'T SA'T"}),
        /* Than */ kBlank,
        /* Dau  */ kBlank,
        /* Tuat */ One({ThienDong, 28, "THIE^N -DO^`NG"}),
        /* Hoi  */ Two({VuKhuc, 27, "VU~ KHU'C"}, {PhaQuan, 27, "PHA' QUA^N", 1}),
        /* Ti   */ One({ThaiDuong, 27, "THA'I DU*O*NG"}),
        /* Suu  */ One({ThienPhu, 27, "THIE^N PHU?"}),
    }},
    {{  // E = 3 (Thin)
        /* Dan  */ One({ThamLang, 28, "THAM LANG"}),
        /* Mao  */ Two({ThienCo, 28, "THIE^N CO*"}, {CuMon, 28, "CU* MO^N"}),
        /* Thin */ Two({TuVi, 28, "TU* VI"}, {ThienTuong, 28, "THIE^N TU*O*'NG"}),
        /* Ty   */ One({ThienLuong, 28, "THIE^N LU*O*NG"}),
        /* Ngo  */ One({ThatSat, 28, "THA^'T SA'T"}),
        /* Mui  */ kBlank,
        /* Than */ One({LiemTrinh, 28, "LIE^M TRINH"}),
        /* Dau  */ kBlank,
        /* Tuat */ One({PhaQuan, 28, "PHA' QUA^N"}),
        /* Hoi  */ One({ThienDong, 28, "THIE^N -DO^`NG"}),
        /* Ti   */ Two({ThienPhu, 28, "THIE^N PHU?", 1}, {VuKhuc, 28, "VU~ KHU'C"}),
        /* Suu  */ Two({ThaiDuong, 28, "THA'I DU*O*NG"}, {ThaiAm, 28, "THA'I A^M"}),
    }},
    {{  // E = 4 (Ty)
        /* Dan  */ Two({CuMon, 28, "CU* MO^N"}, {ThaiDuong, 28, "THA'I DU*O*NG"}),
        /* Mao  */ One({ThienTuong, 28, "THIE^N TU*O*'NG"}),
        /* Thin */ Two({ThienCo, 28, "THIE^N CO*"}, {ThienLuong, 28, "THIE^N LU*O*NG"}),
        /* Ty   */ Two({TuVi, 28, "TU* VI"}, {ThatSat, 28, "THA^'T SA'T"}),
        /* Ngo  */ kBlank,
        /* Mui  */ kBlank,
        /* Than */ kBlank,
        /* Dau  */ Two({LiemTrinh, 28, "LIE^M TRINH"}, {PhaQuan, 28, "PHA' QUA^N"}),
        /* Tuat */ kBlank,
        /* Hoi  */ One({ThienPhu, 28, "THIE^N PHU?"}),
        /* Ti   */ Two({ThienDong, 28, "THIE^N -DO^`NG"}, {ThaiAm, 28, "THA'I A^M"}),
        /* Suu  */ Two({VuKhuc, 28, "VU~ KHU'C"}, {ThamLang, 28, "THAM LANG"}),
    }},
    {{  // E = 5 (Ngo)
        /* Dan  */ Two({VuKhuc, 28, "VU~ KHU'C"}, {ThienTuong, 28, "THIE^N TU*O*'NG"}),
        /* Mao  */ Two({ThaiDuong, 28, "THA'I DU*O*NG"}, {ThienLuong, 28, "THIE^N LU*O*NG"}),
        /* Thin */ One({ThatSat, 28, "THA^'T SA'T"}),
        /* Ty   */ One({ThienCo, 28, "THIE^N CO*"}),
        /* Ngo  */ One({TuVi, 28, "TU* VI"}),
        /* Mui  */ kBlank,
        /* Than */ One({PhaQuan, 28, "PHA' QUA^N"}),
        /* Dau  */ kBlank,
        /* Tuat */ Two({LiemTrinh, 28, "LIE^M TRINH"}, {ThienPhu, 28, "THIE^N PHU?"}),
        /* Hoi  */ One({ThaiAm, 28, "THA'I A^M"}),
        /* Ti   */ One({ThamLang, 28, "THAM LANG"}),
        /* Suu  */ Two({ThienDong, 28, "THIE^N -DO^`NG"}, {CuMon, 28, "CU* MO^N"}),
    }},
    {{  // E = 6 (Mui)
        /* Dan  */ Two({ThienDong, 28, "THIE^N -DO^`NG"}, {ThienLuong, 28, "THIE^N LU*O*NG"}),
        /* Mao  */ Two({VuKhuc, 28, "VU~ KHU'C"}, {ThatSat, 28, "THA^'T SA'T"}),
        /* Thin */ One({ThaiDuong, 28, "THA'I DU*O*NG"}),
        /* Ty   */ kBlank,
        /* Ngo  */ One({ThienCo, 28, "THIE^N CO*"}),
        /* Mui  */ Two({TuVi, 28, "TU* VI"}, {PhaQuan, 28, "PHA' QUA^N"}),
        /* Than */ kBlank,
        /* Dau  */ One({ThienPhu, 28, "THIE^N PHU?"}),
        /* Tuat */ One({ThaiAm, 28, "THA'I A^M"}),
        /* Hoi  */ Two({LiemTrinh, 28, "LIE^M TRINH"}, {ThamLang, 28, "THAM LANG"}),
        /* Ti   */ One({CuMon, 28, "CU* MO^N"}),
        /* Suu  */ One({ThienTuong, 28, "THIE^N TU*O*'NG"}),
    }},
    {{  // E = 7 (Than)
        /* Dan  */ One({ThatSat, 28, "THA^'T SA'T"}),
        /* Mao  */ One({ThienDong, 28, "THIE^N -DO^`NG"}),
        /* Thin */ One({VuKhuc, 28, "VU~ KHU'C"}),
        /* Ty   */ One({ThaiDuong, 28, "THA'I DU*O*NG", 1}),
        /* Ngo  */ One({PhaQuan, 28, "PHA' QUA^N", 1}),
        /* Mui  */ One({ThienCo, 28, "THIEN CO*"}),
        /* Than */ Two({TuVi, 28, "TU* VI"}, {ThienPhu, 28, "THIE^N PHU?"}),
        /* Dau  */ One({ThaiAm, 28, "THA'I A^M"}),
        /* Tuat */ One({ThamLang, 28, "THAM LANG"}),
        /* Hoi  */ One({CuMon, 28, "CU* MO^N"}),
        /* Ti   */ Two({ThienTuong, 28, "THIE^N TU*O*'NG"}, {LiemTrinh, 28, "LIE^M TRINH"}),
        /* Suu  */ One({ThienLuong, 28, "THIE^N LU*O*NG"}),
    }},
    {{  // E = 8 (Dau)
        /* Dan  */ kBlank,
        /* Mao  */ kBlank,
        /* Thin */ One({ThienDong, 28, "THIE^N -DO^`NG"}),
        /* Ty   */ Two({VuKhuc, 27, "VU~ KHU'C"}, {PhaQuan, 27, "PHA' QUA^N", 1}),
        /* Ngo  */ One({ThaiDuong, 27, "THA'I DU*O*NG"}),
        /* Mui  */ One({ThienPhu, 27, "THIE^N PHU?"}),
        /* Than */ Two({ThienCo, 28, "THIE^N CO*"}, {ThaiAm, 28, "THA'I A^M"}),
        /* Dau  */ Two({TuVi, 28, "TU* VI"}, {ThamLang, 28, "THAM LANG"}),
        /* Tuat */ One({CuMon, 28, "CU* MO^N"}),
        /* Hoi  */ One({ThienTuong, 28, "THIE^N TU*O*'NG"}),
        /* Ti   */ One({ThienLuong, 28, "THIE^N LU*O*NG"}),
        /* Suu  */ Two({LiemTrinh, 28, "LIE^M TRINH"}, {ThatSat, 27, "THA^'T SA'T"}),
    }},
    {{  // E = 9 (Tuat)
        /* Dan  */ One({LiemTrinh, 28, "LIE^M TRINH"}),
        /* Mao  */ kBlank,
        /* Thin */ One({PhaQuan, 28, "PHA' QUA^N"}),
        /* Ty   */ One({ThienDong, 28, "THIE^N -DO^`NG"}),
        /* Ngo  */ Two({ThienPhu, 28, "THIE^N PHU?", 1}, {VuKhuc, 28, "VU~ KHU'C"}),
        /* Mui  */ Two({ThaiDuong, 28, "THA'I DU*O*NG"}, {ThaiAm, 28, "THA'I A^M"}),
        /* Than */ One({ThamLang, 28, "THAM LANG"}),
        /* Dau  */ Two({ThienCo, 28, "THIE^N CO*"}, {CuMon, 28, "CU* MO^N"}),
        /* Tuat */ Two({TuVi, 28, "TU* VI"}, {ThienTuong, 28, "THIE^N TU*O*'NG"}),
        /* Hoi  */ One({ThienLuong, 28, "THIE^N LU*O*NG"}),
        /* Ti   */ One({ThatSat, 28, "THA^'T SA'T"}),
        /* Suu  */ kBlank,
    }},
    {{  // E = 10 (Hoi)
        /* Dan  */ kBlank,
        /* Mao  */ Two({LiemTrinh, 28, "LIE^M TRINH"}, {PhaQuan, 28, "PHA' QUA^N"}),
        /* Thin */ kBlank,
        /* Ty   */ One({ThienPhu, 28, "THIE^N PHU?"}),
        /* Ngo  */ Two({ThienDong, 28, "THIE^N -DO^`NG"}, {ThaiAm, 28, "THA'I A^M"}),
        /* Mui  */ Two({VuKhuc, 28, "VU~ KHU'C"}, {ThamLang, 28, "THAM LANG"}),
        /* Than */ Two({CuMon, 28, "CU* MO^N"}, {ThaiDuong, 28, "THA'I DU*O*NG"}),
        /* Dau  */ One({ThienTuong, 28, "THIE^N TU*O*'NG"}),
        /* Tuat */ Two({ThienCo, 28, "THIE^N CO*"}, {ThienLuong, 28, "THIE^N LU*O*NG"}),
        /* Hoi  */ Two({TuVi, 28, "TU* VI"}, {ThatSat, 28, "THA^'T SA'T"}),
        /* Ti   */ kBlank,
        /* Suu  */ kBlank,
    }},
    {{  // E = 11 (Ti)
        /* Dan  */ One({PhaQuan, 28, "PHA' QUA^N"}),
        /* Mao  */ kBlank,
        /* Thin */ Two({LiemTrinh, 28, "LIE^M TRINH"}, {ThienPhu, 28, "THIE^N PHU?"}),
        /* Ty   */ One({ThaiAm, 28, "THA'I A^M"}),
        /* Ngo  */ One({ThamLang, 28, "THAM LANG"}),
        /* Mui  */ Two({ThienDong, 28, "THIE^N -DO^`NG"}, {CuMon, 28, "CU* MO^N"}),
        /* Than */ Two({VuKhuc, 28, "VU~ KHU'C"}, {ThienTuong, 28, "THIE^N TU*O*'NG"}),
        /* Dau  */ Two({ThaiDuong, 28, "THA'I DU*O*NG"}, {ThienLuong, 28, "THIE^N LU*O*NG"}),
        /* Tuat */ One({ThatSat, 28, "THA^'T SA'T"}),
        /* Hoi  */ One({ThienCo, 28, "THIE^N CO*"}),
        /* Ti   */ One({TuVi, 28, "TU* VI"}),
        /* Suu  */ kBlank,
    }},
    {{  // E = 12 (Suu)
        /* Dan  */ kBlank,
        /* Mao  */ One({ThienPhu, 28, "THIE^N PHU?"}),
        /* Thin */ One({ThaiAm, 28, "THA'I A^M"}),
        /* Ty   */ Two({LiemTrinh, 28, "LIE^M TRINH"}, {ThamLang, 28, "THAM LANG"}),
        /* Ngo  */ One({CuMon, 28, "CU* MO^N"}),
        /* Mui  */ One({ThienTuong, 28, "THIE^N TU*O*'NG"}),
        /* Than */ Two({ThienDong, 28, "THIE^N -DO^`NG"}, {ThienLuong, 28, "THIE^N LU*O*NG"}),
        /* Dau  */ Two({VuKhuc, 28, "VU~ KHU'C"}, {ThatSat, 28, "THA^'T SA'T"}),
        /* Tuat */ One({ThaiDuong, 28, "THA'I DU*O*NG"}),
        /* Hoi  */ kBlank,
        /* Ti   */ One({ThienCo, 28, "THIE^N CO*"}),
        /* Suu  */ Two({TuVi, 28, "TU* VI"}, {PhaQuan, 28, "PHA' QUA^N"}),
    }},
}};
// clang-format on

const LayoutRow* LayoutFor(RingPos emperorPos) {
    if (emperorPos < 1 || emperorPos > kPalaceCount) return nullptr;
    return &kLayout[static_cast<std::size_t>(emperorPos - 1)];
}

constexpr const LayoutCell& CellAt(const LayoutRow& row, RingPos pos) {
    return row[static_cast<std::size_t>(pos - 1)];
}

PalaceLine ToPalaceLine(const MajorLine& line) { return {line.lead, line.text, line.trail}; }

// Each star's palace in each layout row and its place among that palace's lines, read off
// the layout once; the transformations ask for them on every run.
struct Placement { RingPos pos = kNoPos; int rank = 0; };
using RowPlacements = std::array<Placement, kMajorStarCount>;
constexpr std::array<RowPlacements, kPalaceCount> kPlacements = [] {
    std::array<RowPlacements, kPalaceCount> rows{};
    for (std::size_t e = 0; e < kLayout.size(); ++e)
        for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
            const LayoutCell& cell = CellAt(kLayout[e], pos);
            for (std::size_t i = 0; i < cell.count; ++i) {
                Placement& p = rows[e][static_cast<std::size_t>(cell.lines[i].star)];
                if (p.pos == kNoPos) p = {pos, static_cast<int>(i)};
            }
        }
    return rows;
}();

const Placement* PlacementOf(MajorStar star, RingPos emperorPos) {
    if (emperorPos < 1 || emperorPos > kPalaceCount) return nullptr;
    return &kPlacements[static_cast<std::size_t>(emperorPos - 1)][static_cast<std::size_t>(star)];
}

}  // namespace

void PlaceEmperor(const ChartInput& input, ChartSheet& sheet, ChartState& state) {
    state.lunarDayNumber = ParseNumber(input.lunarDay);
    const int day = state.lunarDayNumber;
    const int bureau = state.bureauNumber;
    if (day < 1 || day > kDayCount || bureau < kFirstBureau || bureau > kLastBureau) return;
    const Branch palace = kEmperorByDay[static_cast<std::size_t>(day - 1)]
                                       [static_cast<std::size_t>(bureau - kFirstBureau)];
    state.emperorPos = PosOf(palace);
    // In every layout row the emperor's own line opens the emperor's cell.
    const LayoutCell& cell = CellAt(*LayoutFor(state.emperorPos), state.emperorPos);
    sheet.Palace(state.emperorPos).Append(ToPalaceLine(cell.lines[0]));
}

void PlaceMajorStars(const ChartInput&, ChartSheet& sheet, ChartState& state) {
    const LayoutRow* row = LayoutFor(state.emperorPos);
    if (row == nullptr) return;
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
        const LayoutCell& cell = CellAt(*row, pos);
        PalaceBox& box = sheet.Palace(pos);
        if (cell.count == 0) box.Append(kBlankMajorLine);
        for (std::size_t i = 0; i < cell.count; ++i) {
            const MajorLine& line = cell.lines[i];
            if (line.star != TuVi) box.Append(ToPalaceLine(line));
        }
    }
}

RingPos MajorStarPos(MajorStar star, RingPos emperorPos) {
    const Placement* p = PlacementOf(star, emperorPos);
    return p == nullptr ? kNoPos : p->pos;
}

int MajorStarRankInPalace(MajorStar star, RingPos emperorPos) {
    const Placement* p = PlacementOf(star, emperorPos);
    return p == nullptr ? 0 : p->rank;
}

RingPos EmperorPosIn(const ChartSheet& sheet) {
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
        const PalaceLine emperor = ToPalaceLine(CellAt(*LayoutFor(pos), pos).lines[0]);
        for (const PalaceLine& line : sheet.Palace(pos).Lines())
            if (line == emperor) return pos;
    }
    return kNoPos;
}

}  // namespace orvan
