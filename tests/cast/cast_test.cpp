// The casting core on its own: what a line may carry, and the premise of its shortcut.

#include <gtest/gtest.h>

#include <string>

#include "cast/cast.h"
#include "cast/layers_json.h"
#include "chart/input_names.h"
#include "chart/vocabulary.h"
#include "orvan/orvan.h"

namespace orvan::cast {
namespace {

std::string ChartOf(std::string_view line) {
    Request request;
    if (const auto refused = ReadLine(line, request)) return "refused: " + refused->reason;
    Caster caster;
    Outcome<Cast> cast = caster.Run(request);
    if (!cast) return "refused: " + cast.refusal().reason;
    std::string out;
    AppendCastJson(out, *cast);
    return out;
}

// The core skips the check for fields already spelled as the lists spell them; that is
// sound only while the check accepts every such field and leaves it as it is.
TEST(Cast, ListedSpellingsPassTheCheckUnchanged) {
    for (std::size_t i = 0; i < kBranchCount; ++i) {
        ChartInput in;
        in.sex = i % 2 == 0 ? "Nam" : "Nu";
        in.lunarDay = std::to_string(1 + (i * 7) % 30);
        in.lunarMonth = std::to_string(1 + i);
        in.yearStem = std::string(kStemNames[i % kStemNames.size()]);
        in.yearBranch = std::string(kBranchNames[i]);
        in.hour = std::string(kHourItems[i]);
        ChartInput checked = in;
        EXPECT_FALSE(CheckChartInput(checked).has_value()) << in.hour;
        EXPECT_EQ(checked.sex, in.sex);
        EXPECT_EQ(checked.lunarDay, in.lunarDay);
        EXPECT_EQ(checked.lunarMonth, in.lunarMonth);
        EXPECT_EQ(checked.yearStem, in.yearStem);
        EXPECT_EQ(checked.yearBranch, in.yearBranch);
        EXPECT_EQ(checked.hour, in.hour);
    }
    for (const char* day : {"30", "10", "1"}) {
        ChartInput in;
        in.lunarDay = day;
        ChartInput checked = in;
        EXPECT_FALSE(CheckChartInput(checked).has_value());
        EXPECT_EQ(checked.lunarDay, day);
    }
}

// The shortcut also takes an hour given as a branch's name, with what the check makes of
// it: that branch's hour item, Ti and Ty each their own.
TEST(Cast, BranchNameHourChartsAsItsHourItem) {
    for (std::size_t b = 0; b < kBranchCount; ++b) {
        SCOPED_TRACE(kBranchNames[b]);
        const std::string head = R"({"sex":"Nu","lunarDay":"17","lunarMonth":"4","yearStem":"Binh","yearBranch":"Ngo","hour":")";
        const std::string byName = ChartOf(head + std::string(kBranchNames[b]) + "\"}");
        EXPECT_EQ(byName, ChartOf(head + std::string(kHourItems[b]) + "\"}"));
        EXPECT_EQ(byName.rfind("refused", 0), std::string::npos);
    }
}

// A people-book export line charts as its birth keys alone; other keys still refuse.
TEST(Cast, PeopleExportKeysAreIgnored) {
    const std::string plain = ChartOf(R"({"name":"Lan","sex":"Nu","lunarDay":"15","yearStem":"Qui","yearBranch":"Hoi"})");
    ASSERT_TRUE(plain.starts_with(R"({"result":"Accepted")")) << plain;
    struct LineCase { const char* line; const char* want; };
    const LineCase kCases[] = {
        {R"({"id":7,"name":"Lan","sex":"Nu","lunarDay":"15","yearStem":"Qui","yearBranch":"Hoi","notes":"x","tags":["a","b"]})", nullptr},
        {R"({"tags":[{"deep":[1,2]}],"name":"Lan","sex":"Nu","lunarDay":"15","yearStem":"Qui","yearBranch":"Hoi","id":null})", nullptr},
        {R"({"name":"Lan","note":"x"})", "refused: unknown key \"note\""},
        {R"({"name":["Lan"]})", "refused: value of \"name\" is not a string"},
        {R"({"layers":true})", "refused: unknown key \"layers\""},  // casting options are not line keys
        {R"(["id"])", "refused: not a JSON object"},
    };
    for (const LineCase& c : kCases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ChartOf(c.line), c.want ? std::string(c.want) : plain);
    }
}

