#include "reading/star_keys.h"

// The key table, and a small hash over it: a chart asks for the key of every line.

#include <array>
#include <cstdint>

#include "reading/text_hash.h"

namespace orvan::reading {
namespace {

// Texts in byte order. Quan Phu` (Thai Tue ring) and Quan Phu? (Bac Si ring) are two stars
// whose marks the key cannot carry; the second is named for its ring.
// clang-format off
constexpr std::array<StarKeyRow, 123> kStarKeys{{
    // engine text         key
    {"-Da.i Hao",       "DaiHao"},
    {"-Da^u? Qua^n",    "DauQuan"},
    {"-Da` La",         "DaLa"},
    {"-Da`o Hoa",       "DaoHoa"},
    {"-De^' Vu*o*.ng",  "DeVuong"},
    {"-Di.a Gia?i",     "DiaGiai"},
    {"-Di.a Kho^ng",    "DiaKhong"},
    {"-Di.a Kie^'p",    "DiaKiep"},
    {"-Di.a Vo~ng",     "DiaVong"},
    {"-Du*o*`ng Phu`",  "DuongPhu"},
    {"A^n Quang",       "AnQuang"},
    {"Ba'c Si~",        "BacSi"},
    {"Ba't To.a",       "BatToa"},
    {"Ba.ch Ho^?",      "BachHo"},
    {"Bach Ho^?",       "BachHo"},
    {"Be^.nh",          "Benh"},
    {"Be^.nh Phu`",     "BenhPhu"},
    {"CU* MO^N",        "CuMon"},
    {"Co^ Tha^`n",      "CoThan"},
    {"Die^'u Kha'ch",   "DieuKhach"},
    {"Die^'u Khach",    "DieuKhach"},
    {"Du*o*~ng",        "Duong"},
    {"Gia?i Tha^`n",    "GiaiThan"},
    {"Ho'a Khoa",       "HoaKhoa"},
    {"Ho'a Ky.",        "HoaKy"},
    {"Ho'a Lo^.c",      "HoaLoc"},
    {"Ho'a Quye^`n",    "HoaQuyen"},
    {"Ho?a Tinh",       "HoaTinh"},
    {"Ho^'i Khi'",      "HoiKhi"},
    {"Ho^`ng Loan",     "HongLoan"},
    {"Hoa Cai'",        "HoaCai"},
    {"Hu*~u Ba^.t",     "HuuBat"},
    {"Hy? Tha^`n",      "HyThan"},
    {"Ki`nh Du*o*ng",   "KinhDuong"},
    {"Kie^'p Sa't",     "KiepSat"},
    {"LIE^M TRINH",     "LiemTrinh"},
    {"La^m Quan",       "LamQuan"},
    {"Linh Tinh",       "LinhTinh"},
    {"Lo^c To^`n",      "LocTon"},
    {"Long Du*'c",      "LongDuc"},
    {"Long Tri",        "LongTri"},
    {"Long Tri`",       "LongTri"},
    {"Lu*.c Si~",       "LucSi"},
    {"Lu*u Ha`",        "LuuHa"},
    {"Mo^.",            "Mo"},
    {"Mo^.c Du.c",      "MocDuc"},
    {"Nguye^.t Du*'c",  "NguyetDuc"},
    {"Nguye^t Du*'c",   "NguyetDuc"},
    {"Nie^n Gia?i",     "NienGiai"},
    {"PHA' QUA^N",      "PhaQuan"},
    {"Pha' Toa'i",      "PhaToai"},
    {"Phi Lie^m",       "PhiLiem"},
    {"Phong Ca'o",      "PhongCao"},
    {"Phu'c Du*'c",     "PhucDuc"},
    {"Phu*o*.ng ca'c",  "PhuongCac"},
    {"Phu.c Binh",      "PhucBinh"},
    {"Phuc Du*'c",      "PhucDuc"},
    {"Qua'n Ta'c",      "QuanTac"},
    {"Qua? Tu'",        "QuaTu"},
    {"Quan -Do*'i",     "QuanDoi"},
    {"Quan Phu?",       "QuanPhuBacSi"},
    {"Quan Phu`",       "QuanPhu"},
    {"Quo^'c A^'n",     "QuocAn"},
    {"Suy",             "Suy"},
    {"THA'I A^M",       "ThaiAm"},
    {"THA'I DU*O*NG",   "ThaiDuong"},
    {"THAM LANG",       "ThamLang"},
    {"THA^'T SA'T",     "ThatSat"},
    {"THIEN CO*",       "ThienCo"},
    {"THIE^N -DO^`NG",  "ThienDong"},
    {"THIE^N CO*",      "ThienCo"},
    {"THIE^N LU*O*NG",  "ThienLuong"},
    {"THIE^N PHU?",     "ThienPhu"},
    {"THIE^N TU*O*'NG", "ThienTuong"},
    {"TU* VI",          "TuVi"},
    {"Ta? Phu`",        "TaPhu"},
    {"Ta^'u Thu*",      "TauThu"},
    {"Tam Thai",        "TamThai"},
    {"Tang Mo^n",       "TangMon"},
    {"Tha'i Tue^'",     "ThaiTue"},
    {"Thai",            "Thai"},
    {"Thai Phu.",       "ThaiPhu"},
    {"Thanh Long",      "ThanhLong"},
    {"Thie^'u A^m",     "ThieuAm"},
    {"Thie^'u Du*o*ng", "ThieuDuong"},
    {"Thie^n Du*'c",    "ThienDuc"},
    {"Thie^n Gia?i",    "ThienGiai"},
    {"Thie^n Hi`nh",    "ThienHinh"},
    {"Thie^n Hu*",      "ThienHu"},
    {"Thie^n Hy?",      "ThienHy"},
    {"Thie^n Kho^'c",   "ThienKhoc"},
    {"Thie^n Kho^i",    "ThienKhoi"},
    {"Thie^n Kho^ng",   "ThienKhong"},
    {"Thie^n Khong",    "ThienKhong"},
    {"Thie^n La",       "ThienLa"},
    {"Thie^n Ma~",      "ThienMa"},
    {"Thie^n Phu'c",    "ThienPhuc"},
    {"Thie^n Quan",     "ThienQuan"},
    {"Thie^n Qui'",     "ThienQuy"},
    {"Thie^n Rieu",     "ThienRieu"},
    {"Thie^n Su*'",     "ThienSu"},
    {"Thie^n Ta`i'",    "ThienTai"},
    {"Thie^n Tho.",     "ThienTho"},
    {"Thie^n Tho.'",    "ThienTho"},
    {"Thie^n Thu*o*ng", "ThienThuong"},
    {"Thie^n Tru`",     "ThienTru"},
    {"Thie^n Vie^.t",   "ThienViet"},
    {"Thie^n Y",        "ThienY"},
    {"Tie^u? Hao",      "TieuHao"},
    {"Tra`ng Sinh",     "TrangSinh"},
    {"Tru*.c Phu",      "TrucPhu"},
    {"Tru*.c Phu`",     "TrucPhu"},
    {"Tu*?",            "Tu"},
    {"Tu*? Phu`",       "TuPhu"},
    {"Tu*o*'ng Qua^n",  "TuongQuan"},
    {"Tue^' Kie^.n",    "TueKien"},
    {"Tue^' Pha",       "TuePha"},
    {"Tue^' Pha'",      "TuePha"},
    {"Tuye^.t",         "Tuyet"},
    {"VU~ KHU'C",       "VuKhuc"},
    {"Va(n  Khu'c",     "VanKhuc"},
    {"Va(n  Xu*o*ng",   "VanXuong"},
    {"Va(n Tinh",       "VanTinh"},
}};
// clang-format on

// Open addressing, a quarter full.
constexpr std::size_t kSlots = 512;
static_assert(kSlots >= 4 * kStarKeys.size());
constexpr auto TextOf = [](const StarKeyRow& row) { return row.text; };
constexpr auto KeyOf = [](const StarKeyRow& row) { return row.key; };
constexpr TextSlots<kSlots, decltype(kStarKeys), decltype(TextOf)> kSlotTable(kStarKeys, TextOf);
static_assert(kSlotTable.LongestProbe() <= 3);
// The same over the keys, each key's first row only.
constexpr TextSlots<kSlots, decltype(kStarKeys), decltype(KeyOf)> kKeySlotTable(kStarKeys, KeyOf);

}  // namespace

std::span<const StarKeyRow> StarKeyRows() { return kStarKeys; }

int StarKeyIndex(std::string_view engineText) { return kSlotTable.Find(engineText); }

std::string_view StarKeyOf(std::string_view engineText) {
    const int row = StarKeyIndex(engineText);
    return row < 0 ? std::string_view{} : kStarKeys[static_cast<std::size_t>(row)].key;
}

int StarKeyRowOf(std::string_view key) { return kKeySlotTable.Find(key); }

}  // namespace orvan::reading
