#include "reading/patterns.h"

// Each palace's stars become a bit mask once per chart, from the sheet's lines through their
// star keys; every pattern is then a small predicate over the masks of the life palace and
// the palaces that stand to it. Good patterns are broken by the killer stars in the four
// sides, and by the extra stars their sources name.

#include <algorithm>
#include <memory>

#include "reading/star_keys.h"

namespace orvan::reading {
namespace {

// The stars some pattern reads; the bit of each in a palace's mask.
enum S : std::uint8_t {
    TuVi, ThienCo, ThaiDuong, VuKhuc, ThienDong, LiemTrinh, ThienPhu, ThaiAm, ThamLang, CuMon,
    ThienTuong, ThienLuong, ThatSat, PhaQuan,  // the fourteen major stars
    TaPhu, HuuBat, VanXuong, VanKhuc, ThienKhoi, ThienViet, LocTon, ThienMa, KinhDuong, DaLa,
    HoaTinh, LinhTinh, DiaKhong, DiaKiep, HoaLoc, HoaQuyen, HoaKhoa, HoaKy, HoaCai, ThienHinh,
    kStarCount
};
constexpr std::array<std::string_view, kStarCount> kKeys{
    "TuVi", "ThienCo", "ThaiDuong", "VuKhuc", "ThienDong", "LiemTrinh", "ThienPhu", "ThaiAm", "ThamLang", "CuMon",
    "ThienTuong", "ThienLuong", "ThatSat", "PhaQuan",
    "TaPhu", "HuuBat", "VanXuong", "VanKhuc", "ThienKhoi", "ThienViet", "LocTon", "ThienMa", "KinhDuong", "DaLa",
    "HoaTinh", "LinhTinh", "DiaKhong", "DiaKiep", "HoaLoc", "HoaQuyen", "HoaKhoa", "HoaKy", "HoaCai", "ThienHinh"};

using Mask = std::uint64_t;
constexpr Mask Bit(S s) { return Mask{1} << s; }
constexpr Mask kMajorStars = (Mask{1} << (PhaQuan + 1)) - 1;
constexpr Mask kKillers = Bit(KinhDuong) | Bit(DaLa) | Bit(HoaTinh) | Bit(LinhTinh);
constexpr Mask kVoidAndBane = Bit(DiaKhong) | Bit(DiaKiep) | Bit(HoaKy);

// For each row of StarKeyRows, the pattern star it names, or -1.
const std::vector<int>& StarOfRow() {
    static const std::vector<int> rows = [] {
        std::vector<int> r;
        for (const StarKeyRow& row : StarKeyRows()) {
            const auto* at = std::find(kKeys.begin(), kKeys.end(), row.key);
            r.push_back(at == kKeys.end() ? -1 : static_cast<int>(at - kKeys.begin()));
        }
        return r;
    }();
    return rows;
}

struct Chart {
    std::array<Mask, kPalaceCount> stars{};  // by RingPos - 1
    RingPos life = kNoPos;
    std::optional<Stem> stem;
    BrightnessTable table = BrightnessTable::Vietnamese;

