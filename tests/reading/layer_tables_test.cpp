// The layer tables against the facts they come from: a few cases per rule, taken from the
// facts' own rows and published dates, never from the code under test.

#include <gtest/gtest.h>

#include <string_view>

#include "calendar/lunar_calendar.h"
#include "reading/brightness.h"
#include "reading/centre.h"
#include "reading/nap_am.h"
#include "reading/palace_stems.h"
#include "reading/pillars.h"
#include "reading/star_keys.h"

namespace orvan::reading {
namespace {

using enum Stem;
using enum Branch;

// Year stems five apart share a month-one stem, so the ten rows hold five answers. Counting Giap
// as 0, they follow (2 * year + 2) mod 10: Ky is 5, 12 mod 10 is 2, which is Binh. Month one is
// the Dan month, so the Dan palace must carry the same stem.
TEST(PalaceStems, MonthOneFollowsTheYearStem) {
    struct Case { Stem year; Stem monthOne; };
    constexpr Case kCases[] = {{Giap, Binh}, {Ky, Binh}, {At, Mau}, {Canh, Mau}, {Binh, Canh},
                               {Tan, Canh}, {Dinh, Nham}, {Nham, Nham}, {Mau, Giap}, {Qui, Giap}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(Name(c.year));
        EXPECT_EQ(MonthOneStem(c.year), c.monthOne);
        EXPECT_EQ(PalaceStem(c.year, PosOf(Dan)), c.monthOne);
    }
    // Month 12 of a Giap year is Dinh Suu; the Suu palace takes the same stem.
    EXPECT_EQ(MonthPillar(Giap, 12), (Pillar{Dinh, Suu}));
    // Stems run forward from Dan through Hoi to Ti and Suu. From Binh (2), Suu is eleven steps on,
    // and 13 mod 10 is 3, Dinh; stepping one back from Dan would wrongly give At.
    EXPECT_EQ(PalaceStem(Giap, PosOf(Suu)), Dinh);
    // The months on either side of 1 to 12 give no pillar; they are not wrapped into the
    // neighbouring year.
    EXPECT_EQ(MonthPillar(Giap, 13), std::nullopt);
    EXPECT_EQ(MonthPillar(Giap, 0), std::nullopt);
}

// The dates straddle a leap day on purpose of the count: 1 March 1995 to 1 March 1996 is 366 days,
// 366 mod 60 is 6, so Tan Mao (27 from Giap Ti) moves to Dinh Dau (33). The next year adds 365,
// five steps, to Nham Dan (38). A lost 29 February would shift a row by one pillar.
TEST(Pillars, DayPillarMatchesPublishedDates) {
    struct Case { int day, month, year; Pillar pillar; };
    constexpr Case kCases[] = {
        {1, 10, 1949, {Giap, Ti}}, {1, 3, 1995, {Tan, Mao}}, {1, 3, 1996, {Dinh, Dau}},
        {1, 3, 1997, {Nham, Dan}}, {1, 1, 1998, {Mau, Than}}, {27, 2, 1996, {Giap, Ngo}}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        // Two steps are tested together, the Gregorian date to a day number and the day number to
        // a pillar, so a failure can lie in either.
        EXPECT_EQ(DayPillar(DateToDayNumber(c.day, c.month, c.year, CalendarKind::Gregorian)), c.pillar);
    }
}

TEST(Pillars, YearAndHourPillars) {
    struct YearCase { int year; Pillar pillar; };
    // The year cycle has 60 steps with 1984 as step 0. 2024 is step 40: 40 mod 10 is Giap, 40 mod
    // 12 is 4, Thin. Years before 1984 must count back correctly too: 1968 is -16, step 44, Mau
    // Than.
    constexpr YearCase kYears[] = {{1984, {Giap, Ti}}, {2024, {Giap, Thin}}, {1968, {Mau, Than}},
                                   {1969, {Ky, Dau}},  {1974, {Giap, Dan}}, {1975, {At, Mao}}};
    for (const YearCase& c : kYears) EXPECT_EQ(YearPillarOf(c.year), c.pillar) << c.year;

    struct HourCase { Stem day; Branch hour; Stem stem; };
    // The Ti hour starts at stem (2 * day) mod 10 and each later hour adds one. For a Mau day (4)
    // Ti is 8, Nham; Ngo is six hours on, 14 mod 10 is 4, Mau again.
    constexpr HourCase kHours[] = {{Giap, Ti, Giap}, {Ky, Ti, Giap}, {At, Ti, Binh}, {Canh, Ti, Binh},
                                   {Binh, Ti, Mau},  {Dinh, Ti, Canh}, {Qui, Ti, Nham}, {Mau, Ngo, Mau},
                                   {Giap, Than, Nham}, {Giap, Hoi, At}};
    for (const HourCase& c : kHours) {
        SCOPED_TRACE(std::string(Name(c.day)) + " " + std::string(Name(c.hour)));
        EXPECT_EQ(HourPillar(c.day, c.hour), (Pillar{c.stem, c.hour}));
    }
}

TEST(NapAm, RowsOfTheCycle) {
    struct Case { Stem stem; Branch branch; std::string_view key; Element element; };
    // Two neighbouring steps of the cycle share one row, so Giap Ti and At Suu (steps 0 and 1)
    // have the same key, as do Nham Tuat and Qui Hoi (58 and 59) at the far end.
    constexpr Case kCases[] = {
        {Giap, Ti, "HaiTrungKim", Element::Kim},   {At, Suu, "HaiTrungKim", Element::Kim},
        {Dinh, Mao, "LuTrungHoa", Element::Hoa},   {Binh, Ti, "GiangHaThuy", Element::Thuy},
        {Canh, Than, "ThachLuuMoc", Element::Moc}, {Nham, Tuat, "DaiHaiThuy", Element::Thuy},
        {Qui, Hoi, "DaiHaiThuy", Element::Thuy},   {Mau, Than, "DaiTrachTho", Element::Tho}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.key);
        const NapAm* row = NapAmOf(c.stem, c.branch);
        // The row is dereferenced next, so a null has to end the test here.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->key, c.key);
        EXPECT_EQ(row->element, c.element);
    }
    // Stem and branch advance together, so their parities always agree in the cycle. Giap (0) with
    // Suu (1) is not one of the 60 pairs and has no row.
    EXPECT_EQ(NapAmOf(Giap, Suu), nullptr);
}

TEST(Centre, LordsOfLifeAndBody) {
    struct Case { Branch branch; std::string_view life, body; };
    // The two lords repeat differently over the branches: Suu and Hoi share a lord of life, Suu
    // and Mui a lord of body, yet Ti and Ngo, also six apart, have different lords of body.
    constexpr Case kCases[] = {{Ti, "ThamLang", "LinhTinh"}, {Suu, "CuMon", "ThienTuong"},
                               {Dan, "LocTon", "ThienLuong"}, {Ngo, "PhaQuan", "HoaTinh"},
                               {Mui, "VuKhuc", "ThienTuong"}, {Hoi, "CuMon", "ThienCo"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(Name(c.branch));
        EXPECT_EQ(LordOfLife(c.branch).key, c.life);
        EXPECT_EQ(LordOfBody(c.branch).key, c.body);
    }
}

TEST(Centre, DestinyAgainstBureauFollowsTheTwoCycles) {
    using enum Element;
    struct Case { Element destiny, bureau; std::string_view key; };
    constexpr Case kCases[] = {
        {Kim, Hoa, "CucKhacBanMenh"},   {Thuy, Hoa, "BanMenhKhacCuc"},  // not "sinh": water controls fire
        {Tho, Kim, "BanMenhSinhCuc"},   {Kim, Thuy, "BanMenhSinhCuc"},
        {Thuy, Kim, "CucSinhBanMenh"},  {Moc, Kim, "CucKhacBanMenh"},
        {Moc, Tho, "BanMenhKhacCuc"},   {Moc, Moc, "CucHoaBanMenh"}};
    // Argument order matters, destiny first and bureau second: Kim against Thuy is
    // "BanMenhSinhCuc", Thuy against Kim is "CucSinhBanMenh".
    for (const Case& c : kCases) EXPECT_EQ(DestinyBureauRelation(c.destiny, c.bureau).key, c.key) << c.key;
}

// Only parity counts, and two yin signs agree just as two yang ones do: Giap (0) with Dan (2) and
// Qui (9) with Hoi (11) are "ThuanLy", while a mixed pair in either order is "NghichLy".
TEST(Centre, HarmonyComparesYearAndLifePalace) {
    EXPECT_EQ(YinYangHarmony(Giap, Dan).key, "ThuanLy");
    EXPECT_EQ(YinYangHarmony(Giap, Mao).key, "NghichLy");
    EXPECT_EQ(YinYangHarmony(At, Dan).key, "NghichLy");
    EXPECT_EQ(YinYangHarmony(Qui, Hoi).key, "ThuanLy");
}

TEST(Brightness, CellsOfEachTable) {
    using T = BrightnessTable;
    struct Case { T table; std::string_view star; Branch branch; Level level; };
    // None belongs to a cell, not to a star: in WebTexts ThamLang has none at Ti but M at Suu.
    // Tables may also disagree on one cell, as DaLa at Ti is H in Vietnamese and None in
    // FiveLevelChinese.
    constexpr Case kCases[] = {
        {T::Vietnamese, "TuVi", Dan, Level::M},       {T::Vietnamese, "TuVi", Ti, Level::B},
        {T::Vietnamese, "ThienPhu", Ti, Level::M},    {T::Vietnamese, "ThienPhu", Suu, Level::B},  // from 1B
        {T::Vietnamese, "KinhDuong", Thin, Level::D}, {T::Vietnamese, "DaLa", Ti, Level::H},
        {T::Vietnamese, "ThienMa", Than, Level::None},{T::Vietnamese, "HoaKy", Suu, Level::D},
        {T::Vietnamese, "HoaKy", Ti, Level::None},    {T::Vietnamese, "ThienRieu", Tuat, Level::D},
        {T::Vietnamese, "LocTon", Dan, Level::None},
        {T::MajorStars, "VanXuong", Suu, Level::None},{T::MajorStars, "PhaQuan", Suu, Level::V},
        {T::WebTexts, "ThamLang", Ti, Level::None},   {T::WebTexts, "ThamLang", Suu, Level::M},
        {T::WebTexts, "VanXuong", Thin, Level::D},    {T::WebTexts, "PhaQuan", Ti, Level::None},
        {T::FiveLevelChinese, "ThienCo", Ti, Level::M}, {T::FiveLevelChinese, "ThaiDuong", Suu, Level::H},
        {T::FiveLevelChinese, "DaLa", Ti, Level::None},
        // the three Dau cells once mis-copied
        {T::FiveLevelChinese, "ThaiDuong", Dau, Level::B}, {T::FiveLevelChinese, "ThaiAm", Dau, Level::V},
        {T::FiveLevelChinese, "ThatSat", Dau, Level::V}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(NameOf(c.table)) + " " + std::string(c.star) + " " + std::string(Name(c.branch)));
        EXPECT_EQ(LevelOf(c.table, c.star, c.branch), c.level);
    }
}

TEST(Brightness, EveryRatedStarIsOneTheChartWrites) {
    for (const BrightnessTableInfo& info : BrightnessTables()) {
        EXPECT_EQ(FindBrightnessTable(info.name), info.table);
        for (const std::string_view key : {"TuVi", "ThienPhu", "ThatSat"})
            EXPECT_NE(LevelOf(info.table, key, Ti), Level::None) << info.name << " " << key;
    }
    // Each rated key must be a key some engine text has, or the rating could never show.
    for (const BrightnessTableInfo& info : BrightnessTables())
        for (const std::string_view key : RatedStarKeys(info.table)) {
            bool written = false;
            // The scan compares keys, not texts, so any one spelling of the star is enough.
            for (const StarKeyRow& row : StarKeyRows()) written = written || row.key == key;
            EXPECT_TRUE(written) << info.name << " rates " << key;
        }
    EXPECT_EQ(RatedStarKeys(BrightnessTable::Vietnamese).size(), 30u);
    // Each engine text must lead back to its own row's key, so two rows with one text but
    // different keys would fail.
    for (const StarKeyRow& row : StarKeyRows()) EXPECT_EQ(StarKeyOf(row.text), row.key);
    EXPECT_EQ(StarKeyOf("ME^NH"), "");
    EXPECT_EQ(StarKeyOf("THIEN CO*"), "ThienCo");
    // The closing mark alone tells these two stars apart; dropping marks before the lookup would
    // merge them.
    EXPECT_EQ(StarKeyOf("Quan Phu?"), "QuanPhuBacSi");
    EXPECT_EQ(StarKeyOf("Quan Phu`"), "QuanPhu");
    EXPECT_EQ(FindBrightnessTable("VN"), std::nullopt);
}

// A key names its star by the engine's first spelling of it, where it has two.
TEST(StarKeys, KeyFindsTheFirstRowOfItsStar) {
    const std::span<const StarKeyRow> rows = StarKeyRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].key);
        const int first = StarKeyRowOf(rows[i].key);
        // The index is signed because -1 means no such key, so it must be checked before the casts
        // below use it as a subscript.
        ASSERT_GE(first, 0);
        ASSERT_LE(static_cast<std::size_t>(first), i);
        EXPECT_EQ(rows[static_cast<std::size_t>(first)].key, rows[i].key);
        // With the bound and the key match above, finding no equal key earlier proves that this
        // row is the first.
        for (int j = 0; j < first; ++j) EXPECT_NE(rows[static_cast<std::size_t>(j)].key, rows[i].key);
    }
    EXPECT_EQ(rows[static_cast<std::size_t>(StarKeyRowOf("BachHo"))].text, "Ba.ch Ho^?");
    // Lookup by key is exact: other letter case, a trailing space or an engine text in place of a
    // key all find nothing.
    for (const std::string_view key : {"", "Bachho", "BachHo ", "ME^NH"}) EXPECT_EQ(StarKeyRowOf(key), -1) << key;
}

}  // namespace
}  // namespace orvan::reading
