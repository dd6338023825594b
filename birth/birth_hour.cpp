// The standard and the true solar time of a birth and the hour the chosen time falls in.
// Writes the standard, solar and basis times, the hour and its step line and warnings.

#include <cmath>

#include "birth/birth_steps.h"
#include "birth/birth_words.h"
#include "birth/solar_time.h"

namespace orvan::birth_steps {
namespace {

// Vietnam's standard time, whatever the clocks of an era said.
constexpr int kVietnamStandardOffset = 7 * 3600;

// Ti is 23:00-0:59, then each branch two hours.
Branch BranchOfHour(int hour) { return static_cast<Branch>((hour + 1) % 24 / 2); }

}  // namespace

Seconds FindHour(const BirthRequest& r, const Where& w, ZoneClock& clocks, int zone, Seconds utc, Seconds clockLocal,
                 BirthResult& out) {
    int standardOffset = kVietnamStandardOffset;
    if (!w.vietnam) {
        const ZoneClock::Standard standard = clocks.StandardAt(zone, utc);
        standardOffset = standard.offset;
        if (standard.guessed)
            out.warnings.push_back("the time-zone database gives no standard offsets (" + clocks.NoZoneLinesWhy() +
                                   "); " + OffsetText(standard.offset) +
                                   " is a guess: the nearest offset without daylight saving");
    }
    const Seconds standardLocal = utc + standardOffset;
    const double julianDate = static_cast<double>(utc) / kDay + 2440587.5;
    const auto solarShift = static_cast<Seconds>(std::lround(w.longitude * 240.0 + EquationOfTimeMinutes(julianDate) * 60.0));
    const Seconds solarLocal = utc + solarShift;
    out.standard = ToLocalTime(standardLocal);
    out.solar = ToLocalTime(solarLocal);

    const LocalTime* basis = &out.standard;
    Seconds basisLocal = standardLocal;
    if (r.hourBasis == HourBasis::Clock) basis = &out.clock, basisLocal = clockLocal;
    if (r.hourBasis == HourBasis::Solar) basis = &out.solar, basisLocal = solarLocal;
    out.basis = *basis;
    out.hourBranch = BranchOfHour(basis->hour);
    out.hour = HourItemText(out.hourBranch);
    if (r.explain) {
        std::string line = std::string(Word(r.hourBasis)) + " time " + Clock(*basis);
        if (!SameDay(*basis, out.clock)) line += " on " + DayText(*basis);
        line += ": the " + std::string(Name(out.hourBranch)) + " hour";
        out.steps.push_back(std::move(line));
    }
    const Branch clockBranch = BranchOfHour(out.clock.hour);
    const Branch standardBranch = BranchOfHour(out.standard.hour);
    const Branch solarBranch = BranchOfHour(out.solar.hour);
    if (clockBranch != standardBranch || standardBranch != solarBranch) {
        out.warnings.push_back("the clock (" + Clock(out.clock) + ", " + std::string(Name(clockBranch)) +
                               "), standard (" + Clock(out.standard) + ", " + std::string(Name(standardBranch)) +
                               ") and solar (" + Clock(out.solar) + ", " + std::string(Name(solarBranch)) +
                               ") times fall in different hours; the " + std::string(Word(r.hourBasis)) +
                               " time decides");
    }
    return basisLocal;
}

}  // namespace orvan::birth_steps
