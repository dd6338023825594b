// The equation of time by the low-precision solar theory of the astronomical almanacs:
// the sun's mean longitude and anomaly, the orbit's eccentricity and the obliquity.

#include "birth/solar_time.h"

#include <cmath>
#include <numbers>

namespace orvan {

double EquationOfTimeMinutes(double julianDate) {
    constexpr double kDeg = std::numbers::pi / 180.0;
    const double t = (julianDate - 2451545.0) / 36525.0;  // Julian centuries from J2000
    const double meanLongitude = std::fmod(280.46646 + t * (36000.76983 + t * 0.0003032), 360.0) * kDeg;
    const double meanAnomaly = (357.52911 + t * (35999.05029 - t * 0.0001537)) * kDeg;
    const double e = 0.016708634 - t * (0.000042037 + t * 0.0000001267);
    const double meanObliquity = 23.0 + (26.0 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60.0) / 60.0;
    const double obliquity = (meanObliquity + 0.00256 * std::cos((125.04 - 1934.136 * t) * kDeg)) * kDeg;
    const double y = std::pow(std::tan(obliquity / 2.0), 2);
    const double radians = y * std::sin(2 * meanLongitude) - 2 * e * std::sin(meanAnomaly) +
                           4 * e * y * std::sin(meanAnomaly) * std::cos(2 * meanLongitude) -
                           0.5 * y * y * std::sin(4 * meanLongitude) - 1.25 * e * e * std::sin(2 * meanAnomaly);
    return 4.0 * radians / kDeg;  // the sun moves a degree in four minutes
}

}  // namespace orvan
