// The solar-to-lunar conversion: day number of the solar date, the table read afresh
// from the calendar file, the search, the leap adjustment and the year's stem and branch.

#include "calendar/solar_to_lunar.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "calendar/lunar_table.h"
#include "io/read_file.h"

namespace orvan {
namespace {

// Stem and branch of a lunar year by r = (LunarYearNumber - 2637) mod 60, the solar
// year in which it begins modulo 60; remainder 4 is Giap Ti.
struct CycleRow {
    Stem stem;
    std::array<std::pair<int, Branch>, 6> years;
};
using B = Branch;
// clang-format off
constexpr std::array<CycleRow, kStemCount> kCycleRows{{
    // stem        remainders with their branch
    {Stem::Giap, {{{ 4, B::Ti }, {14, B::Tuat}, {24, B::Than}, {34, B::Ngo }, {44, B::Thin}, {54, B::Dan }}}},
    {Stem::At,   {{{ 5, B::Suu}, {15, B::Hoi }, {25, B::Dau }, {35, B::Mui }, {45, B::Ty  }, {55, B::Mao }}}},
    {Stem::Binh, {{{ 6, B::Dan}, {16, B::Ti  }, {26, B::Tuat}, {36, B::Than}, {46, B::Ngo }, {56, B::Thin}}}},
    {Stem::Dinh, {{{ 7, B::Mao}, {17, B::Suu }, {27, B::Hoi }, {37, B::Dau }, {47, B::Mui }, {57, B::Ty  }}}},
    {Stem::Mau,  {{{ 8, B::Thin},{18, B::Dan }, {28, B::Ti  }, {38, B::Tuat}, {48, B::Than}, {58, B::Ngo }}}},
    {Stem::Ky,   {{{ 9, B::Ty }, {19, B::Mao }, {29, B::Suu }, {39, B::Hoi }, {49, B::Dau }, {59, B::Mui }}}},
    {Stem::Canh, {{{ 0, B::Than},{10, B::Ngo }, {20, B::Thin}, {30, B::Dan }, {40, B::Ti  }, {50, B::Tuat}}}},
    {Stem::Tan,  {{{ 1, B::Dau}, {11, B::Mui }, {21, B::Ty  }, {31, B::Mao }, {41, B::Suu }, {51, B::Hoi }}}},
    {Stem::Nham, {{{ 2, B::Tuat},{12, B::Than}, {22, B::Ngo }, {32, B::Thin}, {42, B::Dan }, {52, B::Ti  }}}},
    {Stem::Qui,  {{{ 3, B::Hoi}, {13, B::Dau }, {23, B::Mui }, {33, B::Ty  }, {43, B::Mao }, {53, B::Suu }}}},
}};
// clang-format on

struct CycleYear {
    Stem stem = Stem::Giap;
    Branch branch = Branch::Ti;
    bool set = false;
};

// The rows above, indexed by remainder; every remainder must appear exactly once.
constexpr std::array<CycleYear, 60> MakeCycle() {
    std::array<CycleYear, 60> cycle{};
    for (const CycleRow& row : kCycleRows) {
        for (const auto& [r, branch] : row.years) {
            if (r < 0 || r >= 60 || cycle[static_cast<std::size_t>(r)].set) throw "bad cycle row";
            cycle[static_cast<std::size_t>(r)] = {row.stem, branch, true};
        }
    }
    for (const CycleYear& y : cycle) {
        if (!y.set) throw "remainder missing";
    }
    return cycle;
}
constexpr std::array<CycleYear, 60> kCycle = MakeCycle();

// Nothing past the last record a 16-bit count can describe is ever read, so a larger
// file is read only that far.
constexpr std::size_t kLargestTableBytes = 4 + 3 * 32767;

// The calendar file read whole into one block; released with the object. Only a regular
// file is read: a pipe or a device in its place would block or never end.
class TableBlock {
public:
    bool Load(const std::filesystem::path& file) {
        file_ = io::ReadRegularFile(file, kLargestTableBytes);
        return file_.status.Ok();
    }
    std::span<const std::uint8_t> Bytes() const { return file_.bytes; }
    const std::string& Error() const { return file_.status.error; }

private:
    io::FileBytes file_;
};

// The block is the current table while this lives; no table is current afterwards.
class InstalledTable {
public:
    explicit InstalledTable(std::span<const std::uint8_t> block) : ok_(InstallTable(block)) {}
    ~InstalledTable() { UninstallTable(); }
    InstalledTable(const InstalledTable&) = delete;
    InstalledTable& operator=(const InstalledTable&) = delete;
    bool Ok() const { return ok_; }

private:
    bool ok_;
};

}  // namespace

namespace {

// clang-format off
constexpr std::array<std::string_view, 12> kMonthNames{
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
// clang-format on

bool IsJulianYear(int year) { return year < kFirstGregorianYear; }

}  // namespace

std::optional<Refusal> CheckSolarDate(int day, int month, int year) {
    if (IsSolarDate(day, month, year)) return std::nullopt;
    if (year < kLowestSolarYear || year > kHighestSolarYear) {
        const std::string range = std::to_string(kLowestSolarYear) + " to " + std::to_string(kHighestSolarYear);
        return Refusal{"year", std::to_string(year), "a year from " + range,
                       "year " + std::to_string(year) + " is outside the years the calendar counts (" + range + ")"};
    }
    if (month < 1 || month > 12) {
        return Refusal{"month", std::to_string(month), "a month from 1 to 12",
                       "there is no month " + std::to_string(month) + ": months run from 1 to 12"};
    }
    // The month lengths of the very layout the conversion counts days with.
    const bool julian = IsJulianYear(year);
    const int last = SolarMonthLength(month, year, julian);

    const std::string monthYear = std::string(kMonthNames[static_cast<std::size_t>(month - 1)]) + " " +
                                  std::to_string(year);
    std::string reason = "there is no " + std::to_string(day) + " " + monthYear + ": " + monthYear + " has " +
                         std::to_string(last) + " days";
    // Only February differs between the calendars; say which one counted it.
    if (month == 2) reason += julian ? " (Julian calendar, used before 1583)" : " (Gregorian calendar)";
    return Refusal{"day", std::to_string(day), "a day from 1 to " + std::to_string(last) + " in " + monthYear,
                   std::move(reason)};
}

namespace {

// NameOfLunarYear, where the converter of many dates can have it inline.
constexpr LunarYearName CycleName(int lunarYear) {
    // The remainder is taken upward from below as well: the lunar year that begins in
    // solar year -1 (the one holding early January of year 0) is remainder 59, Ky Mui.
    auto r = static_cast<int>((std::int64_t{lunarYear} - kLunarYearOffset) % 60);
    if (r < 0) r += 60;
    const CycleYear& c = kCycle[static_cast<std::size_t>(r)];
    return {c.stem, c.branch};
}

}  // namespace

LunarYearName NameOfLunarYear(int lunarYear) { return CycleName(lunarYear); }

namespace {

// The conversion with the file's bytes already read (or the reason they could not be).
ConversionOutcome ConvertWithBlock(ChartInput& input, const ReportFn& report, const TableBlock& block, bool read,
                                   const std::filesystem::path& dataFile) {
    const CalendarKind kind = IsJulianYear(input.solarYear) ? CalendarKind::Julian : CalendarKind::Gregorian;
    const DayNumber d = DateToDayNumber(input.solarDay, input.solarMonth, input.solarYear, kind);

    ConversionOutcome outcome;
    int day = input.solarDay;
    int month = input.solarMonth;
    int year = 0;
    {
        const InstalledTable table(read ? block.Bytes() : std::span<const std::uint8_t>{});
        outcome.tableLoaded = read && table.Ok();
        if (!read) outcome.loadError = block.Error();
        if (read && !table.Ok()) outcome.loadError = dataFile.string() + ": not a calendar file";
        if (!outcome.tableLoaded && report) report(kCalendarNotLoaded);
        outcome.result = DayNumberToDate(d, CalendarKind::Lunar, day, month, year);
    }

    // The leap month takes the number of the month it repeats; later months shift down.
    const int leap = LeapMonthPosition();
    outcome.leapMonth = outcome.result == kOk && leap != 0 && month == leap;
    if (leap != 0 && month >= leap) --month;
    input.lunarDay = std::to_string(day);
    input.lunarMonth = std::to_string(month);

    outcome.lunarYear = year;
    const LunarYearName yearName = NameOfLunarYear(year);
    input.yearStem = std::string(Name(yearName.stem));
    input.yearBranch = std::string(Name(yearName.branch));
    return outcome;
}

// A date that does not exist is not converted: rolling it on into the next month would
// give the lunar date of another day.
std::optional<ConversionOutcome> Refused(const ChartInput& input, const ReportFn& report) {
    std::optional<Refusal> refusal = CheckSolarDate(input.solarDay, input.solarMonth, input.solarYear);
    if (!refusal) return std::nullopt;
    if (report) report(refusal->reason);
    ConversionOutcome outcome;
    outcome.refusal = std::move(refusal);
    return outcome;
}

}  // namespace

ConversionOutcome ConvertSolarToLunarDetailed(ChartInput& input, const ReportFn& report,
                                              const std::filesystem::path& dataFile) {
    if (std::optional<ConversionOutcome> refused = Refused(input, report)) return *std::move(refused);
    TableBlock block;
    const bool read = block.Load(dataFile);
    return ConvertWithBlock(input, report, block, read, dataFile);
}

struct CalendarFileCache::Cached {
    io::FileVersion version;
    TableBlock block;
    bool read = false;
    // The years of the block, when it is a table: decoded once, not at every search.
    std::optional<DecodedLunarTable> years;
};

CalendarFileCache::CalendarFileCache(std::filesystem::path dataFile) : dataFile_(std::move(dataFile)) {}
CalendarFileCache::~CalendarFileCache() = default;

void CalendarFileCache::Refresh() {
    // A file that cannot be stat'ed is read afresh at each conversion, for the reason it
    // fails then.
    const std::optional<io::FileVersion> version = io::RegularFileVersion(dataFile_);
    if (!version) {
        cached_.reset();
        return;
    }
    if (!cached_ || !(cached_->version == *version)) {
        auto fresh = std::make_unique<Cached>();
        fresh->version = *version;
        fresh->read = fresh->block.Load(dataFile_);
        if (fresh->read) {
            if (const std::optional<LunarTable> table = LunarTable::View(fresh->block.Bytes())) fresh->years.emplace(*table);
        }
        cached_ = std::move(fresh);
    }
}

ConversionOutcome CalendarFileCache::Convert(ChartInput& input, const ReportFn& report) {
    Refresh();
    return ConvertAsRefreshed(input, report);
}

ConversionOutcome CalendarFileCache::ConvertAsRefreshed(ChartInput& input, const ReportFn& report) {
    if (std::optional<ConversionOutcome> refused = Refused(input, report)) return *std::move(refused);
    if (!cached_) return ConvertSolarToLunarDetailed(input, report, dataFile_);
    return ConvertWithBlock(input, report, cached_->block, cached_->read, dataFile_);
}

bool CalendarFileCache::ConvertToNumbers(int day, int month, int year, LunarNumbers& out) const {
    if (!cached_ || !cached_->years) return false;
    // DateToDayNumber of the date's calendar kind, as ConvertWithBlock counts it.
    const LunarSearch s = cached_->years->Find(SolarDayNumber(day, month, year, IsJulianYear(year)));
    if (s.result != kOk || s.day == -1) return false;
    // As ConvertWithBlock: the year found is the last one laid out.
    SetLeapMonthPosition(s.leapPosition);
    const int leap = s.leapPosition;
    const LunarYearName name = CycleName(s.year);
    out.day = s.day;
    out.month = s.position - (leap != 0 && s.position >= leap ? 1 : 0);
    out.leapMonth = leap != 0 && s.position == leap ? 1 : 0;
    out.stem = Value(name.stem);
    out.branch = Value(name.branch);
    return true;
}

void ConvertSolarToLunar(ChartInput& input, const ReportFn& report, const std::filesystem::path& dataFile) {
    ConvertSolarToLunarDetailed(input, report, dataFile);
}

}  // namespace orvan
