// The viewing year for a worked chart (male and female, born 15 Mar 1984 = lunar 13/2 Giap
// Ti, hour Ngo), viewed in 2024 Giap Thin; expected palaces from the facts' worked vector,
// with the engine's own direction where it reads one.

#include <gtest/gtest.h>

#include "reading/layers.h"

namespace orvan::reading {
namespace {

using enum Branch;

// The palace whose lines hold `text`, as a reader of the printed sheet finds it.
RingPos PalaceShowing(const ChartSheet& sheet, std::string_view text) {
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos)
        for (const PalaceLine& line : sheet.Palace(pos).Lines())
            if (line.text == text) return pos;
    return kNoPos;
}

struct Worked {
    ChartInput input;
    ChartSheet sheet;
    Layers layers;
    explicit Worked(std::string sex, int viewingYear = 2024, std::optional<int> birthYear = 1984) {
        input.sex = std::move(sex);
        input.lunarDay = "13";
        input.lunarMonth = "2";
        input.hour = "11:00 - 12:59 (Ngo)";
        EXPECT_EQ(BuildChart(input, sheet), ChartResult::Accepted);
        LayerInput extra;
        extra.viewingYear = viewingYear;
        extra.birthYear = birthYear;
        ReadLayers(input, sheet, extra, layers);
    }
};

RingPos StarPos(const ViewingYearLayer& v, std::string_view key) {
    for (const FlowingStar& s : v.stars)
        if (s.key == key) return s.pos;
    return -1;
}

TEST(ViewingYear, WorkedChartMale) {
    const Worked w("Nam");
    ASSERT_EQ(w.sheet.lifePalacePos, PosOf(Dau));
    const ViewingYearLayer& v = w.layers.viewingYear;
    EXPECT_EQ(v.pillar, (Pillar{Stem::Giap, Thin}));
    EXPECT_EQ(v.age, 41);
    EXPECT_EQ(v.decadePos, PosOf(Ti));        // decade 34-43
    EXPECT_EQ(v.smallLimitPos, PosOf(Dan));
    struct Case { std::string_view key; Branch palace; };
    constexpr Case kStars[] = {{"LuuThaiTue", Thin}, {"LuuTangMon", Ngo},  {"LuuBachHo", Ti},
                               {"LuuThienKhoc", Dan}, {"LuuThienHu", Tuat}, {"LuuLocTon", Dan},
                               {"LuuKinhDuong", Mao}, {"LuuDaLa", Suu},     {"LuuThienMa", Dan}};
    for (const Case& c : kStars) EXPECT_EQ(StarPos(v, c.key), PosOf(c.palace)) << c.key;

    // Giap: Loc Liem Trinh, Quyen Pha Quan, Khoa Vu Khuc, Ky Thai Duong, each where the
    // chart shows its star.
    struct Mark { std::string_view key, star, line; };
    constexpr Mark kMarks[] = {{"LuuHoaLoc", "LiemTrinh", "LIE^M TRINH"},
                               {"LuuHoaQuyen", "PhaQuan", "PHA' QUA^N"},
                               {"LuuHoaKhoa", "VuKhuc", "VU~ KHU'C"},
                               {"LuuHoaKy", "ThaiDuong", "THA'I DU*O*NG"}};
    ASSERT_EQ(v.marks.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(kMarks[i].key);
        EXPECT_EQ(v.marks[i].key, kMarks[i].key);
        EXPECT_EQ(v.marks[i].starKey, kMarks[i].star);
        EXPECT_EQ(v.marks[i].pos, PalaceShowing(w.sheet, kMarks[i].line));
        EXPECT_NE(v.marks[i].pos, kNoPos);
    }
}

// Duong Nu counts backward: decades and small limits run counter-clockwise, and the
// engine puts Kinh Duong and Da La on the other sides of Loc Ton.
TEST(ViewingYear, WorkedChartFemale) {
    const Worked w("Nu");
    const ViewingYearLayer& v = w.layers.viewingYear;
    EXPECT_EQ(v.decadePos, PosOf(Ngo));
    EXPECT_EQ(v.smallLimitPos, PosOf(Ngo));
    EXPECT_EQ(StarPos(v, "LuuLocTon"), PosOf(Dan));
    EXPECT_EQ(StarPos(v, "LuuKinhDuong"), PosOf(Suu));
    EXPECT_EQ(StarPos(v, "LuuDaLa"), PosOf(Mao));
    EXPECT_EQ(StarPos(v, "LuuThaiTue"), PosOf(Thin));
}

TEST(ViewingYear, AgeNeedsTheBirthYear) {
    EXPECT_EQ(Worked("Nam", 2024, std::nullopt).layers.viewingYear.age, std::nullopt);
    EXPECT_EQ(Worked("Nam", 2024, std::nullopt).layers.viewingYear.decadePos, kNoPos);
    EXPECT_EQ(Worked("Nam", 1984).layers.viewingYear.age, 1);
    EXPECT_EQ(Worked("Nam", 1984).layers.viewingYear.decadePos, kNoPos);  // before the first decade (4)
    EXPECT_EQ(Worked("Nam", 1987).layers.viewingYear.decadePos, PosOf(Dau));  // age 4
    EXPECT_EQ(Worked("Nam", 1983).layers.viewingYear.age, std::nullopt);
    // 1968 Mau Than: its Loc Ton stands in Ty, its Thai Tue in Than.
    const Worked w("Nam", 1968);
    EXPECT_EQ(StarPos(w.layers.viewingYear, "LuuLocTon"), PosOf(Ty));
    EXPECT_EQ(StarPos(w.layers.viewingYear, "LuuThaiTue"), PosOf(Than));
}

TEST(ViewingYear, BirthYearMustBeTheChartsYear) {
    ChartInput input;  // Giap Ti
    EXPECT_FALSE(BirthYearContradicts(input, 1984));
    EXPECT_FALSE(BirthYearContradicts(input, 1924));
    EXPECT_TRUE(BirthYearContradicts(input, 1985));
    input.yearStem = "giap";
    EXPECT_FALSE(BirthYearContradicts(input, 1985));
}

TEST(Centre, DayAndHourPillarsNeedTheSolarDate) {
    ChartInput input;
    input.hour = "15:00 - 16:59 (Than)";
    ChartSheet sheet;
    BuildChart(input, sheet);
    LayerInput extra;
    Layers layers;
    ReadLayers(input, sheet, extra, layers);
    EXPECT_EQ(layers.centre.day, std::nullopt);
    EXPECT_EQ(layers.centre.hour, std::nullopt);
    extra.solarDate = SolarDate{1949, 10, 1};  // a Giap Ti day
    ReadLayers(input, sheet, extra, layers);
    EXPECT_EQ(layers.centre.day, (Pillar{Stem::Giap, Ti}));
    EXPECT_EQ(layers.centre.hour, (Pillar{Stem::Nham, Than}));
    extra.dayPillarIsNextDay = true;
    ReadLayers(input, sheet, extra, layers);
    EXPECT_EQ(layers.centre.day, (Pillar{Stem::At, Suu}));
    extra.solarDate = SolarDate{1949, 2, 30};
    ReadLayers(input, sheet, extra, layers);
    EXPECT_EQ(layers.centre.day, std::nullopt);
    EXPECT_EQ(layers.centre.solarDate, std::nullopt);
}

}  // namespace
}  // namespace orvan::reading
