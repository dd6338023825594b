// The equation of time against the almanac's values for 2011: its February minimum
// (-14 min 6 s) and November maximum (+16 min 33 s), and its zeros of mid-April and June.

#include <gtest/gtest.h>

#include "birth/solar_time.h"
#include "birth/birth_words.h"

namespace orvan {
namespace {

// Julian date of a Gregorian date at an hour UT, by the civil-from-days algorithm.
double JulianDate(int y, int m, int d, double hourUt) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + 2440588 - 0.5 + hourUt / 24.0;
}

struct EotCase { int m, d; double hourUt, minutes; };
constexpr EotCase kEquation2011[] = {
    { 2, 11, 12.0, -14.1},
    { 4, 16,  2.0,   0.0},
    { 6, 13, 12.0,   0.0},
    {11,  3, 12.0,  16.55},
};

TEST(SolarTime, EquationOfTimeToTheMinute) {
    for (const EotCase& c : kEquation2011) {
        SCOPED_TRACE(testing::Message() << c.m << "/" << c.d);
        EXPECT_NEAR(EquationOfTimeMinutes(JulianDate(2011, c.m, c.d, c.hourUt)), c.minutes, 0.5);
    }
}

}  // namespace
}  // namespace orvan
