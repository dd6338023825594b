// The steps from a birth moment to the chart's lunar inputs, in the order they are explained:
// the place, the clocks, the three times and the hour, the late-Ti day, the calendar, the
// lunar date and the leap month.

#include "birth/birth_moment.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "birth/birth_words.h"
#include "birth/solar_time.h"
#include "calendar/lunar_table_file.h"
#include "calendar/solar_to_lunar.h"

namespace orvan {
namespace {

constexpr Seconds kDay = 86400;
constexpr DayNumber kUnixEpochDay = 2440588;  // 1 January 1970
constexpr int kFirstGregorianYear = 1583;     // as the conversion: Julian before

// The dates the printed calendar turns on (Gregorian): the North's almanacs and clocks moved
// to UTC+7 on 1 Jan 1968, the South's clocks on 13 Jun 1975.
constexpr int kUtc7CalendarFrom[3] = {1968, 1, 1};
constexpr int kSouthUtc7From[3] = {1975, 6, 13};
// The time-zone database files the North under Bangkok's +07, which it cannot vouch for
// before the partition's clocks settled.
constexpr int kNorthClocksKnownFrom[3] = {1955, 1, 1};
// Vietnam's standard time, whatever the clocks of an era said.
constexpr int kVietnamStandardOffset = 7 * 3600;

constexpr std::array<std::string_view, 12> kMonthAbbrev{
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

Seconds FloorDiv(Seconds a, Seconds b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

bool IsJulianYear(int year) { return year < kFirstGregorianYear; }

DayNumber GregorianDay(const int (&date)[3]) {
    return DateToDayNumber(date[2], date[1], date[0], CalendarKind::Gregorian);
}

// The day number of an existing date, or nothing (30 February, month 13).
std::optional<DayNumber> DayOfDate(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1) return std::nullopt;
    const bool julian = IsJulianYear(year);
    const YearLayout layout = SolarYearLayout(year, julian);
    if (day > layout.monthLengths[static_cast<std::size_t>(month - 1)]) return std::nullopt;
    return DateToDayNumber(day, month, year, julian ? CalendarKind::Julian : CalendarKind::Gregorian);
}

// A local second count back to a date and time on the request's calendar.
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

// Ti is 23:00-0:59, then each branch two hours.
Branch BranchOfHour(int hour) { return static_cast<Branch>((hour + 1) % 24 / 2); }

std::string Clock(const LocalTime& t) {
    return {static_cast<char>('0' + t.hour / 10), static_cast<char>('0' + t.hour % 10), ':',
            static_cast<char>('0' + t.minute / 10), static_cast<char>('0' + t.minute % 10)};
}

std::string DayText(const LocalTime& t) {
    return std::to_string(t.day) + " " + std::string(kMonthAbbrev[static_cast<std::size_t>(t.month - 1)]) + " " +
           std::to_string(t.year);
}

bool SameDay(const LocalTime& a, const LocalTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// "UTC+8", "UTC+5:30", "UTC-3:30".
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

std::string Degrees(double latitude, double longitude) {
    char text[48];
    std::snprintf(text, sizeof text, "%.4f %c %.4f %c", std::abs(latitude), latitude < 0 ? 'S' : 'N',
                  std::abs(longitude), longitude < 0 ? 'W' : 'E');
    return text;
}

std::string PlaceError(std::string_view typed) {
    std::string error = "unknown place \"" + std::string(typed) + "\"";
    const std::vector<PlaceName> closest = ClosestPlaceNames(typed);
    for (std::size_t i = 0; i < closest.size(); ++i) {
        error += i == 0 ? "; closest: " : ", ";
        error += closest[i].text;
    }
    return error;
}

// What a caller can give for a place no row has, named as that caller names its fields.
std::string OtherPlaceHint(bool keyNames) {
    return keyNames ? "; longitude, latitude and zone give any other place"
                    : "; --longitude, --latitude and --zone give any other place";
}

// Where the birth was, as the later steps need it.
struct Where {
    const Place* place = nullptr;
    double latitude = 0, longitude = 0;
    std::string_view zone;
    bool vietnam = false;
    PlaceRegion region = PlaceRegion::None;
    std::string label;  // for the explanation: the place's own name, or the coordinates
};

// `named` is the row of r.place, or nullptr with `unknown` saying why.
std::optional<Where> FindWhere(const BirthRequest& r, const Place* named, const std::string& unknown,
                               std::string& error) {
    Where w;
    if (!r.place.empty()) {
        w.place = named;
        if (w.place == nullptr) {
            error = unknown + OtherPlaceHint(r.keyNames);
            return std::nullopt;
        }
        w.latitude = w.place->latitude;
        w.longitude = w.place->longitude;
        w.zone = w.place->zone;
        w.vietnam = w.place->InVietnam();
        w.region = w.place->region;
    } else if (!r.longitude || !r.latitude) {
        error = "no place: give a place name, or longitude, latitude and zone";
        return std::nullopt;
    }
    if (r.longitude.has_value() != r.latitude.has_value()) {
        error = "longitude and latitude go together";
        return std::nullopt;
    }
    if (r.longitude) {
        if (!(std::abs(*r.latitude) <= 90) || !(std::abs(*r.longitude) <= 180)) {
            error = "latitude must lie within -90..90 and longitude within -180..180";
            return std::nullopt;
        }
        w.latitude = *r.latitude;
        w.longitude = *r.longitude;
    }
    if (!r.zone.empty()) w.zone = r.zone;
    if (w.zone.empty()) {
        error = "coordinates without a place need a time zone";
        return std::nullopt;
    }
    if (w.place == nullptr && w.zone == "Asia/Ho_Chi_Minh") {
        // The database's zone for Vietnam south of the 17th parallel; the line decides.
        w.vietnam = true;
        w.region = w.latitude >= 17.0 ? PlaceRegion::North : PlaceRegion::South;
    }
    // The row's name, not the typed spelling: the reader sees which place was matched.
    w.label = w.place != nullptr ? std::string(w.place->name) : Degrees(w.latitude, w.longitude);
    return w;
}

struct CalendarChoice {
    int utcOffset;
    std::string_view why;  // "as printed in the South", ...
};

CalendarChoice ChooseCalendar(CalendarRule rule, DayNumber day, const Where& w) {
    if (rule == CalendarRule::Vn) return {7, "chosen (vn)"};
    if (rule == CalendarRule::Cn) return {8, "chosen (cn)"};
    if (day < GregorianDay(kUtc7CalendarFrom)) return {8, "as printed before 1968"};
    if (w.vietnam && w.region == PlaceRegion::South && day < GregorianDay(kSouthUtc7From))
        return {8, "as printed in the South"};
    if (w.vietnam && w.region == PlaceRegion::North && day < GregorianDay(kSouthUtc7From))
        return {7, "as printed in the North"};
    return {7, "as printed in Vietnam"};
}

}  // namespace

std::optional<BirthCalendars> ReadBirthCalendars(const std::filesystem::path& utc7File,
                                                 const std::filesystem::path& utc8File, std::string& error) {
    std::optional<LunarTable> utc7 = ReadLunarTableFile(utc7File, error);
    if (!utc7) return std::nullopt;
    std::optional<LunarTable> utc8 = ReadLunarTableFile(utc8File, error);
    if (!utc8) return std::nullopt;
    return BirthCalendars{std::move(*utc7), std::move(*utc8)};
}

std::string_view HourItemText(Branch branch) {
    // The window's list has carried a wrong label for Ti; the engine reads only the name.
    if (branch == Branch::Ti) return "23:00 - 0:59 (Ti)";
    return kHourItems[static_cast<std::size_t>(Value(branch))];
}

const BirthResolver::KnownName& BirthResolver::CachedPlace(const std::string& typed) {
    if (const auto it = places_.find(typed); it != places_.end()) return it->second;
    if (places_.size() > 4096) places_.clear();  // a batch of ever new spellings stays bounded
    const Place* place = FindPlace(typed);
    return places_.emplace(typed, KnownName{place, place == nullptr ? PlaceError(typed) : std::string()}).first->second;
}

void BirthResult::FillChartInput(ChartInput& input) const {
    input.lunarDay = lunarDay;
    input.lunarMonth = lunarMonth;
    input.yearStem = yearStem;
    input.yearBranch = yearBranch;
    input.hour = std::string(hour);
    input.solarDay = clock.day;
    input.solarMonth = clock.month;
    input.solarYear = clock.year;
}

std::optional<BirthResult> BirthResolver::Resolve(const BirthRequest& r, std::string& error) {
    const std::optional<DayNumber> date = DayOfDate(r.year, r.month, r.day);
    if (!date) {
        char text[64];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d is not a date", r.year, r.month, r.day);
        error = text;
        return std::nullopt;
    }
    if (r.hour < 0 || r.hour > 23 || r.minute < 0 || r.minute > 59) {
        error = "the time must lie within 00:00..23:59";
        return std::nullopt;
    }
    static const KnownName kNoName{nullptr, {}};
    const KnownName& named = r.place.empty() ? kNoName : CachedPlace(r.place);
    std::optional<Where> where = FindWhere(r, named.place, named.error, error);
    if (!where) return std::nullopt;
    const Where& w = *where;
    const int zone = clock_.Zone(w.zone, &error);
    if (zone < 0) return std::nullopt;

    BirthResult out;
    out.place = w.place;
    const Seconds clockLocal = (Seconds{*date} - kUnixEpochDay) * kDay + r.hour * 3600 + r.minute * 60;
    out.clock = ToLocalTime(clockLocal);
    out.clock.year = r.year, out.clock.month = r.month, out.clock.day = r.day;  // as entered
    if (w.region == PlaceRegion::Mixed && *date < GregorianDay(kSouthUtc7From)) {
        error = "\"" + r.place + "\" joins land north and south of the 17th parallel, whose clocks and "
                "calendars differed before 13 Jun 1975: name the old province";
        return std::nullopt;
    }

    // The clocks.
    Seconds utc = 0;
    std::string clocks;
    if (r.explain) clocks = "clocks in " + w.label + " on " + DayText(out.clock) + ": ";
    if (r.utcOffsetMinutes) {
        out.clockOffsetMinutes = *r.utcOffsetMinutes;
        utc = clockLocal - Seconds{*r.utcOffsetMinutes} * 60;
        if (r.explain) clocks += OffsetText(*r.utcOffsetMinutes * 60) + " (as given)";
    } else {
        const ZoneClock::Local reading = clock_.FromLocal(zone, clockLocal);
        if (reading.reading == ZoneClock::Reading::Never) {
            error = Clock(out.clock) + " on " + DayText(out.clock) + " never happened in " + w.label +
                    ": the clocks jumped from " + OffsetText(reading.offsetBefore) + " to " +
                    OffsetText(reading.offsetAfter);
            return std::nullopt;
        }
        utc = reading.utc;
        out.clockOffsetMinutes = reading.offset / 60;
        if (r.explain) clocks += OffsetText(reading.offset);
        if (r.explain && reading.daylight) clocks += " (daylight saving)";
        if (reading.reading == ZoneClock::Reading::Twice) {
            if (r.explain) clocks += " (the first of two: the clocks went back)";
            out.warnings.push_back(Clock(out.clock) + " happened twice that night in " + w.label +
                                   " (the clocks went back); the first was taken");
        }
        if (w.vietnam && w.region == PlaceRegion::North && *date < GregorianDay(kNorthClocksKnownFrom))
            out.warnings.push_back("the time-zone database does not know the North's clocks before 1955; "
                                   "give the clocks' offset if they ran otherwise");
    }
    if (r.explain) out.steps.push_back(std::move(clocks));

    // The three times and the hour.
    const int standardOffset = w.vietnam ? kVietnamStandardOffset : clock_.StandardOffset(zone, utc);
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

    // The day: 23:00-23:59 may belong to the next one.
    auto day = static_cast<DayNumber>(FloorDiv(basisLocal, kDay) + kUnixEpochDay);
    if (basis->hour == 23) {
        if (r.lateTi == LateTi::NextDay) ++day, out.nextDay = true;
        if (r.explain && r.lateTi == LateTi::NextDay)
            out.steps.push_back("23:00-23:59 counts as the next day: " + DayText(ToLocalTime(basisLocal + kDay)));
        if (r.explain && r.lateTi == LateTi::SameDay)
            out.steps.push_back("23:00-23:59 stays on its day: " + DayText(*basis));
    }

    // The calendar and the lunar date.
    const CalendarChoice calendar = ChooseCalendar(r.calendar, day, w);
    out.calendarUtcOffset = calendar.utcOffset;
    if (r.explain)
        out.steps.push_back("calendar " + std::string(calendar.why) + ": UTC+" + std::to_string(calendar.utcOffset));
    const LunarTable& table = calendar.utcOffset == 8 ? calendars_.utc8 : calendars_.utc7;
    const LunarSearch found = table.Find(day);
    if (found.result != kOk || found.day < 1) {
        error = "the date lies outside the calendar tables";
        return std::nullopt;
    }
    const int leap = found.leapPosition;
    out.leapMonth = leap != 0 && found.position == leap;
    int month = leap != 0 && found.position >= leap ? found.position - 1 : found.position;
    out.lunarYear = found.year;
    std::string lunar;
    if (r.explain)
        lunar = "lunar date: day " + std::to_string(found.day) + (out.leapMonth ? " of the leap month " : " of month ") +
                std::to_string(month);
    if (out.leapMonth && r.leap == LeapRule::Split && found.day >= 16) {
        // Days 16 on count as the month after, which after month 12 begins the next year.
        if (++month == 13) month = 1, ++out.lunarYear;
        if (r.explain) lunar += ", counted as month " + std::to_string(month) + " (split)";
    }
    const LunarYearName yearName = NameOfLunarYear(out.lunarYear);
    out.lunarDay = std::to_string(found.day);
    out.lunarMonth = std::to_string(month);
    out.yearStem = std::string(Name(yearName.stem));
    out.yearBranch = std::string(Name(yearName.branch));
    if (r.explain) out.steps.push_back(lunar + ", year " + out.yearStem + " " + out.yearBranch);
    return out;
}

}  // namespace orvan
