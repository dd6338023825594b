#pragma once
// What the commands that take a birth moment share: its options and JSON keys, the two
// calendar tables, and the birth object `orvan-cli birth` writes.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <span>
#include <vector>

#include "birth/birth_moment.h"
#include "calendar/lunar_table_file.h"
#include "birth/birth_words.h"
#include "cli/options.h"
#include "reading/layer_input.h"

namespace orvan::cli {


// The birth options: each sets one text of the request.
struct BirthOptionRow {
    OptionDef def;
    std::string_view key;  // the same field as a JSON Lines key
    std::string BirthTexts::*field;
    bool number;           // the key also takes a JSON number
};
// clang-format off
inline constexpr std::array<BirthOptionRow, 11> kBirthOptions{{
    {{"date",       "YYYY-MM-DD", "solar birth date (Julian before 1583, Gregorian after)"},  "date",      &BirthTexts::date,      false},
    {{"time",       "HH:MM",      "clock time of the birth, as recorded"},                     "time",      &BirthTexts::time,      false},
    {{"place",      "NAME",       "birth place: a province, town or city (any case, marks optional)"}, "place", &BirthTexts::place, false},
    {{"longitude",  "DEG",        "degrees east (with --latitude; instead of the place's)"},  "longitude", &BirthTexts::longitude, true},
    {{"latitude",   "DEG",        "degrees north (with --longitude)"},                        "latitude",  &BirthTexts::latitude,  true},
    {{"zone",       "ZONE",       "IANA time zone, e.g. Asia/Ho_Chi_Minh (needed with coordinates alone)"}, "zone", &BirthTexts::zone, false},
    {{"utc-offset", "+HH:MM",     "what the clock ran at, when the time-zone database does not know"}, "utcOffset", &BirthTexts::utcOffset, false},
    {{"hour-basis", "B",          "standard (default), clock or solar: the time that decides the hour"}, "hourBasis", &BirthTexts::hourBasis, false},
    {{"late-ti",    "R",          "next-day (default) or same-day: where 23:00-23:59 belongs"}, "lateTi",   &BirthTexts::lateTi,    false},
    {{"calendar",   "C",          "printed (default), vn (UTC+7) or cn (UTC+8)"},             "calendar",  &BirthTexts::calendar,  false},
    {{"leap",       "L",          "same (default) or split: how a leap month counts"},        "leap",      &BirthTexts::leap,      false},
}};
// clang-format on

// The row of a JSON key, or nullptr.
const BirthOptionRow* FindBirthKey(std::string_view key);

// The texts of the birth options given; `given` tells whether any was.
BirthTexts BirthTextsFromArgs(const ParsedArgs& parsed, bool& given);

// date.dat and date-utc8.dat from `dir`, or from where FindDataFile looks.
std::optional<BirthCalendars> LoadBirthCalendars(const std::optional<std::filesystem::path>& dir,
                                                 std::string& error);

// `base` followed by the birth options and --data-dir.
std::vector<OptionDef> WithBirthOptions(std::span<const OptionDef> base);

// Birth moments to chart inputs for the commands that take either; the calendars are read
// on the first moment, so a run without one needs no data files.
class BirthSource {
public:
    explicit BirthSource(std::optional<std::filesystem::path> dataDir) : dataDir_(std::move(dataDir)) {}
    // Writes the lunar fields, the hour and the solar date into `input`; false with the
    // reason in `error`. keyStyle names fields as JSON keys.
    // With `layers`, also the layers' solar moment and birth year.
    bool Fill(const BirthTexts& texts, ChartInput& input, std::string& error, bool keyStyle,
              reading::LayerInput* layers = nullptr);

private:
    std::optional<std::filesystem::path> dataDir_;
    std::optional<BirthResolver> resolver_;
    std::string loadError_;
};

// For orvan-cli chart: when birth options are given (and none of the lunar ones they
// replace), fills `input` from them. Returns the exit status to end with, or nothing to go on.
std::optional<int> ApplyBirthOptions(const ParsedArgs& parsed, std::string_view command, ChartInput& input,
                                     Streams io, reading::LayerInput* layers = nullptr);

// The object of one moment, without a newline, keys in this order: lunarDay, lunarMonth,
// yearStem, yearBranch, hour, leapMonth, calendar, utcOffset, standardTime, solarTime,
// hourBasis, warnings.
void AppendBirthJson(std::string& out, const BirthResult& result, HourBasis basis);

}  // namespace orvan::cli
