// Over every valid birth input: each pattern hit's conditions hold on the sheet (the stars
// stand in the palace named, the palace stands to the life palace as said, the brightness
// asked for is the table's), every breaker is a killer star in the four sides, and every
// pattern of the table occurs in some chart.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "reading/layers.h"
#include "reading/patterns.h"
#include "reading/star_keys.h"

namespace orvan::reading {
namespace {

// The sheet holds engine texts, so each line is turned into a key before comparing. Texts that are
// not stars give an empty key, so the key asked for must not be empty.
bool InPalace(const ChartSheet& sheet, RingPos pos, std::string_view key) {
    for (const PalaceLine& line : sheet.Palace(pos).Lines())
        if (StarKeyOf(line.text) == key) return true;
    return false;
}

// The steps are the palace itself, the two four away on either side and the opposite one. For a
// life palace at Ti they are Ti, Thin, Ngo and Than.
bool InFourSides(RingPos life, RingPos pos) {
    for (int k : {0, 4, 6, 8})
        if (Move(life, k) == pos) return true;
    return false;
}

bool StandsAsSaid(Where where, RingPos life, RingPos pos) {
    switch (where) {
        case Where::Life: return pos == life;
        case Where::FourSides: return InFourSides(life, pos);
        case Where::Flank: return pos == Move(life, 1) || pos == Move(life, -1);
        case Where::Opposite: return pos == Move(life, 6);
        // The paired branches add up to 13, or to 1 for Ti and Suu. Dan (2) gives 11, Hoi, and Hoi
        // gives 2 back; Ti (0) gives 13 mod 12, Suu.
        case Where::SecretHarmony: return Value(BranchAt(pos)) == ((13 - Value(BranchAt(life))) % kBranchCount);
        // A run of three palaces may have the life palace at either end or in the middle, so it
        // reaches two steps each way.
        case Where::Run: return pos == life || pos == Move(life, 1) || pos == Move(life, -1) || pos == Move(life, 2) ||
                                pos == Move(life, -2);
    }
    return false;
}

// The checks on one hit; an empty answer when all hold.
std::string Fault(const ChartSheet& sheet, const PatternHit& hit) {
    const RingPos life = sheet.lifePalacePos;
    // With no conditions the loop below would check nothing and the hit would pass.
    if (hit.Conditions().empty()) return "no condition";
    for (const PatternCondition& c : hit.Conditions()) {
        if (!StandsAsSaid(c.where, life, c.palace)) return "palace " + std::to_string(c.palace) + " for '" + std::string(c.text) + "'";
        for (std::string_view star : c.Stars()) {
            if (!InPalace(sheet, c.palace, star)) return std::string(star) + " not in palace " + std::to_string(c.palace);
            // This must be the same table that ReadPatterns is given below, or the levels would
            // not be comparable.
            const Level level = LevelOf(BrightnessTable::Vietnamese, star, BranchAt(c.palace));
            if (c.bright && level != Level::M && level != Level::V) return std::string(star) + " not bright";
            // Brightness has a flag, but dimness is read from the condition's wording, so
            // rewording that text would switch this check off.
            if (c.text.find("dim") != std::string_view::npos && level != Level::H) return std::string(star) + " not dim";
        }
    }
    for (const BreakingStar& b : hit.BrokenBy()) {
        if (!InFourSides(life, b.palace) || !InPalace(sheet, b.palace, b.star))
            return "breaker " + std::string(b.star) + " not in the four sides";
        if (InfoOf(hit).klass != "cat") return "a pattern that is not good marked broken";
    }
    return {};
}

TEST(WholeSpace, EveryPatternHitHoldsOnItsSheet) {
    ChartInput in;
    ChartSheet sheet;
    std::vector<PatternHit> hits;
    std::map<std::string_view, long long> seen;
    long long faults = 0;
    // Stem and branch share parity, which leaves 60 year pairs; with 30 days, 12 months, 12 hours
    // and two sexes that makes 518,400 charts.
    for (int s = 0; s < kStemCount; ++s)
        for (int b = s % 2; b < kBranchCount; b += 2)
            for (int d = 1; d <= 30; ++d)
                for (int m = 1; m <= 12; ++m)
                    for (int h = 0; h < kBranchCount; ++h)
                        for (const char* sex : {"Nam", "Nu"}) {
                            in.yearStem = kStemNames[static_cast<std::size_t>(s)];
                            in.yearBranch = kBranchNames[static_cast<std::size_t>(b)];
                            in.lunarDay = std::to_string(d);
                            in.lunarMonth = std::to_string(m);
                            in.hour = kHourItems[static_cast<std::size_t>(h)];
                            in.sex = sex;
                            // One sheet serves every chart, so it is cleared before each build.
                            sheet.Reset();
                            ASSERT_EQ(BuildChart(in, sheet), ChartResult::Accepted);
                            ReadPatterns(sheet, static_cast<Stem>(s), BrightnessTable::Vietnamese, PatternScope::All, hits);
                            for (const PatternHit& hit : hits) {
                                ++seen[InfoOf(hit).key];
                                const std::string fault = Fault(sheet, hit);
                                // Every fault is counted but only the first ten are printed; the
                                // total is checked after the loops.
                                if (!fault.empty() && ++faults <= 10)
                                    ADD_FAILURE() << InfoOf(hit).key << " " << in.yearStem << ' ' << in.yearBranch << " day " << d
                                                  << " month " << m << " hour " << h << ": " << fault;
                            }
                        }
    EXPECT_EQ(faults, 0);
    // Indexing the map adds a zero for a key never seen, so a pattern without a hit fails here.
    for (const PatternInfo& info : PatternInfos()) EXPECT_GT(seen[info.key], 0) << info.key << " never occurs";
}

}  // namespace
}  // namespace orvan::reading
