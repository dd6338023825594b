// tzdata.zi to zone lines: "Z name STDOFF RULES FORMAT [UNTIL]" and the continuation lines
// under it, "L target name" for links; rule lines are skipped (the TZif files carry what
// they make of them). UNTIL is "YEAR [MONTH [DAY [TIME[s|u|g|z]]]]" with DAY a number,
// "lastSu" or "Su>=8"; it is kept on its own clock, as written.

#include "birth/zone_lines.h"

#include <array>

#include "calendar/lunar_calendar.h"

namespace orvan {
namespace {

constexpr Seconds kDay = 86400;
constexpr DayNumber kUnixEpochDay = 2440588;  // 1 January 1970
constexpr std::size_t kMaxLineBytes = 1024;
constexpr std::size_t kMaxFields = 16;
constexpr std::size_t kMaxLinesPerZone = 256;
constexpr std::size_t kMaxLinkSteps = 8;
// Offsets and times of day within 25:59:59 either way, years within the calendar's reach.
constexpr int kMaxOffset = 93599;
constexpr int kFirstYear = 1000, kLastYear = 9999;

constexpr std::array<std::string_view, 12> kMonths{"January", "February", "March",     "April",   "May",      "June",
                                                  "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kWeekdays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                    "Thursday", "Friday", "Saturday"};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The one name of `names` that `word` begins (at least one letter, any case), or -1.
template <std::size_t N>
int Prefixed(std::string_view word, const std::array<std::string_view, N>& names) {
    if (word.empty()) return -1;
    int found = -1;
    for (std::size_t i = 0; i < N; ++i) {
        const std::string_view name = names[i];
        if (word.size() > name.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < word.size(); ++k) same = same && Lower(word[k]) == Lower(name[k]);
        if (!same) continue;
        if (found >= 0) return -1;  // ambiguous ("Ma", "Ju")
        found = static_cast<int>(i);
    }
    return found;
}

bool Digits(std::string_view s, int maxDigits, int& value) {
    if (s.empty() || s.size() > static_cast<std::size_t>(maxDigits)) return false;
    value = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// "[-]h[:mm[:ss]]" to seconds, within kMaxOffset.
bool ParseHms(std::string_view s, int& seconds) {
    const bool negative = !s.empty() && s.front() == '-';
    if (negative) s.remove_prefix(1);
    int parts[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const std::size_t colon = s.find(':');
        if (!Digits(s.substr(0, colon), 2, parts[i])) return false;
        if (i > 0 && parts[i] > 59) return false;
        if (colon == std::string_view::npos) break;
        if (i == 2) return false;
        s.remove_prefix(colon + 1);
    }
    seconds = parts[0] * 3600 + parts[1] * 60 + parts[2];
    if (seconds > kMaxOffset) return false;
    if (negative) seconds = -seconds;
    return true;
}

DayNumber CivilDay(int year, int month, int day) {
    return DateToDayNumber(day, month, year, CalendarKind::Gregorian);
}

int MonthLength(int year, int month) {
    const DayNumber first = CivilDay(year, month, 1);
    const DayNumber next = month == 12 ? CivilDay(year + 1, 1, 1) : CivilDay(year, month + 1, 1);
    return static_cast<int>(next - first);
}

int Weekday(DayNumber day) { return static_cast<int>((day + 1) % 7); }  // 0 Sunday

// "17", "lastSu", "Su>=8", "Sa<=25" in that month, as a day number.
bool ParseDay(std::string_view s, int year, int month, DayNumber& out) {
    const int length = MonthLength(year, month);
    int day = 0;
    if (Digits(s, 2, day)) {
        if (day < 1 || day > length) return false;
        out = CivilDay(year, month, day);
        return true;
    }
    if (s.size() > 4 && s.substr(0, 4) == "last") {
        const int weekday = Prefixed(s.substr(4), kWeekdays);
        if (weekday < 0) return false;
        DayNumber d = CivilDay(year, month, length);
        while (Weekday(d) != weekday) --d;
        out = d;
        return true;
    }
    const std::size_t op = s.find_first_of("<>");
    if (op == std::string_view::npos || op + 2 > s.size() || s[op + 1] != '=') return false;
    const int weekday = Prefixed(s.substr(0, op), kWeekdays);
    if (weekday < 0 || !Digits(s.substr(op + 2), 2, day) || day < 1 || day > length) return false;
    DayNumber d = CivilDay(year, month, day);
    // Within the week either way; zic lets it cross into the next or previous month.
    while (Weekday(d) != weekday) d += s[op] == '>' ? 1 : -1;
    out = d;
    return true;
}

bool ParseUntil(const std::vector<std::string_view>& f, std::size_t from, ZoneLine& line) {
    int year = 0, month = 1;
    DayNumber day = 0;
    const bool negativeYear = !f[from].empty() && f[from].front() == '-';
    if (negativeYear || !Digits(f[from], 4, year) || year < kFirstYear || year > kLastYear) return false;
    if (from + 1 < f.size()) {
        month = Prefixed(f[from + 1], kMonths) + 1;
        if (month == 0) return false;
    }
    day = CivilDay(year, month, 1);
    if (from + 2 < f.size() && !ParseDay(f[from + 2], year, month, day)) return false;
    int time = 0;
    line.untilClock = UntilClock::Wall;
    if (from + 3 < f.size()) {
        std::string_view t = f[from + 3];
        const char last = t.empty() ? '\0' : Lower(t.back());
        if (last == 's') line.untilClock = UntilClock::Standard;
        if (last == 'u' || last == 'g' || last == 'z') line.untilClock = UntilClock::Universal;
        if (last == 's' || last == 'u' || last == 'g' || last == 'z' || last == 'w') t.remove_suffix(1);
        if (!ParseHms(t, time)) return false;
    }
    if (from + 4 < f.size()) return false;
    line.until = (Seconds{day} - kUnixEpochDay) * kDay + time;
    return true;
}

// STDOFF RULES FORMAT [UNTIL...], from field `from` on.
bool ParseZoneLine(const std::vector<std::string_view>& f, std::size_t from, ZoneLine& line, bool& last) {
    if (f.size() < from + 3) return false;
    if (!ParseHms(f[from], line.standardOffset)) return false;
    last = f.size() == from + 3;
    if (last) {
        line.until = kTimeEnds;
        return true;
    }
    return ParseUntil(f, from + 3, line);
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size() && fields.size() <= kMaxFields) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i == line.size() || line[i] == '#') break;
        const std::size_t from = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        fields.push_back(line.substr(from, i - from));
    }
    return fields;
}

bool Is(std::string_view word, std::string_view shortForm, std::string_view longForm) {
    return word == shortForm || word == longForm;
}

}  // namespace

