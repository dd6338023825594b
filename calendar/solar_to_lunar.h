#pragma once
// The solar-to-lunar command without any window: converts the solar date of a ChartInput
// into its lunar day, month, year stem and branch, reading the calendar file afresh.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "calendar/lunar_calendar.h"
#include "chart/chart_sheet.h"
#include "chart/outcome.h"

namespace orvan {

inline constexpr std::string_view kCalendarNotLoaded = "Calendar data not loaded";
inline constexpr const char* kCalendarFileName = "date.dat";

// Called with kCalendarNotLoaded when the file cannot be used; the conversion goes on
// without a table, as the window does after its message box.
using ReportFn = std::function<void(std::string_view message)>;

// Solar years before this one are Julian, from it on Gregorian; year 0 is 1 BC.
inline constexpr int kFirstGregorianYear = 1583;
// The solar years whose every day has a 32-bit day number; past them day numbers wrap.
inline constexpr int kLowestSolarYear = -5884201;
inline constexpr int kHighestSolarYear = 5874897;

// nullopt when day/month/year is a date of the calendar the converter uses for that year;
// else a refusal naming the first wrong field ("year", "month" or "day") and what it
// accepts ("a day from 1 to 28 in February 2023").
std::optional<Refusal> CheckSolarDate(int day, int month, int year);
// True exactly when CheckSolarDate refuses nothing, without putting a refusal together.
constexpr bool IsSolarDate(int day, int month, int year) {
    return year >= kLowestSolarYear && year <= kHighestSolarYear && day >= 1 &&
           day <= SolarMonthLength(month, year, year < kFirstGregorianYear);
}

// Changes only lunarDay, lunarMonth, yearStem and yearBranch of `input`. A date that does
// not exist (CheckSolarDate) changes nothing and is reported with the refusal's reason.
void ConvertSolarToLunar(ChartInput& input, const ReportFn& report,
                         const std::filesystem::path& dataFile = kCalendarFileName);

// What one conversion found besides the four texts, for callers that can show more
// than the window's fields (the command line marks a leap month).
struct ConversionOutcome {
    int result = kNoTable;        // the search's result code
    bool tableLoaded = false;     // false: kCalendarNotLoaded was reported
    bool leapMonth = false;       // the date lies in the leap month (its number repeats)
    int lunarYear = 0;            // the lunar year number found, or where the search stopped
    std::string loadError;        // when the table was not loaded: "<file>: <reason>"
    // Set when the solar date does not exist: nothing was converted, the input is as it
    // was, no table was read or installed and result is kNoTable.
    std::optional<Refusal> refusal;
};

// The stem and branch of a lunar year number (the solar year it begins in plus 2637).
struct LunarYearName {
    Stem stem;
    Branch branch;
};
LunarYearName NameOfLunarYear(int lunarYear);

// What a conversion that found its lunar date writes as texts, for a caller that writes
// them itself. All ints: the fields are written and read one by one.
struct LunarNumbers {
    int day = 0;             // 1..30
    int month = 0;           // a leap month has the number of the month it repeats
    int leapMonth = 0;       // 1 when the date lies in the leap month
    int stem = 0;            // of the year: Value(Stem), Value(Branch)
    int branch = 0;
};

// The same conversion as ConvertSolarToLunar, with its outcome.
ConversionOutcome ConvertSolarToLunarDetailed(ChartInput& input, const ReportFn& report,
                                              const std::filesystem::path& dataFile = kCalendarFileName);


// The same conversions for a program that converts many dates: the file is read once and
// again only when a look at it (one stat) shows it has changed, so a file replaced while
// the program runs is used from the next look on. Same outcomes as
// ConvertSolarToLunarDetailed on the file as last looked at.
class CalendarFileCache {
public:
    explicit CalendarFileCache(std::filesystem::path dataFile);
    ~CalendarFileCache();
    CalendarFileCache(const CalendarFileCache&) = delete;
    CalendarFileCache& operator=(const CalendarFileCache&) = delete;

    // One look at the file; it is read again if it changed.
    void Refresh();
    // Refresh, then convert.
    ConversionOutcome Convert(ChartInput& input, const ReportFn& report);
    // Convert with the file as the last Refresh found it, for a caller that knows no newer
    // file can have been meant since (the dates came in the same read of input).
    ConversionOutcome ConvertAsRefreshed(ChartInput& input, const ReportFn& report);
    // ConvertAsRefreshed's numbers for a date that exists (IsSolarDate), when the file as
    // last refreshed was read and its table holds the date: true, and the same leap
    // position is left behind (LeapMonthPosition). Otherwise false and nothing has
    // changed: ConvertAsRefreshed gives that outcome.
    bool ConvertToNumbers(int day, int month, int year, LunarNumbers& out) const;

private:
    struct Cached;
    std::filesystem::path dataFile_;
    std::unique_ptr<Cached> cached_;
};

}  // namespace orvan