TEST(Cast, RefusalQuotesTheTextAsGivenAndAllowPartialChartsIt) {
    Request request;
    request.input.sex = "female";
    Caster caster;
    const Outcome<Cast> refused = caster.Run(request);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.refusal(), (Refusal{"sex", "female", "Nam or Nu", "sex \"female\": not Nam or Nu"}));
    request.allowPartial = true;
    const Outcome<Cast> partial = caster.Run(request);
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->input.sex, "female");
    request.allowPartial = false;
    request.input.sex = "nữ";
    const Outcome<Cast> understood = caster.Run(request);
    ASSERT_TRUE(understood);
    EXPECT_EQ(understood->input.sex, "Nu");
}

// The stable interface casts through the core: the same understanding, the same refusals.
TEST(Cast, StableCastChartChecksAsEverySurfaceDoes) {
    struct StableCase { std::string api::BirthData::*member; const char* text; bool accepted; const char* label;
                        const char* message; };
    const StableCase kCases[] = {
        {&api::BirthData::sex,        "nam",  true,  "Duong Nam", ""},
        {&api::BirthData::sex,        "male", false, "",          "sex \"male\": not Nam or Nu"},
        {&api::BirthData::lunarDay,   "31",   false, "",          "lunar day \"31\": not a number from 1 to 30"},
        {&api::BirthData::yearBranch, "Suu",  false, "",          "Can Chi Ko Ha.p"},
    };
    for (const StableCase& c : kCases) {
        SCOPED_TRACE(c.text);
        api::BirthData birth;
        birth.*c.member = c.text;
        const api::Chart chart = api::CastChart(birth);
        EXPECT_EQ(chart.accepted, c.accepted);
        EXPECT_EQ(chart.yinYangLabel, c.label);
        EXPECT_EQ(chart.message, c.message);
    }
}

// The stable timeline is the timeline command's, in standard types.
TEST(StableApi, TimelineInStandardTypes) {
    api::BirthData birth;
    birth.yearStem = "At";
    birth.yearBranch = "Hoi";
    birth.lunarDay = "21";
    birth.lunarMonth = "4";
    birth.hour = "19h45";
    const api::Timeline t = api::CastTimeline(birth, 1995);
    ASSERT_TRUE(t.accepted) << t.message;
    ASSERT_EQ(t.years.size(), 100u);
    ASSERT_EQ(t.decades.size(), 10u);
    const api::TimelineYear& y2026 = t.years[31];
    EXPECT_EQ(y2026.year, 2026);
    EXPECT_EQ(y2026.stem + " " + y2026.branch, "Binh Ngo");
    EXPECT_EQ(y2026.age, 32);
    EXPECT_EQ(y2026.decadePalace, 4);  // Ty, decade 23-32
    EXPECT_EQ(y2026.yearPalace, 5);    // Ngo
    ASSERT_EQ(y2026.transformations.size(), 4u);
    EXPECT_EQ(y2026.transformations[0].key, "HoaLoc");
    EXPECT_EQ(y2026.transformations[0].star, "ThienDong");
    EXPECT_EQ(t.decades[2].stem, "Tan");
    EXPECT_EQ(api::CastTimeline(birth, 1996).message, "birth year 1996 is Binh Ti, not At Hoi");
    birth.yearStem = "Giap";
    birth.yearBranch = "Suu";  // a pair no year has: the birth year is refused first
    EXPECT_EQ(api::CastTimeline(birth, 1985).message, "birth year 1985 is At Suu, not Giap Suu");
}

}  // namespace
}  // namespace orvan::cast
