#pragma once
// The solar-to-lunar command without any window: converts the solar date of a ChartInput
// into its lunar day, month, year stem and branch, reading the calendar file afresh.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "calendar/lunar_calendar.h"
#include "chart/chart_sheet.h"

namespace orvan {

inline constexpr std::string_view kCalendarNotLoaded = "Calendar data not loaded";
inline constexpr const char* kCalendarFileName = "date.dat";

// Called with kCalendarNotLoaded when the file cannot be used; the conversion goes on
// without a table, as the window does after its message box.
using ReportFn = std::function<void(std::string_view message)>;

// Changes only lunarDay, lunarMonth, yearStem and yearBranch of `input`.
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
};

// The stem and branch of a lunar year number (the solar year it begins in plus 2637).
struct LunarYearName {
    Stem stem;
    Branch branch;
};
LunarYearName NameOfLunarYear(int lunarYear);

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

private:
    struct Cached;
    std::filesystem::path dataFile_;
    std::unique_ptr<Cached> cached_;
};

}  // namespace orvan