    bool Has(RingPos pos, Mask m) const { return (stars[static_cast<std::size_t>(pos - 1)] & m) == m; }
    bool LifeAt(std::initializer_list<orvan::Branch> at) const {
        return std::find(at.begin(), at.end(), BranchAt(life)) != at.end();
    }
    bool Bright(RingPos pos, S s) const {
        const Level level = LevelOf(table, kKeys[s], BranchAt(pos));
        return level == Level::M || level == Level::V;
    }
    std::array<RingPos, 4> FourSides() const { return {life, Move(life, 4), Move(life, 8), Move(life, 6)}; }
};

// A predicate adds the conditions it met to the hit; a false answer leaves them for the
// caller to throw away.
using Match = bool (*)(const Chart&, PatternHit&);

void Add(PatternHit& hit, std::string_view text, Where where, RingPos palace, Mask stars, bool bright = false) {
    if (hit.conditionCount == hit.conditions.size()) return;  // no row asks for more
    PatternCondition& c = hit.conditions[hit.conditionCount++];
    c = PatternCondition{};
    c.text = text;
    c.where = where;
    c.palace = palace;
    c.bright = bright;
    for (int s = 0; s < kStarCount && c.starCount < c.stars.size(); ++s)
        if (stars & Bit(static_cast<S>(s))) c.stars[c.starCount++] = kKeys[static_cast<std::size_t>(s)];
}

// Every star of `m` in the life palace.
bool InLife(const Chart& c, PatternHit& h, Mask m, std::string_view text) {
    if (!c.Has(c.life, m)) return false;
    Add(h, text, Where::Life, c.life, m);
    return true;
}

// The star somewhere in the four sides; the first palace in life, trines, opposite order.
bool InFour(const Chart& c, PatternHit& h, S s) {
    for (RingPos pos : c.FourSides())
        if (c.Has(pos, Bit(s))) {
            Add(h, "in the four sides of the life palace", Where::FourSides, pos, Bit(s));
            return true;
        }
    return false;
}
bool AllInFour(const Chart& c, PatternHit& h, std::initializer_list<S> stars) {
    for (S s : stars)
        if (!InFour(c, h, s)) return false;
    return true;
}

// One star of the pair in each neighbour of the life palace.
bool Flanked(const Chart& c, PatternHit& h, Mask a, Mask b) {
    const RingPos before = Move(c.life, -1), after = Move(c.life, 1);
    constexpr std::string_view kText = "in a neighbour of the life palace";
    if (c.Has(before, a) && c.Has(after, b)) {
        Add(h, kText, Where::Flank, before, a);
        Add(h, kText, Where::Flank, after, b);
        return true;
    }
    if (c.Has(before, b) && c.Has(after, a)) {
        Add(h, kText, Where::Flank, before, b);
        Add(h, kText, Where::Flank, after, a);
        return true;
    }
    return false;
}

bool InOpposite(const Chart& c, PatternHit& h, Mask m) {
    const RingPos pos = Move(c.life, 6);
    if (!c.Has(pos, m)) return false;
    Add(h, "in the palace opposite the life palace", Where::Opposite, pos, m);
    return true;
}

// Both stars bright, each in the four sides.
bool BrightInFour(const Chart& c, PatternHit& h, S s, bool wantBright) {
    for (RingPos pos : c.FourSides())
        if (c.Has(pos, Bit(s))) {
            const Level level = LevelOf(c.table, kKeys[s], BranchAt(pos));
            const bool ok = wantBright ? c.Bright(pos, s) : level == Level::H;
            if (!ok) return false;
            Add(h, wantBright ? "bright (mieu or vuong) in the four sides of the life palace"
                              : "dim (ham) in the four sides of the life palace",
                Where::FourSides, pos, Bit(s), wantBright);
            return true;
        }
    return false;
}

using B = orvan::Branch;

struct Row {
    PatternInfo info;
    bool good;    // a good pattern is broken by killer stars in the four sides
    Mask breaks;  // what breaks it besides the four killers
    Match match;
};

constexpr PatternStatus kC = PatternStatus::Confirmed;
constexpr PatternStatus kS = PatternStatus::SingleSource;

// One row per pattern whose sources agree on its core condition; where they give two rules
// that cannot both be read, the pattern is left out, or kept in the one reading named beside
// its row. Years, brightness beyond the core and other grading are not conditions.
// clang-format off
const std::array<Row, 59> kPatterns{{
    {{"TuPhuDongCung", "Tử Phủ Đồng Cung", "cat", kC, "T2 T3 T5"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return InLife(c, h, Bit(TuVi) | Bit(ThienPhu), "together in the life palace"); }},
    {{"TuPhuGiapMenh", "Tử Phủ Giáp Mệnh", "cat", kC, "T2 T3 T5"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return Flanked(c, h, Bit(TuVi), Bit(ThienPhu)); }},
    {{"PhuTuongTrieuVien", "Phủ Tướng Triều Viên", "cat", kC, "T2 T3 T5 T12"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return AllInFour(c, h, {ThienPhu, ThienTuong}); }},
    {{"QuanThanKhanhHoi", "Quân Thần Khánh Hội", "cat", kC, "T2 T5 T12"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return InLife(c, h, Bit(TuVi) | Bit(TaPhu) | Bit(HuuBat), "together in the life palace"); }},
    {{"CucHuongLyMinh", "Cực Hướng Ly Minh", "cat", kC, "T2 T3 T5"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return c.LifeAt({B::Ngo}) && InLife(c, h, Bit(TuVi), "in the life palace at Ngo"); }},
    {{"CoNguyetDongLuong", "Cơ Nguyệt Đồng Lương", "cat", kC, "T2 T3 T5"}, true, kVoidAndBane,
     +[](const Chart& c, PatternHit& h) { return AllInFour(c, h, {ThienCo, ThaiAm, ThienDong, ThienLuong}); }},
    {{"SatPhaTham", "Sát Phá Tham", "bien", kC, "T2 T3"}, false, 0,
     +[](const Chart& c, PatternHit& h) {
         for (S s : {ThatSat, PhaQuan, ThamLang})
             if (InLife(c, h, Bit(s), "in the life palace")) return true;
         return false;
     }},
    {{"TuPhuVuTuong", "Tử Phủ Vũ Tướng", "cat", kS, "T3"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return AllInFour(c, h, {TuVi, ThienPhu, VuKhuc, ThienTuong}); }},
    {{"CoLuong", "Cơ Lương", "cat", kC, "T2 T3 T5 T12"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return InLife(c, h, Bit(ThienCo) | Bit(ThienLuong), "together in the life palace"); }},
    {{"CuCoDongLam", "Cự Cơ Đồng Lâm", "cat", kC, "T2 T3 T5"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return c.LifeAt({B::Mao}) && InLife(c, h, Bit(ThienCo) | Bit(CuMon), "together in the life palace at Mao"); }},
    {{"CuNhatDongCung", "Cự Nhật Đồng Cung", "cat", kC, "T2 T3 T5"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return c.LifeAt({B::Dan, B::Than}) && InLife(c, h, Bit(ThaiDuong) | Bit(CuMon), "together in the life palace at Dan or Than"); }},
    {{"ThamVuDongHanh", "Tham Vũ Đồng Hành", "cat", kC, "T2 T5"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return c.LifeAt({B::Suu, B::Mui}) && InLife(c, h, Bit(VuKhuc) | Bit(ThamLang), "together in the life palace at Suu or Mui"); }},
    {{"DuongLuongXuongLoc", "Dương Lương Xương Lộc", "cat", kC, "T2 T5"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return AllInFour(c, h, {ThaiDuong, ThienLuong, VanXuong, LocTon}); }},
    // Dan and Than: the palaces two of the three sources name.
    {{"HungTuTrieuVien", "Hùng Tú Triều Viên", "cat", kC, "T2 T3 T5"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return c.LifeAt({B::Dan, B::Than}) && InLife(c, h, Bit(LiemTrinh), "in the life palace at Dan or Than"); }},
    {{"HinhTuGiapAn", "Hình Tù Giáp Ấn", "hung", kS, "T2"}, false, 0,
     +[](const Chart& c, PatternHit& h) { return InLife(c, h, Bit(ThienHinh) | Bit(LiemTrinh) | Bit(ThienTuong), "together in the life palace"); }},
    {{"LinhXuongDaVu", "Linh Xương Đà Vũ", "hung", kS, "T2"}, false, 0,
     +[](const Chart& c, PatternHit& h) { return AllInFour(c, h, {LinhTinh, VanXuong, DaLa, VuKhuc}); }},
    {{"NhatNguyetTinhMinh", "Nhật Nguyệt Tịnh Minh", "cat", kC, "T2 T3 T5"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return BrightInFour(c, h, ThaiDuong, true) && BrightInFour(c, h, ThaiAm, true); }},
    {{"NhatNguyetPhanBoi", "Nhật Nguyệt Phản Bối", "hung", kC, "T2 T3 T12"}, false, 0,
     +[](const Chart& c, PatternHit& h) { return BrightInFour(c, h, ThaiDuong, false) && BrightInFour(c, h, ThaiAm, false); }},
    {{"NhatNguyetTangHuy", "Nhật Nguyệt Tàng Huy", "hung", kS, "T2"}, false, 0,
     +[](const Chart& c, PatternHit& h) {
         return BrightInFour(c, h, ThaiDuong, false) && BrightInFour(c, h, ThaiAm, false) && InFour(c, h, CuMon);
     }},
    {{"NhatChieuLoiMon", "Nhật Chiếu Lôi Môn", "cat", kC, "T2 T3 T5 T12"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return c.LifeAt({B::Mao}) && InLife(c, h, Bit(ThaiDuong), "in the life palace at Mao"); }},
    {{"KimXanQuangHuy", "Kim Xán Quang Huy", "cat", kC, "T2 T5"}, true, 0,
     +[](const Chart& c, PatternHit& h) {
         return c.LifeAt({B::Ngo}) && (c.stars[static_cast<std::size_t>(c.life - 1)] & kMajorStars) == Bit(ThaiDuong) &&
                InLife(c, h, Bit(ThaiDuong), "alone in the life palace at Ngo");
     }},
    {{"NguyetLangThienMon", "Nguyệt Lãng Thiên Môn", "cat", kC, "T2 T5"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return c.LifeAt({B::Hoi}) && InLife(c, h, Bit(ThaiAm), "in the life palace at Hoi"); }},
    // The reading with the life palace at Mui; the other school's is Nguyet Sinh Thuong Hai.
    {{"MinhChauXuatHai", "Minh Châu Xuất Hải", "cat", kC, "T2 T5"}, true, 0,
     +[](const Chart& c, PatternHit& h) {
         if (!c.LifeAt({B::Mui}) || (c.stars[static_cast<std::size_t>(c.life - 1)] & kMajorStars) != 0) return false;
         const RingPos mao = PosOf(B::Mao), hoi = PosOf(B::Hoi);
         if (!InOpposite(c, h, Bit(ThienDong) | Bit(CuMon)) || !c.Has(mao, Bit(ThaiDuong)) || !c.Has(hoi, Bit(ThaiAm)) ||
             !c.Bright(mao, ThaiDuong) || !c.Bright(hoi, ThaiAm))
             return false;
         Add(h, "bright (mieu or vuong) at Mao, in a trine of the life palace", Where::FourSides, mao, Bit(ThaiDuong), true);
         Add(h, "bright (mieu or vuong) at Hoi, in a trine of the life palace", Where::FourSides, hoi, Bit(ThaiAm), true);
         return true;
     }},
    {{"NguyetSinhThuongHai", "Nguyệt Sinh Thương Hải", "cat", kC, "T2 T5 T12"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return c.LifeAt({B::Ti}) && InLife(c, h, Bit(ThaiAm) | Bit(ThienDong), "together in the life palace at Ti"); }},
    {{"NhatNguyetDongCung", "Nhật Nguyệt Đồng Cung", "cat", kC, "T2 T3 T5 T12"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return c.LifeAt({B::Suu, B::Mui}) && InOpposite(c, h, Bit(ThaiDuong) | Bit(ThaiAm)); }},
    {{"NhatNguyetGiapMenh", "Nhật Nguyệt Giáp Mệnh", "cat", kC, "T2 T5 T12"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return Flanked(c, h, Bit(ThaiDuong), Bit(ThaiAm)); }},
    {{"DanTriQueTri", "Đan Trì Quế Trì", "cat", kC, "T2 T5"}, true, 0,
     +[](const Chart& c, PatternHit& h) {
         for (S s : {ThaiDuong, ThaiAm})
             if (c.Has(c.life, Bit(s)) && LevelOf(c.table, kKeys[s], BranchAt(c.life)) == Level::M) {
                 Add(h, "bright (mieu) in the life palace", Where::Life, c.life, Bit(s), true);
                 return true;
             }
         return false;
     }},
    {{"ThachTrungAnNgoc", "Thạch Trung Ẩn Ngọc", "cat", kC, "T2 T3 T5 T12"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return c.LifeAt({B::Ti, B::Ngo}) && InLife(c, h, Bit(CuMon), "in the life palace at Ti or Ngo"); }},
    {{"ThatSatTrieuDau", "Thất Sát Triều Đẩu", "cat", kC, "T2 T5 T12"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return c.LifeAt({B::Dan, B::Than}) && InLife(c, h, Bit(ThatSat), "in the life palace at Dan or Than"); }},
    {{"AnhTinhNhapMieu", "Anh Tinh Nhập Miếu", "cat", kC, "T2 T3 T5"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return c.LifeAt({B::Ti, B::Ngo}) && InLife(c, h, Bit(PhaQuan), "in the life palace at Ti or Ngo"); }},
    {{"ThoTinhNhapMieu", "Thọ Tinh Nhập Miếu", "cat", kC, "T3 T5"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return c.LifeAt({B::Ngo}) && InLife(c, h, Bit(ThienLuong), "in the life palace at Ngo"); }},
    {{"KinhDuongNhapMieu", "Kình Dương Nhập Miếu", "cat", kC, "T3 T12"}, true, 0,
     +[](const Chart& c, PatternHit& h) {
         return c.LifeAt({B::Thin, B::Tuat, B::Suu, B::Mui}) && InLife(c, h, Bit(KinhDuong), "in the life palace at Thin, Tuat, Suu or Mui");
     }},
    {{"MaDauDoiKiem", "Mã Đầu Đới Kiếm", "bien", kC, "T3 T5 T12"}, false, 0,
     +[](const Chart& c, PatternHit& h) { return c.LifeAt({B::Ngo}) && InLife(c, h, Bit(KinhDuong), "in the life palace at Ngo"); }},
    {{"HoaTinhPhanQuy", "Hóa Tinh Phản Quý", "cat", kC, "T3 T5"}, true, 0,
     +[](const Chart& c, PatternHit& h) {
         if (c.stem == Stem::Dinh && c.LifeAt({B::Tuat})) return InLife(c, h, Bit(ThienDong), "in the life palace at Tuat, a Dinh year");
         if (c.stem == Stem::Tan && c.LifeAt({B::Thin})) return InLife(c, h, Bit(CuMon), "in the life palace at Thin, a Tan year");
         return false;
     }},
    {{"TamKyGiaHoi", "Tam Kỳ Gia Hội", "cat", kC, "T2 T3 T5"}, true, Bit(DiaKhong) | Bit(DiaKiep),
     +[](const Chart& c, PatternHit& h) { return AllInFour(c, h, {HoaLoc, HoaQuyen, HoaKhoa}); }},
    {{"TamHoaLienChau", "Tam Hóa Liên Châu", "cat", kS, "T3"}, true, 0,
     +[](const Chart& c, PatternHit& h) {
         if (!c.LifeAt({B::Ti, B::Suu, B::Dan})) return false;
         Mask met = 0;
         for (B b : {B::Ti, B::Suu, B::Dan}) met |= c.stars[static_cast<std::size_t>(PosOf(b) - 1)] & (Bit(HoaLoc) | Bit(HoaQuyen) | Bit(HoaKhoa));
         bool each = true;
         for (B b : {B::Ti, B::Suu, B::Dan}) each = each && (c.stars[static_cast<std::size_t>(PosOf(b) - 1)] & met) != 0;
         if (met != (Bit(HoaLoc) | Bit(HoaQuyen) | Bit(HoaKhoa)) || !each) return false;
         for (B b : {B::Ti, B::Suu, B::Dan}) {
             const RingPos pos = PosOf(b);
             Add(h, "at Ti, Suu or Dan, one of three palaces in a row that hold the life palace",
                 Where::Run, pos, c.stars[static_cast<std::size_t>(pos - 1)] & met);
         }
         return true;
     }},
    {{"QuyenLocTuanPhung", "Quyền Lộc Tuần Phùng", "cat", kC, "T3 T5"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return InLife(c, h, Bit(HoaQuyen) | Bit(HoaLoc), "together in the life palace"); }},
    {{"KhoaQuyenLocGiap", "Khoa Quyền Lộc Giáp", "cat", kS, "T5"}, true, 0,
     +[](const Chart& c, PatternHit& h) {
         return Flanked(c, h, Bit(HoaKhoa), Bit(HoaQuyen)) || Flanked(c, h, Bit(HoaKhoa), Bit(HoaLoc)) ||
                Flanked(c, h, Bit(HoaQuyen), Bit(HoaLoc));
     }},
    {{"LocMaGiaoTri", "Lộc Mã Giao Trì", "cat", kC, "T2 T3 T5"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return InLife(c, h, Bit(LocTon) | Bit(ThienMa), "together in the life palace"); }},
    {{"LocMaBoiAn", "Lộc Mã Bội Ấn", "cat", kC, "T2 T5"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return InLife(c, h, Bit(LocTon) | Bit(ThienMa) | Bit(ThienTuong), "together in the life palace"); }},
    {{"SongLocTrieuVien", "Song Lộc Triều Viên", "cat", kC, "T3 T5"}, true, 0,
     +[](const Chart& c, PatternHit& h) {
         return !c.Has(c.life, Bit(LocTon) | Bit(HoaLoc)) && AllInFour(c, h, {LocTon, HoaLoc});
     }},
    {{"LocHopUyenUong", "Lộc Hợp Uyên Ương", "cat", kC, "T2 T3 T5"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return InLife(c, h, Bit(LocTon) | Bit(HoaLoc), "together in the life palace"); }},
    {{"SongLocGiapMenh", "Song Lộc Giáp Mệnh", "cat", kS, "T5"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return Flanked(c, h, Bit(LocTon), Bit(HoaLoc)); }},
    {{"MinhLocAmLoc", "Minh Lộc Ám Lộc", "cat", kC, "T2 T5"}, true, 0,
     +[](const Chart& c, PatternHit& h) {
         const RingPos mirror = PosOf(static_cast<B>(((1 - Value(BranchAt(c.life))) % kBranchCount + kBranchCount) % kBranchCount));
         for (auto [here, there] : {std::pair{HoaLoc, LocTon}, std::pair{LocTon, HoaLoc}})
             if (c.Has(c.life, Bit(here)) && c.Has(mirror, Bit(there))) {
                 Add(h, "in the life palace", Where::Life, c.life, Bit(here));
                 Add(h, "in the secret-harmony palace of the life palace", Where::SecretHarmony, mirror, Bit(there));
                 return true;
             }
         return false;
     }},
    {{"LocPhungLuongSat", "Lộc Phùng Lưỡng Sát", "hung", kC, "T2 T12"}, false, 0,
     +[](const Chart& c, PatternHit& h) {
         for (S loc : {LocTon, HoaLoc})
             for (S bane : {DiaKhong, DiaKiep})
                 if (InLife(c, h, Bit(loc) | Bit(bane), "together in the life palace")) return true;
         return false;
     }},
    {{"TaiLocGiapMa", "Tài Lộc Giáp Mã", "cat", kC, "T5 T12"}, true, 0,
     +[](const Chart& c, PatternHit& h) {
         if (!InLife(c, h, Bit(ThienMa), "in the life palace")) return false;
         return Flanked(c, h, Bit(VuKhuc), Bit(LocTon)) || Flanked(c, h, Bit(VuKhuc), Bit(HoaLoc));
     }},
    {{"TaHuuGiapMenh", "Tả Hữu Giáp Mệnh", "cat", kC, "T2 T5"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return InLife(c, h, Bit(TuVi), "in the life palace") && Flanked(c, h, Bit(TaPhu), Bit(HuuBat)); }},
    {{"TaHuuDongCung", "Tả Hữu Đồng Cung", "cat", kC, "T3 T5"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return InLife(c, h, Bit(TaPhu) | Bit(HuuBat), "together in the life palace"); }},
    {{"XuongKhucGiapMenh", "Xương Khúc Giáp Mệnh", "cat", kS, "T12"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return Flanked(c, h, Bit(VanXuong), Bit(VanKhuc)); }},
    {{"VanQueVanHoa", "Văn Quế Văn Hoa", "cat", kC, "T3 T5"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return InLife(c, h, Bit(VanXuong) | Bit(VanKhuc), "together in the life palace"); }},
    {{"PhuCungVanTinh", "Phụ Củng Văn Tinh", "cat", kC, "T3 T5"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return InLife(c, h, Bit(VanXuong), "in the life palace") && InFour(c, h, TaPhu); }},
    {{"ToaQuyHuongQuy", "Tọa Quý Hướng Quý", "cat", kC, "T3 T5 T12"}, true, 0,
     +[](const Chart& c, PatternHit& h) {
         for (auto [here, there] : {std::pair{ThienKhoi, ThienViet}, std::pair{ThienViet, ThienKhoi}})
             if (c.Has(c.life, Bit(here)) && c.Has(Move(c.life, 6), Bit(there)))
                 return InLife(c, h, Bit(here), "in the life palace") && InOpposite(c, h, Bit(there));
         return false;
     }},
    {{"KhoiVietGiapMenh", "Khôi Việt Giáp Mệnh", "cat", kC, "T5 T12"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return Flanked(c, h, Bit(ThienKhoi), Bit(ThienViet)); }},
    {{"TienCaiHauMa", "Tiền Cái Hậu Mã", "cat", kC, "T3 T12"}, true, 0,
     +[](const Chart& c, PatternHit& h) { return Flanked(c, h, Bit(HoaCai), Bit(ThienMa)); }},
    {{"KhongKiepGiapMenh", "Không Kiếp Giáp Mệnh", "hung", kS, "T12"}, false, 0,
     +[](const Chart& c, PatternHit& h) { return Flanked(c, h, Bit(DiaKhong), Bit(DiaKiep)); }},
    {{"KinhDaGiapMenh", "Kình Đà Giáp Mệnh", "hung", kC, "T3 T12"}, false, 0,
     +[](const Chart& c, PatternHit& h) { return Flanked(c, h, Bit(KinhDuong), Bit(DaLa)); }},
    {{"HoaThamLinhTham", "Hỏa Tham Linh Tham", "cat", kC, "T2 T3 T5 T12"}, true, 0,
     +[](const Chart& c, PatternHit& h) {
         if (!c.LifeAt({B::Thin, B::Tuat, B::Suu, B::Mui})) return false;
         return InLife(c, h, Bit(ThamLang) | Bit(HoaTinh), "together in the life palace at Thin, Tuat, Suu or Mui") ||
                InLife(c, h, Bit(ThamLang) | Bit(LinhTinh), "together in the life palace at Thin, Tuat, Suu or Mui");
     }},
    {{"MenhVoChinhDieu", "Mệnh Vô Chính Diệu", "neutral", kC, "T2 T6 T8 T12"}, false, 0,
     +[](const Chart& c, PatternHit& h) {
         if ((c.stars[static_cast<std::size_t>(c.life - 1)] & kMajorStars) != 0) return false;
         Add(h, "no major star in the life palace", Where::Life, c.life, 0);
         const RingPos opposite = Move(c.life, 6);
         Add(h, "major stars borrowed from the opposite palace", Where::Opposite, opposite,
             c.stars[static_cast<std::size_t>(opposite - 1)] & kMajorStars);
         return true;
     }},
    {{"KhongKiepTyHoi", "Không Kiếp Tỵ Hợi", "bien", kC, "T3 T12"}, false, 0,
     +[](const Chart& c, PatternHit& h) { return c.LifeAt({B::Ty, B::Hoi}) && InLife(c, h, Bit(DiaKhong) | Bit(DiaKiep), "together in the life palace at Ty or Hoi"); }},
}};
// clang-format on

const std::vector<PatternInfo>& Infos() {
    static const std::vector<PatternInfo> infos = [] {
        std::vector<PatternInfo> v;
        for (const Row& row : kPatterns) v.push_back(row.info);
        return v;
    }();
    return infos;
}

// A line's star row comes from the cache by the text's address, as the brightness reading
// finds it, so a chart costs no text lookups once its literals have been met.
void ReadStars(const ChartSheet& sheet, Chart& c, RatingCache& cache) {
    const std::vector<int>& starOf = StarOfRow();
    for (std::size_t p = 0; p < kPalaceCount; ++p) {
        Mask m = 0;
        for (const PalaceLine& line : sheet.palaces[p].Lines()) {
            const std::string_view text = line.text;
            RatingCache::Entry& slot = cache.SlotFor(text);
            if (slot.data != text.data() || slot.size != text.size() || slot.data == nullptr)
                slot = {text.data(), text.size(), StarKeyIndex(text)};
            if (slot.row >= 0 && starOf[static_cast<std::size_t>(slot.row)] >= 0)
                m |= Mask{1} << starOf[static_cast<std::size_t>(slot.row)];
        }
        c.stars[p] = m;
    }
}

Mask ConditionStars(const PatternHit& hit) {
    Mask m = 0;
    for (const PatternCondition& cond : hit.Conditions())
        for (std::string_view key : cond.Stars())
            m |= Mask{1} << (std::find(kKeys.begin(), kKeys.end(), key) - kKeys.begin());
    return m;
}

// The breakers in the four sides that are not themselves part of the pattern.
void FindBreakers(const Chart& c, const Row& row, PatternHit& hit) {
    const Mask breakers = (kKillers | row.breaks) & ~ConditionStars(hit);
    for (RingPos pos : c.FourSides()) {
        const Mask found = c.stars[static_cast<std::size_t>(pos - 1)] & breakers;
        for (int s = 0; s < kStarCount && hit.brokenCount < hit.brokenBy.size(); ++s)
            if (found & Bit(static_cast<S>(s))) hit.brokenBy[hit.brokenCount++] = {kKeys[static_cast<std::size_t>(s)], pos};
    }
}

}  // namespace

std::optional<PatternScope> PatternScopeNamed(std::string_view name) {
    if (name == "confirmed") return PatternScope::Confirmed;
    if (name == "all") return PatternScope::All;
    return std::nullopt;
}

std::string_view WhereName(Where where) {
    static constexpr std::array<std::string_view, 6> kNames{"life palace", "four sides", "flank",
                                                            "opposite", "secret harmony", "three palaces in a row"};
    static_assert(kNames.size() == static_cast<std::size_t>(Where::Run) + 1);
    return kNames[static_cast<std::size_t>(where)];
}

std::string_view StatusName(PatternStatus status) {
    return status == PatternStatus::Confirmed ? "confirmed" : "single-source";
}

const PatternInfo& InfoOf(const PatternHit& hit) { return kPatterns[static_cast<std::size_t>(hit.pattern)].info; }

std::span<const PatternInfo> PatternInfos() { return Infos(); }

std::size_t PatternHit::Palaces(std::array<RingPos, 6>& out) const {
    std::size_t n = 0;
    for (const PatternCondition& cond : Conditions())
        if (std::find(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n), cond.palace) == out.begin() + static_cast<std::ptrdiff_t>(n))
            out[n++] = cond.palace;
    return n;
}

