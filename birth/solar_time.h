#pragma once
// True local solar time: the sun's hour angle at a longitude, from the equation of time.

namespace orvan {

// Apparent minus mean solar time, in minutes, at a moment given as a Julian date (UT).
// Within a few seconds of the almanac over several centuries around 2000.
double EquationOfTimeMinutes(double julianDate);

}  // namespace orvan
