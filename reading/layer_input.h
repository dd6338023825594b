#pragma once
// What the reading layers need beyond the chart's own input: the solar moment of birth,
// the birth and viewing years, and the choices where schools differ. Plain values, so a
// birth moment or command-line flags can fill them alike.

#include <optional>

#include "reading/brightness.h"

namespace orvan::reading {

struct SolarDate {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const SolarDate&, const SolarDate&) = default;
};

struct ClockTime {
    int hour = 0;
    int minute = 0;
    friend bool operator==(const ClockTime&, const ClockTime&) = default;
};

struct LayerInput {
    // Civil date and clock time of birth; without the date there is no day or hour pillar.
    std::optional<SolarDate> solarDate;
    std::optional<ClockTime> clockTime;
    // Set by whoever applies the late-Ti convention: a birth from 23:00 whose day pillar
    // is the next day's.
    bool dayPillarIsNextDay = false;
    // The lunar birth month was a leap month (the chart counts it as the month it repeats).
    bool leapMonth = false;
    // Lunar years, numbered by the solar year in which each begins.
    std::optional<int> birthYear;
    int viewingYear = 2000;
    BrightnessTable brightness = BrightnessTable::Vietnamese;
};

// A real day of the proleptic calendars the chart's conversion uses (Julian before 1583,
// Gregorian from 1583), years 1..9999.
bool IsValidSolarDate(const SolarDate& date);
bool IsValidClockTime(const ClockTime& time);

}  // namespace orvan::reading