std::string ZoneLines::ZoneOf(const std::string& name) const {
    std::string zone = name;
    for (std::size_t i = 0; i < kMaxLinkSteps; ++i) {
        const auto it = links.find(zone);
        if (it == links.end()) break;
        zone = it->second;
    }
    return zone;
}

std::optional<ZoneLines> ParseZoneLines(std::string_view text, std::string& error) {
    if (text.size() > kMaxZoneLinesBytes) return error = "larger than any zone source", std::nullopt;
    ZoneLines out;
    std::vector<ZoneLine>* open = nullptr;  // the zone whose next line is a continuation
    std::size_t number = 0;
    auto refuse = [&](std::string_view why) {
        error = "line " + std::to_string(number) + ": " + std::string(why);
        return std::nullopt;
    };
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (raw.size() > kMaxLineBytes) return refuse("longer than any zone line");
        const std::vector<std::string_view> f = Fields(raw);
        if (f.empty()) continue;
        if (f.size() > kMaxFields) return refuse("too many fields");
        const bool keyword = Is(f[0], "Z", "Zone") || Is(f[0], "R", "Rule") || Is(f[0], "L", "Link");
        if (open != nullptr && keyword) return refuse("the zone above ends without a line lacking UNTIL");
        std::size_t from = 0;
        if (open == nullptr) {
            if (Is(f[0], "R", "Rule")) continue;
            if (Is(f[0], "L", "Link")) {
                if (f.size() != 3) return refuse("a link takes a target and a name");
                out.links[std::string(f[2])] = std::string(f[1]);
                continue;
            }
            if (!Is(f[0], "Z", "Zone")) return refuse("neither a zone, a rule nor a link");
            if (f.size() < 2) return refuse("a zone without its name");
            auto [it, fresh] = out.zones.try_emplace(std::string(f[1]));
            if (!fresh) return refuse("a zone named twice");
            open = &it->second;
            from = 2;
        }
        if (open->size() >= kMaxLinesPerZone) return refuse("more lines than any zone has");
        ZoneLine line;
        bool last = false;
        if (!ParseZoneLine(f, from, line, last)) return refuse("a zone line not understood");
        // The clocks of two lines differ by a day at most.
        if (!last && !open->empty() && open->back().until > line.until + kDay * 2)
            return refuse("UNTIL earlier than the line above");
        open->push_back(line);
        if (last) open = nullptr;
    }
    if (open != nullptr) return error = "the last zone ends without a line lacking UNTIL", std::nullopt;
    return out;
}

}  // namespace orvan
