#include "reading/nap_am.h"

#include <array>

namespace orvan::reading {
namespace {

using enum Stem;
using enum Branch;
using enum Element;

// nap am: table 3.1, one row per two pairs. Where the ASCII keys keep one source's spelling,
// the display texts take the usual reading of the names (Lo^. Ba`ng, Gia?n Ha., Tuye^`n
// Trung, Tu`ng Ba'ch, Thoa Xuye^'n).
// clang-format off
constexpr std::array<NapAm, 30> kNapAm{{
    // pair          key                  element display                      pairs
    {Giap,  Ti,    "HaiTrungKim",       Kim,   "Ha?i Trung Kim"},  // 1-2
    {Binh,  Dan,   "LuTrungHoa",        Hoa,   "Lu* Trung Ho?a"},  // 3-4
    {Mau,   Thin,  "DaiLamMoc",         Moc,   "-Da.i La^m Mo^.c"},  // 5-6
    {Canh,  Ngo,   "LoBanTho",          Tho,   "Lo^. Ba`ng Tho^?"},  // 7-8
    {Nham,  Than,  "KiemPhongKim",      Kim,   "Kie^'m Phong Kim"},  // 9-10
    {Giap,  Tuat,  "SonDauHoa",         Hoa,   "So*n -Da^`u Ho?a"},  // 11-12
    {Binh,  Ti,    "GiangHaThuy",       Thuy,  "Gia?n Ha. Thu?y"},  // 13-14
    {Mau,   Dan,   "ThanhDauTho",       Tho,   "Tha`nh -Da^`u Tho^?"},  // 15-16
    {Canh,  Thin,  "BachLapKim",        Kim,   "Ba.ch La.p Kim"},  // 17-18
    {Nham,  Ngo,   "DuongLieuMoc",      Moc,   "Du*o*ng Lie^~u Mo^.c"},  // 19-20
    {Giap,  Than,  "TruyenTrungThuy",   Thuy,  "Tuye^`n Trung Thu?y"},  // 21-22
    {Binh,  Tuat,  "OcThuongTho",       Tho,   "O^'c Thu*o*.ng Tho^?"},  // 23-24
    {Mau,   Ti,    "TichLichHoa",       Hoa,   "Ti'ch Li.ch Ho?a"},  // 25-26
    {Canh,  Dan,   "TongBaMoc",         Moc,   "Tu`ng Ba'ch Mo^.c"},  // 27-28
    {Nham,  Thin,  "TruongLuuThuy",     Thuy,  "Tru*o*`ng Lu*u Thu?y"},  // 29-30
    {Giap,  Ngo,   "SaTrungKim",        Kim,   "Sa Trung Kim"},  // 31-32
    {Binh,  Than,  "SonHaHoa",          Hoa,   "So*n Ha. Ho?a"},  // 33-34
    {Mau,   Tuat,  "BinhDiaMoc",        Moc,   "Bi`nh -Di.a Mo^.c"},  // 35-36
    {Canh,  Ti,    "BichThuongTho",     Tho,   "Bi'ch Thu*o*.ng Tho^?"},  // 37-38
    {Nham,  Dan,   "KimBachKim",        Kim,   "Kim Ba.ch Kim"},  // 39-40
    {Giap,  Thin,  "PhuDangHoa",        Hoa,   "Phu' -Da(ng Ho?a"},  // 41-42
    {Binh,  Ngo,   "ThienHaThuy",       Thuy,  "Thie^n Ha` Thu?y"},  // 43-44
    {Mau,   Than,  "DaiTrachTho",       Tho,   "-Da.i Tra.ch Tho^?"},  // 45-46
    {Canh,  Tuat,  "XoaXuyenKim",       Kim,   "Thoa Xuye^'n Kim"},  // 47-48
    {Nham,  Ti,    "TangDoMoc",         Moc,   "Tang -Do^' Mo^.c"},  // 49-50
    {Giap,  Dan,   "DaiKheThuy",        Thuy,  "-Da.i Khe^ Thu?y"},  // 51-52
    {Binh,  Thin,  "SaTrungTho",        Tho,   "Sa Trung Tho^?"},  // 53-54
    {Mau,   Ngo,   "ThienThuongHoa",    Hoa,   "Thie^n Thu*o*.ng Ho?a"},  // 55-56
    {Canh,  Than,  "ThachLuuMoc",       Moc,   "Tha.ch Lu*.u Mo^.c"},  // 57-58
    {Nham,  Tuat,  "DaiHaiThuy",        Thuy,  "-Da.i Ha?i Thu?y"},  // 59-60
}};
// clang-format on

// Position 0..59 of a pair in the cycle that starts at Giap Ti, -1 for mixed parity.
constexpr int CyclePos(Stem stem, Branch branch) {
    for (int n = Value(stem); n < 60; n += kStemCount)
        if (n % kBranchCount == Value(branch)) return n;
    return -1;
}

constexpr bool RowsInCycleOrder() {
    for (std::size_t i = 0; i < kNapAm.size(); ++i)
        if (CyclePos(kNapAm[i].stem, kNapAm[i].branch) != static_cast<int>(2 * i)) return false;
    return true;
}
static_assert(RowsInCycleOrder());

}  // namespace

std::span<const NapAm> NapAmRows() { return kNapAm; }

const NapAm* NapAmOf(Stem stem, Branch branch) {
    const int n = CyclePos(stem, branch);
    return n < 0 ? nullptr : &kNapAm[static_cast<std::size_t>(n / 2)];
}

}  // namespace orvan::reading
