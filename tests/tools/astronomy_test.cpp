// The generator's instants against published almanac values (UTC, to the minute).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "tests/tools/day_number.h"
#include "tools/lunar_astronomy.h"

namespace {

using namespace orvan::datagen;
using orvan::testing::GregorianDay;

struct Instant { int year, month, day, hour, minute; };

double JulianDate(const Instant& i) {
    return GregorianDay(i.year, i.month, i.day) - 0.5 + (i.hour * 60 + i.minute) / 1440.0;
}

constexpr double kToleranceMinutes = 2.0;  // the almanac rounds to the minute

// New moons of 2024.
constexpr Instant kNewMoons[] = {
    {2024,  1, 11, 11, 57}, {2024,  2,  9, 22, 59}, {2024,  3, 10,  9,  0}, {2024,  4,  8, 18, 21},
    {2024,  5,  8,  3, 22}, {2024,  6,  6, 12, 38}, {2024,  7,  5, 22, 57}, {2024,  8,  4, 11, 13},
    {2024,  9,  3,  1, 55}, {2024, 10,  2, 18, 49}, {2024, 11,  1, 12, 47}, {2024, 12,  1,  6, 21},
    {2024, 12, 30, 22, 27},
};

TEST(Astronomy, NewMoonsMatchAlmanac) {
    double worst = 0;
    for (const Instant& i : kNewMoons) {
        const double published = JulianDate(i);
        const int lunation = static_cast<int>(std::lround((published - kLunationZero) / kMeanLunation));
        const double minutes = (NewMoon(lunation) - published) * 1440.0;
        EXPECT_LE(std::fabs(minutes), kToleranceMinutes) << i.month << "/" << i.day;
        worst = std::fmax(worst, std::fabs(minutes));
    }
    std::printf("new moons: worst error %.2f minutes\n", worst);
}

// Equinoxes and solstices, with the principal term each one is: term 0 is the December
// solstice of 2000, and terms follow every 30 degrees.
struct TermCase { int term; Instant published; };
constexpr TermCase kTerms[] = {
    {276, {2023, 12, 22,  3, 27}},
    {279, {2024,  3, 20,  3,  6}},
    {282, {2024,  6, 20, 20, 51}},
    {285, {2024,  9, 22, 12, 44}},
    {288, {2024, 12, 21,  9, 20}},
};

TEST(Astronomy, PrincipalTermsMatchAlmanac) {
    double worst = 0;
    for (const TermCase& c : kTerms) {
        SCOPED_TRACE(c.term);
        const double t = PrincipalTerm(c.term);
        const double minutes = (t - JulianDate(c.published)) * 1440.0;
        EXPECT_LE(std::fabs(minutes), kToleranceMinutes);
        EXPECT_NEAR(std::remainder(SunApparentLongitude(t) - 30.0 * (c.term % 12) - 270.0, 360.0), 0.0, 1e-5);
        worst = std::fmax(worst, std::fabs(minutes));
    }
    std::printf("principal terms: worst error %.2f minutes\n", worst);
}

// The new moon of 29 January 1968, 16:29 UT, falls on the 29th at UTC+7 and on the 30th
// at UTC+8; 23:59 and midnight sit on either side of the boundary.
TEST(Astronomy, CivilDayOfAnInstant) {
    const double newMoon = JulianDate({1968, 1, 29, 16, 29});
    EXPECT_EQ(CivilDay(newMoon, 7.0), GregorianDay(1968, 1, 29));
    EXPECT_EQ(CivilDay(newMoon, 8.0), GregorianDay(1968, 1, 30));
    EXPECT_EQ(CivilDay(JulianDate({2024, 2, 9, 16, 59}), 7.0), GregorianDay(2024, 2, 9));
    EXPECT_EQ(CivilDay(JulianDate({2024, 2, 9, 17, 0}), 7.0), GregorianDay(2024, 2, 10));
    EXPECT_EQ(CivilDay(JulianDate({2024, 2, 9, 0, 0}), 0.0), GregorianDay(2024, 2, 9));
}

}  // namespace
