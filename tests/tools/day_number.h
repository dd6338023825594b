#pragma once
// Julian day numbers of Gregorian dates for the tests, by the days-from-civil algorithm,
// independent of the code under test.

#include <cstdint>

namespace orvan::testing {

constexpr std::int32_t GregorianDay(int y, int m, int d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + 2440588;
}
static_assert(GregorianDay(2000, 1, 1) == 2451545);
static_assert(GregorianDay(-1, 1, 1) == 1720695);

}  // namespace orvan::testing
