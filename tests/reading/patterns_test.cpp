// Named patterns: one small sheet per pattern that has it and one that just misses it (a star
// one palace off, the pair on one side, the wrong branch), the killer stars that break a good
// one, and over every valid input that each hit's conditions hold on the sheet.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "reading/layers.h"
#include "reading/patterns.h"
#include "reading/star_keys.h"

namespace orvan::reading {
namespace {

// A name's place in kBranchNames is its enum value, so the offset found can be cast straight to
// Branch.
Branch BranchNamed(std::string_view name) {
    const auto* at = std::find(kBranchNames.begin(), kBranchNames.end(), name);
    // A misspelt branch in a case is recorded as a test failure. ASSERT_NE cannot stand here,
    // because it returns without a value and this function returns a Branch.
    EXPECT_NE(at, kBranchNames.end()) << name;
    return static_cast<Branch>(at - kBranchNames.begin());
}

// The way back from key to text, needed because the sheet holds engine texts and the pattern cases
// are written in keys. Where a star has two spellings, the first row wins.
std::string_view EngineTextOf(std::string_view key) {
    for (const StarKeyRow& row : StarKeyRows())
        if (row.key == key) return row.text;
    // A key without a row is reported by name, so a typing error in a case is not taken for a
    // pattern that fails to match.
    ADD_FAILURE() << "no star " << key;
    return {};
}

// "Dan:TuVi,ThienPhu;Ngo:KinhDuong": the stars of each branch's palace.
ChartSheet SheetOf(std::string_view life, std::string_view stars) {
    // Nothing is placed but the stars the case names, and no chart is built from a birth. That
    // keeps a near miss down to the one star that differs.
    ChartSheet sheet;
    sheet.lifePalacePos = PosOf(BranchNamed(life));
    while (!stars.empty()) {
        // find gives npos when no semicolon is left, and the minimum turns that into the end of
        // the text, so the last palace needs no closing semicolon.
        const std::size_t end = std::min(stars.find(';'), stars.size());
        std::string_view part = stars.substr(0, end);
        // The semicolon is dropped with its part, but never more than is left. In
        // "Dan:TuVi,ThienPhu;Ngo:KinhDuong" the semicolon is at 17, so 18 characters go; the 13
        // that remain have none, and min(14, 13) empties the text and ends the loop.
        stars.remove_prefix(std::min(end + 1, stars.size()));
        // Each part must have a colon, since both the branch name before it and the star list
        // after it are cut at this place.
        const std::size_t colon = part.find(':');
        // A reference, so that the stars go into the sheet's own palace and not into a copy.
        PalaceBox& box = sheet.Palace(BranchNamed(part.substr(0, colon)));
        part.remove_prefix(colon + 1);
        while (!part.empty()) {
            // The same clamping as for semicolons: in "TuVi,ThienPhu" the comma is at 4, five
            // characters go, and then the last name runs to the end.
            const std::size_t comma = std::min(part.find(','), part.size());
            // The star names must be written without spaces, because the key is looked up exactly
            // as it is cut.
            box.Append(PalaceLine{0, EngineTextOf(part.substr(0, comma)), 0});
            part.remove_prefix(std::min(comma + 1, part.size()));
        }
    }
    return sheet;
}

// The pointer leads into the vector, so it holds only until the next ReadPatterns fills the same
// vector. Null means that the pattern was not reported.
const PatternHit* Find(const std::vector<PatternHit>& hits, std::string_view key) {
    for (const PatternHit& hit : hits)
        if (InfoOf(hit).key == key) return &hit;
    return nullptr;
}

// One row is one sheet and the answer expected for one pattern. Other patterns may also hit on
// that sheet; the test does not look at them.
struct PatternCase {
    std::string_view key;
    // The branch of the life palace, which the other places are measured from. The same stars can
    // change their answer with it: "Ti:HoaKhoa;Suu:HoaQuyen;Dan:HoaLoc" is TamHoaLienChau for a
    // life palace at Suu but not at Mao.
    std::string_view life;
    // The year stem, which decides some patterns by itself: ThienDong at Tuat is HoaTinhPhanQuy
    // for Dinh and not for Giap.
    Stem stem;
    // Palaces and their stars in the form SheetOf reads. A near miss changes as little as it can:
    // for a flank it may put both stars on one side, as "Suu:TuVi,ThienPhu" does for
    // TuPhuGiapMenh, and for a pattern tied to certain branches it keeps the stars and moves the
    // palace.
    std::string_view stars;
    // Whether the pattern must be reported at all. A broken pattern is still a hit, so rows with a
    // breaker have true here too.
    bool hit;
    // Whether a star in the four sides breaks the hit; it is read only when the pattern is found.
    // With life at Dan, KinhDuong at Ngo is four steps on and breaks TuPhuDongCung, while at Mao,
    // one step on, it does not. SatPhaTham stays unbroken even with KinhDuong in the life palace.
    bool broken;
};
// A short name that keeps the table's columns narrow; rows that turn on the year stem write theirs
// out in full.
constexpr Stem G = Stem::Giap;
// clang-format off
constexpr PatternCase kCases[] = {
    // key                   life    stem  stars                                                   hit    broken
    {"TuPhuDongCung",        "Dan",  G, "Dan:TuVi,ThienPhu",                                        true,  false},
    {"TuPhuDongCung",        "Dan",  G, "Dan:TuVi;Mao:ThienPhu",                                    false, false},
    {"TuPhuDongCung",        "Dan",  G, "Dan:TuVi,ThienPhu;Ngo:KinhDuong",                          true,  true },
    {"TuPhuDongCung",        "Dan",  G, "Dan:TuVi,ThienPhu;Mao:KinhDuong",                          true,  false},
    {"TuPhuGiapMenh",        "Dan",  G, "Suu:TuVi;Mao:ThienPhu",                                    true,  false},
    {"TuPhuGiapMenh",        "Dan",  G, "Suu:TuVi,ThienPhu",                                        false, false},
    {"PhuTuongTrieuVien",    "Ti",   G, "Thin:ThienPhu;Than:ThienTuong",                            true,  false},
    {"PhuTuongTrieuVien",    "Ti",   G, "Thin:ThienPhu;Dau:ThienTuong",                             false, false},
    {"QuanThanKhanhHoi",     "Ngo",  G, "Ngo:TuVi,TaPhu,HuuBat",                                    true,  false},
    {"QuanThanKhanhHoi",     "Ngo",  G, "Ngo:TuVi,TaPhu;Mui:HuuBat",                                false, false},
    {"CucHuongLyMinh",       "Ngo",  G, "Ngo:TuVi",                                                 true,  false},
    {"CucHuongLyMinh",       "Ti",   G, "Ti:TuVi",                                                  false, false},
    {"CoNguyetDongLuong",    "Dan",  G, "Dan:ThienCo,ThaiAm;Than:ThienDong,ThienLuong",             true,  false},
    {"CoNguyetDongLuong",    "Dan",  G, "Dan:ThienCo,ThaiAm;Than:ThienDong,ThienLuong;Ngo:HoaKy",   true,  true },
    {"CoNguyetDongLuong",    "Dan",  G, "Dan:ThienCo,ThaiAm;Than:ThienDong;Dau:ThienLuong",         false, false},
    {"SatPhaTham",           "Ti",   G, "Ti:ThatSat,KinhDuong",                                     true,  false},
    {"SatPhaTham",           "Ti",   G, "Suu:ThatSat",                                              false, false},
    {"TuPhuVuTuong",         "Ti",   G, "Ti:TuVi;Thin:ThienPhu;Than:VuKhuc;Ngo:ThienTuong",         true,  false},
    {"TuPhuVuTuong",         "Ti",   G, "Ti:TuVi;Thin:ThienPhu;Than:VuKhuc;Mui:ThienTuong",         false, false},
    {"CoLuong",              "Thin", G, "Thin:ThienCo,ThienLuong",                                  true,  false},
    {"CoLuong",              "Thin", G, "Thin:ThienCo;Tuat:ThienLuong",                             false, false},
    {"CuCoDongLam",          "Mao",  G, "Mao:ThienCo,CuMon",                                        true,  false},
    {"CuCoDongLam",          "Dau",  G, "Dau:ThienCo,CuMon",                                        false, false},
    {"CuNhatDongCung",       "Dan",  G, "Dan:ThaiDuong,CuMon",                                      true,  false},
    {"CuNhatDongCung",       "Ty",   G, "Ty:ThaiDuong,CuMon",                                       false, false},
    {"ThamVuDongHanh",       "Suu",  G, "Suu:VuKhuc,ThamLang",                                      true,  false},
    {"ThamVuDongHanh",       "Thin", G, "Thin:VuKhuc,ThamLang",                                     false, false},
    {"DuongLuongXuongLoc",   "Mao",  G, "Mao:ThaiDuong,ThienLuong;Mui:VanXuong;Dau:LocTon",         true,  false},
    {"DuongLuongXuongLoc",   "Mao",  G, "Mao:ThaiDuong,ThienLuong;Mui:VanXuong;Tuat:LocTon",        false, false},
    {"HungTuTrieuVien",      "Than", G, "Than:LiemTrinh",                                           true,  false},
    {"HungTuTrieuVien",      "Mui",  G, "Mui:LiemTrinh",                                            false, false},
    {"HinhTuGiapAn",         "Ti",   G, "Ti:ThienHinh,LiemTrinh,ThienTuong",                        true,  false},
    {"HinhTuGiapAn",         "Ti",   G, "Ti:LiemTrinh,ThienTuong;Ngo:ThienHinh",                    false, false},
    {"LinhXuongDaVu",        "Ti",   G, "Ti:LinhTinh;Thin:VanXuong;Than:DaLa;Ngo:VuKhuc",           true,  false},
    {"LinhXuongDaVu",        "Ti",   G, "Ti:LinhTinh;Thin:VanXuong;Than:DaLa;Mui:VuKhuc",           false, false},
    {"NhatChieuLoiMon",      "Mao",  G, "Mao:ThaiDuong,ThienLuong",                                 true,  false},
    {"NhatChieuLoiMon",      "Dau",  G, "Dau:ThaiDuong,ThienLuong",                                 false, false},
    {"KimXanQuangHuy",       "Ngo",  G, "Ngo:ThaiDuong",                                            true,  false},
    {"KimXanQuangHuy",       "Ngo",  G, "Ngo:ThaiDuong,CuMon",                                      false, false},
    {"NguyetLangThienMon",   "Hoi",  G, "Hoi:ThaiAm",                                               true,  false},
    {"NguyetLangThienMon",   "Ty",   G, "Ty:ThaiAm",                                                false, false},
    {"NguyetSinhThuongHai",  "Ti",   G, "Ti:ThaiAm,ThienDong",                                      true,  false},
    {"NguyetSinhThuongHai",  "Ngo",  G, "Ngo:ThaiAm,ThienDong",                                     false, false},
    {"NhatNguyetDongCung",   "Suu",  G, "Mui:ThaiDuong,ThaiAm",                                     true,  false},
    {"NhatNguyetDongCung",   "Suu",  G, "Suu:ThaiDuong,ThaiAm",                                     false, false},
    {"NhatNguyetGiapMenh",   "Suu",  G, "Ti:ThaiDuong;Dan:ThaiAm",                                  true,  false},
    {"NhatNguyetGiapMenh",   "Suu",  G, "Ti:ThaiDuong;Mao:ThaiAm",                                  false, false},
    {"ThachTrungAnNgoc",     "Ti",   G, "Ti:CuMon",                                                 true,  false},
    {"ThachTrungAnNgoc",     "Suu",  G, "Suu:CuMon",                                                false, false},
    {"ThatSatTrieuDau",      "Than", G, "Than:ThatSat",                                             true,  false},
    {"ThatSatTrieuDau",      "Ty",   G, "Ty:ThatSat",                                               false, false},
    {"AnhTinhNhapMieu",      "Ngo",  G, "Ngo:PhaQuan",                                              true,  false},
    {"AnhTinhNhapMieu",      "Mui",  G, "Mui:PhaQuan",                                              false, false},
    {"ThoTinhNhapMieu",      "Ngo",  G, "Ngo:ThienLuong",                                           true,  false},
    {"ThoTinhNhapMieu",      "Ti",   G, "Ti:ThienLuong",                                            false, false},
    {"KinhDuongNhapMieu",    "Tuat", G, "Tuat:KinhDuong",                                           true,  false},
    {"KinhDuongNhapMieu",    "Dau",  G, "Dau:KinhDuong",                                            false, false},
    {"MaDauDoiKiem",         "Ngo",  G, "Ngo:KinhDuong",                                            true,  false},
    {"MaDauDoiKiem",         "Ty",   G, "Ty:KinhDuong",                                             false, false},
    {"HoaTinhPhanQuy",       "Tuat", Stem::Dinh, "Tuat:ThienDong",                                  true,  false},
    {"HoaTinhPhanQuy",       "Thin", Stem::Tan,  "Thin:CuMon",                                      true,  false},
    {"HoaTinhPhanQuy",       "Tuat", G,          "Tuat:ThienDong",                                  false, false},
    {"TamKyGiaHoi",          "Ti",   G, "Ti:HoaLoc;Thin:HoaQuyen;Ngo:HoaKhoa",                      true,  false},
    {"TamKyGiaHoi",          "Ti",   G, "Ti:HoaLoc;Thin:HoaQuyen;Ngo:HoaKhoa;Than:DiaKiep",         true,  true },
    {"TamKyGiaHoi",          "Ti",   G, "Ti:HoaLoc;Thin:HoaQuyen;Mui:HoaKhoa",                      false, false},
    {"TamHoaLienChau",       "Suu",  G, "Ti:HoaKhoa;Suu:HoaQuyen;Dan:HoaLoc",                       true,  false},
    {"TamHoaLienChau",       "Mao",  G, "Ti:HoaKhoa;Suu:HoaQuyen;Dan:HoaLoc",                       false, false},
    {"TamHoaLienChau",       "Suu",  G, "Ti:HoaKhoa,HoaQuyen;Dan:HoaLoc",                           false, false},
    {"QuyenLocTuanPhung",    "Ti",   G, "Ti:HoaQuyen,HoaLoc",                                       true,  false},
    {"QuyenLocTuanPhung",    "Ti",   G, "Ti:HoaQuyen;Ngo:HoaLoc",                                   false, false},
    {"KhoaQuyenLocGiap",     "Ti",   G, "Hoi:HoaKhoa;Suu:HoaLoc",                                   true,  false},
    {"KhoaQuyenLocGiap",     "Ti",   G, "Hoi:HoaKhoa,HoaLoc",                                       false, false},
    {"LocMaGiaoTri",         "Dan",  G, "Dan:LocTon,ThienMa",                                       true,  false},
    {"LocMaGiaoTri",         "Dan",  G, "Dan:LocTon;Than:ThienMa",                                  false, false},
    {"LocMaBoiAn",           "Dan",  G, "Dan:LocTon,ThienMa,ThienTuong",                            true,  false},
    {"LocMaBoiAn",           "Dan",  G, "Dan:LocTon,ThienMa;Ngo:ThienTuong",                        false, false},
    {"SongLocTrieuVien",     "Ti",   G, "Thin:LocTon;Than:HoaLoc",                                  true,  false},
    {"SongLocTrieuVien",     "Ti",   G, "Ti:LocTon,HoaLoc",                                         false, false},
    {"LocHopUyenUong",       "Ti",   G, "Ti:LocTon,HoaLoc",                                         true,  false},
    {"LocHopUyenUong",       "Ti",   G, "Ti:LocTon;Ngo:HoaLoc",                                     false, false},
    {"SongLocGiapMenh",      "Suu",  G, "Ti:LocTon;Dan:HoaLoc",                                     true,  false},
    {"SongLocGiapMenh",      "Suu",  G, "Ti:LocTon;Thin:HoaLoc",                                    false, false},
    {"MinhLocAmLoc",         "Dan",  G, "Dan:HoaLoc;Hoi:LocTon",                                    true,  false},
    {"MinhLocAmLoc",         "Dan",  G, "Dan:HoaLoc;Than:LocTon",                                   false, false},
    {"LocPhungLuongSat",     "Ti",   G, "Ti:LocTon,DiaKiep",                                        true,  false},
    {"LocPhungLuongSat",     "Ti",   G, "Ti:LocTon;Suu:DiaKiep",                                    false, false},
    {"TaiLocGiapMa",         "Dan",  G, "Dan:ThienMa;Suu:VuKhuc;Mao:HoaLoc",                        true,  false},
    {"TaiLocGiapMa",         "Dan",  G, "Dan:ThienMa;Suu:VuKhuc;Thin:HoaLoc",                       false, false},
    {"TaHuuGiapMenh",        "Suu",  G, "Suu:TuVi;Ti:TaPhu;Dan:HuuBat",                             true,  false},
    {"TaHuuGiapMenh",        "Suu",  G, "Suu:ThienPhu;Ti:TaPhu;Dan:HuuBat",                         false, false},
    {"TaHuuDongCung",        "Thin", G, "Thin:TaPhu,HuuBat",                                        true,  false},
    {"TaHuuDongCung",        "Thin", G, "Thin:TaPhu;Tuat:HuuBat",                                   false, false},
    {"XuongKhucGiapMenh",    "Suu",  G, "Ti:VanXuong;Dan:VanKhuc",                                  true,  false},
    {"XuongKhucGiapMenh",    "Suu",  G, "Ti:VanXuong,VanKhuc",                                      false, false},
    {"VanQueVanHoa",         "Mui",  G, "Mui:VanXuong,VanKhuc",                                     true,  false},
    {"VanQueVanHoa",         "Mui",  G, "Mui:VanXuong;Suu:VanKhuc",                                 false, false},
    {"PhuCungVanTinh",       "Ti",   G, "Ti:VanXuong;Thin:TaPhu",                                   true,  false},
    {"PhuCungVanTinh",       "Ti",   G, "Ti:VanXuong;Mao:TaPhu",                                    false, false},
    {"ToaQuyHuongQuy",       "Suu",  G, "Suu:ThienKhoi;Mui:ThienViet",                              true,  false},
    {"ToaQuyHuongQuy",       "Mui",  G, "Suu:ThienKhoi;Mui:ThienViet",                              true,  false},
    {"ToaQuyHuongQuy",       "Suu",  G, "Suu:ThienKhoi;Ngo:ThienViet",                              false, false},
    {"KhoiVietGiapMenh",     "Tuat", G, "Dau:ThienViet;Hoi:ThienKhoi",                              true,  false},
    {"KhoiVietGiapMenh",     "Tuat", G, "Dau:ThienViet;Ti:ThienKhoi",                               false, false},
    {"TienCaiHauMa",         "Mao",  G, "Dan:ThienMa;Thin:HoaCai",                                  true,  false},
    {"TienCaiHauMa",         "Mao",  G, "Dan:ThienMa;Ty:HoaCai",                                    false, false},
    {"KhongKiepGiapMenh",    "Ty",   G, "Thin:DiaKiep;Ngo:DiaKhong",                                true,  false},
    {"KhongKiepGiapMenh",    "Ty",   G, "Thin:DiaKiep,DiaKhong",                                    false, false},
    {"KinhDaGiapMenh",       "Ti",   G, "Hoi:DaLa;Suu:KinhDuong",                                   true,  false},
    {"KinhDaGiapMenh",       "Ti",   G, "Hoi:DaLa;Dan:KinhDuong",                                   false, false},
    {"HoaThamLinhTham",      "Thin", G, "Thin:ThamLang,LinhTinh",                                   true,  false},
    {"HoaThamLinhTham",      "Thin", G, "Thin:ThamLang;Tuat:LinhTinh",                              false, false},
    {"HoaThamLinhTham",      "Ti",   G, "Ti:ThamLang,HoaTinh",                                      false, false},
    {"MenhVoChinhDieu",      "Ti",   G, "Ti:VanXuong;Ngo:ThaiDuong",                                true,  false},
    {"MenhVoChinhDieu",      "Ti",   G, "Ti:ThienCo",                                               false, false},
    {"KhongKiepTyHoi",       "Ty",   G, "Ty:DiaKhong,DiaKiep",                                      true,  false},
    {"KhongKiepTyHoi",       "Thin", G, "Thin:DiaKhong,DiaKiep",                                    false, false},
};
// clang-format on

TEST(Patterns, EachPatternHasItsChartAndMissesTheNearOne) {
    // One vector serves all rows, so the test relies on ReadPatterns replacing its contents. The
    // second row expects no TuPhuDongCung right after the first found it; a leftover hit would
    // fail it.
    std::vector<PatternHit> hits;
    for (const PatternCase& c : kCases) {
        const ChartSheet sheet = SheetOf(c.life, c.stars);
        // Scope All, because the table also has cases for patterns that the confirmed scope leaves
        // out, such as XuongKhucGiapMenh.
        ReadPatterns(sheet, c.stem, BrightnessTable::Vietnamese, PatternScope::All, hits);
        const PatternHit* hit = Find(hits, c.key);
        SCOPED_TRACE(std::string(c.key) + " " + std::string(c.life) + " " + std::string(c.stars));
        // A wrong answer here ends the whole test, so later rows are not run until it is put
        // right. A wrong broken flag below lets the loop go on.
        ASSERT_EQ(hit != nullptr, c.hit);
        // On a row that expects a miss the pointer is null, and there is no broken flag to
        // compare.
        if (hit != nullptr) EXPECT_EQ(hit->Broken(), c.broken);
    }
}

// Guards the case table against growth of the pattern table: a new pattern without a row in
// kCases, or a name in the list below, fails here by its key.
TEST(Patterns, EveryPatternOfTheTableHasACase) {
    std::set<std::string_view> cased;
    // A key counts as cased by any of its rows, whether that row expects a hit or a miss.
    for (const PatternCase& c : kCases) cased.insert(c.key);
    // Those whose conditions ask for brightness are checked against the table below.
    for (std::string_view key : {"NhatNguyetTinhMinh", "NhatNguyetPhanBoi", "NhatNguyetTangHuy", "DanTriQueTri", "MinhChauXuatHai"})
        cased.insert(key);
    // The check runs from the pattern table to the cases, so it does not notice a case whose key
    // the table no longer has.
    for (const PatternInfo& info : PatternInfos()) EXPECT_TRUE(cased.count(info.key)) << info.key;
}

TEST(Patterns, ConfirmedScopeLeavesOutSingleSourceRows) {
    // Both a confirmed and a single-source flank in one chart.
    const ChartSheet sheet = SheetOf("Suu", "Suu:TuVi;Ti:TaPhu,VanXuong;Dan:HuuBat,VanKhuc");
    std::vector<PatternHit> hits;
    ReadPatterns(sheet, Stem::Giap, BrightnessTable::Vietnamese, PatternScope::Confirmed, hits);
    EXPECT_NE(Find(hits, "TaHuuGiapMenh"), nullptr);
    // On its own this could also mean that the stars were badly placed; the second reading of the
    // same sheet rules that out.
    EXPECT_EQ(Find(hits, "XuongKhucGiapMenh"), nullptr);
    ReadPatterns(sheet, Stem::Giap, BrightnessTable::Vietnamese, PatternScope::All, hits);
    // Only the scope has changed since the first reading, so the scope alone accounts for the
    // pattern's absence there.
    EXPECT_NE(Find(hits, "XuongKhucGiapMenh"), nullptr);
}

TEST(Patterns, SunAndMoonFollowTheBrightnessTable) {
    // Every life palace, Sun and Moon in each pair of its four sides: Tinh Minh exactly when
    // both are mieu or vuong there, Phan Boi exactly when both are ham.
    std::vector<PatternHit> hits;
    // Bright takes in both M and V. The expected answers are read from the brightness table, so a
    // changed cell moves them along with the patterns.
    auto bright = [](std::string_view key, RingPos pos) {
        const Level l = LevelOf(BrightnessTable::Vietnamese, key, BranchAt(pos));
        return l == Level::M || l == Level::V;
    };
    // Dim means H alone; a star with no rating, or one between, is neither bright nor dim.
    auto dim = [](std::string_view key, RingPos pos) {
        return LevelOf(BrightnessTable::Vietnamese, key, BranchAt(pos)) == Level::H;
    };
    // Count the sheets on which each pattern was expected, for the check after the loops.
    int tinhMinh = 0, phanBoi = 0;
    // Twelve life palaces with four places for each light make 192 sheets.
    for (RingPos life = 1; life <= kPalaceCount; ++life)
        for (int a : {0, 4, 6, 8})
            for (int b : {0, 4, 6, 8}) {
                // Equal steps put both lights in one palace, which is allowed, so those sheets are
                // tested as well.
                const RingPos sun = Move(life, a), moon = Move(life, b);
                // A new sheet each time; on a shared one the lights of earlier rounds would still
                // be standing.
                ChartSheet sheet;
                sheet.lifePalacePos = life;
                sheet.Palace(sun).Append(PalaceLine{0, EngineTextOf("ThaiDuong"), 0});
                sheet.Palace(moon).Append(PalaceLine{0, EngineTextOf("ThaiAm"), 0});
                ReadPatterns(sheet, Stem::Giap, BrightnessTable::Vietnamese, PatternScope::All, hits);
                const bool both = bright("ThaiDuong", sun) && bright("ThaiAm", moon);
                // Despite its name this is not the opposite of both: it asks that the two lights
                // are each H. With one light bright and the other dim both flags are false, and
                // neither pattern may be reported.
                const bool neither = dim("ThaiDuong", sun) && dim("ThaiAm", moon);
                // The comparison works both ways: it fails when the pattern is absent though both
                // lights are bright, and also when it is reported without that.
                EXPECT_EQ(Find(hits, "NhatNguyetTinhMinh") != nullptr, both) << life << ' ' << sun << ' ' << moon;
                EXPECT_EQ(Find(hits, "NhatNguyetPhanBoi") != nullptr, neither) << life << ' ' << sun << ' ' << moon;
                // Must stay away on all of these sheets, where no star but the two lights stands.
                EXPECT_EQ(Find(hits, "NhatNguyetTangHuy"), nullptr);
                // Narrower than bright: only M will do here, so a light at V in the life palace
                // can count for Tinh Minh but not for the pattern below.
                auto mieu = [](std::string_view key, RingPos pos) {
                    return LevelOf(BrightnessTable::Vietnamese, key, BranchAt(pos)) == Level::M;
                };
                // A step of 0 puts a light in the life palace itself. Either light is enough, but
                // it must be that same light which is M: a Sun at M four palaces away does not
                // help a weaker Moon at home.
                const bool pool = (a == 0 && mieu("ThaiDuong", sun)) || (b == 0 && mieu("ThaiAm", moon));
                EXPECT_EQ(Find(hits, "DanTriQueTri") != nullptr, pool) << life << ' ' << sun << ' ' << moon;
                // A bool adds as 0 or 1, so this counts the sheets where the answer was yes.
                tinhMinh += both;
                phanBoi += neither;
            }
    // Without these two checks a table with no bright or no dim pair would pass, as every
    // comparison above would be false against false.
    EXPECT_GT(tinhMinh, 0);
    EXPECT_GT(phanBoi, 0);
}

TEST(Patterns, PearlFromTheSeaNeedsAnEmptyLifePalaceAndBothLightsBright) {
    // The expected answer comes from the two cells the sheet uses, the Sun at Mao and the Moon at
    // Hoi, so the test follows the table instead of fixing their levels. The lambda is called on
    // the spot, which lets the result be const.
    const bool bright = [] {
        const Level sun = LevelOf(BrightnessTable::Vietnamese, "ThaiDuong", Branch::Mao);
        const Level moon = LevelOf(BrightnessTable::Vietnamese, "ThaiAm", Branch::Hoi);
        return (sun == Level::M || sun == Level::V) && (moon == Level::M || moon == Level::V);
    }();
    std::vector<PatternHit> hits;
    // No star is placed at Mui, the life palace. Counting Ti as 0, Mui is 7: Hoi (11) is four
    // steps on, Mao (3) is eight steps on past the end of the ring, and Suu (1) is opposite, so
    // all the stars stand in its four sides.
    ReadPatterns(SheetOf("Mui", "Suu:ThienDong,CuMon;Mao:ThaiDuong,ThienLuong;Hoi:ThaiAm"), Stem::At,
                 BrightnessTable::Vietnamese, PatternScope::All, hits);
    // If the table did not rate both lights M or V, the right answer would be no hit, and the test
    // would ask for that.
    EXPECT_EQ(Find(hits, "MinhChauXuatHai") != nullptr, bright);
    // The same sheet with ThienTuong added at Mui. Nothing else differs, so the star in the life
    // palace is what takes the pattern away.
    ReadPatterns(SheetOf("Mui", "Mui:ThienTuong;Suu:ThienDong,CuMon;Mao:ThaiDuong,ThienLuong;Hoi:ThaiAm"), Stem::At,
                 BrightnessTable::Vietnamese, PatternScope::All, hits);
    // Expected to be absent whatever the table says, so bright plays no part here.
    EXPECT_EQ(Find(hits, "MinhChauXuatHai"), nullptr);
}

}  // namespace
}  // namespace orvan::reading
