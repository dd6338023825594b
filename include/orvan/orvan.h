#pragma once
// Orvan's stable interface: cast a Purple Star chart from lunar birth data, and convert a
// solar date into that data. Only standard types cross it; the engine behind it may change.
//
//   CastChart        in Orvan::cast, which Orvan::chart brings in   (pkg-config: orvan)
//   CastTimeline     in Orvan::cast
//   ConvertSolarDate in Orvan::calendar
//
// Texts are the engine's VIQR-style ASCII Vietnamese, byte for byte as the chart shows them.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orvan::api {

inline constexpr int kPalaceCount = 12;

// The birth data of a chart; each text takes the chart window's initial value.
struct BirthData {
    std::string name;                      // no rule reads it
    std::string sex = "Nam";               // "Nam" or "Nu"
    std::string lunarDay = "1";            // "1" .. "30"
    std::string lunarMonth = "1";          // "1" .. "12"
    std::string yearStem = "Giap";         // "Giap", "At", ... "Qui"
    std::string yearBranch = "Ti";         // "Ti", "Suu", ... "Hoi" ("Ti" and "Ty" differ)
    std::string hour = "11:00 - 12:59 (Ti)";  // the branch name in it decides
};

struct Palace {
    std::string branch;              // the palace's branch, "Dan" .. "Suu"
    std::vector<std::string> lines;  // display lines in order, spaces included
    std::string smallLimit;          // the small-limit branch name shown beside it
};

struct Chart {
    bool accepted = false;
    std::string message;  // why a chart was rejected: "Can Chi Ko Ha.p"
    std::string yinYangLabel;
    std::string destinyElement;
    std::string bureau;
    int lifePalacePos = 0;                       // 1..12 clockwise from Dan; 0 for none
    std::array<Palace, kPalaceCount> palaces;    // ring order, from Dan
};

// A fresh chart, from the texts checked as every Orvan program checks them: sex, stem and
// branch are matched without case and marks ("nam", "giap" are Nam, Giap), a clock time
// picks its hour. A text that would chart only partly (lunar day "31", sex "male") gives no
// chart: `accepted` is false and `message` the reason ("lunar day \"31\": not a number from
// 1 to 30"). A year stem and branch of different yin/yang parity is rejected and the
// palaces stay empty.
Chart CastChart(const BirthData& birth);

// One of the four transformations of a stem on the natal star that carries it.
struct Transformation {
    std::string key;   // "HoaLoc", "HoaQuyen", "HoaKhoa" or "HoaKy"
    std::string star;  // the carrying star's key, "ThamLang"
    int palace = 0;    // 1..12 clockwise from Dan where the chart has that star; 0 for none
};

struct Decade {
    int number = 0;  // 1 = the first
    int palace = 0;  // 1..12 clockwise from Dan
    int fromAge = 0;
    int toAge = 0;
    std::string stem;  // the palace stem
    std::vector<Transformation> transformations;
};

struct TimelineYear {
    int year = 0;  // lunar year, by the solar year it begins in
    std::string stem;
    std::string branch;
    int age = 0;  // lunar age, 1 in the birth year
    int decadePalace = 0;  // 0 before the first decade
    int smallLimitPalace = 0;
    int yearPalace = 0;  // the small-limit palace of the year
    std::vector<Transformation> transformations;
};

struct Timeline {
    bool accepted = false;
    std::string message;  // why there is none, as Chart::message says it
    std::vector<Decade> decades;
    std::vector<TimelineYear> years;  // the birth year to age 100
};

// A chart over a whole life: the birth data checked and cast as CastChart does, read with the
// lunar birth year (its stem and branch must be the chart's).
Timeline CastTimeline(const BirthData& birth, int birthYear);

// A solar date: Julian calendar before 1583, Gregorian from 1583; year 0 is 1 BC.
struct SolarDate {
    int day = 1;
    int month = 1;
    int year = 0;
};

// The calendar of the supplied table: lunar months computed for this meridian.
inline constexpr std::string_view kCalendarName = "UTC+7";

struct LunarDate {
    bool found = false;        // false: the table could not be read, the date lies outside it,
                               // or the date does not exist (then `reason` says why)
    bool tableLoaded = false;  // false: the calendar file could not be read, or was not read
                               // because the date does not exist
    std::string lunarDay;      // the chart's lunarDay, lunarMonth, yearStem and yearBranch
    std::string lunarMonth;
    std::string yearStem;
    std::string yearBranch;
    bool leapMonth = false;    // the month repeats the number of the month before it
    // Empty, or one line on why the solar date does not exist ("there is no 30 February
    // 2023: ..."); then the four texts are empty and found is false.
    std::string reason;
};

// Converts with the calendar file (the supplied "date.dat"). Reads the file on every call
// and uses the calendar's process-wide table: call it from one thread at a time.
LunarDate ConvertSolarDate(const SolarDate& date, const std::filesystem::path& calendarFile);

}  // namespace orvan::api
