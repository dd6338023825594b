// What the steps of the birth moment share: day numbers and local times, and their texts.

#include "birth/birth_steps.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "calendar/solar_to_lunar.h"

namespace orvan::birth_steps {
namespace {

constexpr std::array<std::string_view, 12> kMonthAbbrev{
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

Seconds FloorDiv(Seconds a, Seconds b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

bool IsJulianYear(int year) { return year < kFirstGregorianYear; }

DayNumber GregorianDay(const int (&date)[3]) {
    return DateToDayNumber(date[2], date[1], date[0], CalendarKind::Gregorian);
}

LocalTime ToLocalTime(Seconds local) {
    const auto dayNumber = static_cast<DayNumber>(FloorDiv(local, kDay) + kUnixEpochDay);
    const auto secondOfDay = static_cast<int>(local - FloorDiv(local, kDay) * kDay);
    LocalTime t;
    DayNumberToDate(dayNumber, CalendarKind::Gregorian, t.day, t.month, t.year);
    if (IsJulianYear(t.year)) DayNumberToDate(dayNumber, CalendarKind::Julian, t.day, t.month, t.year);
    t.hour = secondOfDay / 3600;
    t.minute = secondOfDay / 60 % 60;
    return t;
}

std::string Clock(const LocalTime& t) {
    return {static_cast<char>('0' + t.hour / 10), static_cast<char>('0' + t.hour % 10), ':',
            static_cast<char>('0' + t.minute / 10), static_cast<char>('0' + t.minute % 10)};
}

std::string DayText(const LocalTime& t) {
    return std::to_string(t.day) + " " + std::string(kMonthAbbrev[static_cast<std::size_t>(t.month - 1)]) + " " +
           std::to_string(t.year);
}

DayNumber DayOfClock(const LocalTime& t) {
    return DateToDayNumber(t.day, t.month, t.year, IsJulianYear(t.year) ? CalendarKind::Julian : CalendarKind::Gregorian);
}

bool SameDay(const LocalTime& a, const LocalTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

std::string OffsetText(int seconds) {
    const int minutes = std::abs(seconds) / 60;
    std::string text = seconds < 0 ? "UTC-" : "UTC+";
    text += std::to_string(minutes / 60);
    if (minutes % 60 != 0) {
        char rest[4];
        std::snprintf(rest, sizeof rest, ":%02d", minutes % 60);
        text += rest;
    }
    return text;
}

}  // namespace orvan::birth_steps
