#pragma once
// Orvan's stable interface: cast a Purple Star chart from lunar birth data, and convert a
// solar date into that data. Only standard types cross it; the engine behind it may change.
//
//   CastChart        in Orvan::cast, which Orvan::chart brings in   (pkg-config: orvan)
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