void ReadPatterns(const ChartSheet& sheet, std::optional<Stem> yearStem, BrightnessTable table, PatternScope scope,
                  std::vector<PatternHit>& out) {
    // On the heap at first use: a cache held in thread-local storage itself would be copied
    // into every thread, the main one at process start, whether it reads patterns or not.
    thread_local std::unique_ptr<RatingCache> cache;
    if (!cache) cache = std::make_unique<RatingCache>();
    ReadPatterns(sheet, yearStem, table, scope, out, *cache);
}

void ReadPatterns(const ChartSheet& sheet, std::optional<Stem> yearStem, BrightnessTable table, PatternScope scope,
                  std::vector<PatternHit>& out, RatingCache& cache) {
    out.clear();
    if (sheet.lifePalacePos < 1 || sheet.lifePalacePos > kPalaceCount) return;
    Chart c;
    c.life = sheet.lifePalacePos;
    c.stem = yearStem;
    c.table = table;
    ReadStars(sheet, c, cache);
    PatternHit hit;
    for (const Row& row : kPatterns) {
        if (scope == PatternScope::Confirmed && row.info.status != PatternStatus::Confirmed) continue;
        hit.conditionCount = 0;
        hit.brokenCount = 0;
        if (!row.match(c, hit)) continue;
        hit.pattern = static_cast<int>(&row - kPatterns.data());
        if (row.good) FindBreakers(c, row, hit);
        out.push_back(hit);
    }
}

}  // namespace orvan::reading
