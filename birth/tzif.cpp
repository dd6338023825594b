// TZif files (RFC 8536) to zone periods: the version 2+ 64-bit block after the 32-bit one,
// then the footer's POSIX TZ rule for the years after the last listed transition. The
// periods are shaped as date/tz shapes them (times before kFarPast held there, the time
// before the first transition in the first standard type, repeats of a type merged), so
// the two sources give the same periods.

#include "birth/tzif.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <system_error>
#include <unordered_map>

#include "birth/zone_lines.h"
#include "io/read_file.h"

namespace orvan {
namespace {

constexpr Seconds kDay = 86400;
constexpr std::size_t kHeaderBytes = 44;
constexpr std::size_t kMaxFileBytes = 1 << 20;  // the largest zone file is under 4 KiB
// RFC 8536: offsets in -25:59:59 .. +25:59:59; rule times in -167 .. 167 hours.
constexpr int kMaxOffset = 93599;
constexpr int kMaxRuleHours = 167;
// No zone kept daylight saving before this year: a rule without listed transitions starts here.
constexpr int kFirstRuleYear = 1900;

// Bounds-checked big-endian reads over the file.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool Has(std::uint64_t n) const { return n <= bytes_.size() - pos_; }
    std::uint64_t Big(std::size_t width) {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < width; ++i) v = v << 8 | bytes_[pos_ + i];
        pos_ += width;
        return v;
    }
    std::uint8_t Byte() { return bytes_[pos_++]; }
    void Skip(std::uint64_t n) { pos_ += static_cast<std::size_t>(n); }
    std::size_t Pos() const { return pos_; }
    std::string_view Rest() const {
        return {reinterpret_cast<const char*>(bytes_.data()) + pos_, bytes_.size() - pos_};
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

struct Header {
    char version = 0;
    std::uint64_t isutcnt = 0, isstdcnt = 0, leapcnt = 0, timecnt = 0, typecnt = 0, charcnt = 0;

    std::uint64_t DataBytes(std::uint64_t timeBytes) const {
        return timecnt * timeBytes + timecnt + typecnt * 6 + charcnt + leapcnt * (timeBytes + 4) + isstdcnt +
               isutcnt;
    }
};

bool ReadHeader(Reader& in, Header& h, std::string& error) {
    if (!in.Has(kHeaderBytes)) return error = "shorter than its header", false;
    if (in.Big(4) != 0x545A6966) return error = "not a TZif file", false;  // "TZif"
    h.version = static_cast<char>(in.Byte());
    in.Skip(15);
    for (std::uint64_t* count : {&h.isutcnt, &h.isstdcnt, &h.leapcnt, &h.timecnt, &h.typecnt, &h.charcnt})
        *count = in.Big(4);
    if (h.typecnt == 0 || h.typecnt > 256 || h.charcnt == 0) return error = "no local time types", false;
    if ((h.isutcnt != 0 && h.isutcnt != h.typecnt) || (h.isstdcnt != 0 && h.isstdcnt != h.typecnt))
        return error = "indicator counts differ from the type count", false;
    if (!in.Has(h.DataBytes(8))) return error = "shorter than its counts say", false;
    return true;
}

struct LocalType {
    int offset = 0;
    bool daylight = false;
    std::string abbrev;
};

// What merges: date/tz keeps a transition only where one of these changes.
bool SameType(const LocalType& a, const LocalType& b) {
    return a.offset == b.offset && a.daylight == b.daylight && a.abbrev == b.abbrev;
}

// ---- The footer: std offset [dst [offset] ,start[/time] ,end[/time]] ----

struct RuleDate {
    char kind = 'M';  // 'J': day 1-365 without 29 Feb; 'D': day 0-365 with it; 'M': month.week.day
    int day = 0, month = 0, week = 0, weekday = 0;
    int time = 2 * 3600;  // local seconds after midnight
};

struct PosixRule {
    LocalType standard;
    std::optional<LocalType> daylight;
    RuleDate start, end;
};

class TzText {
public:
    explicit TzText(std::string_view s) : s_(s) {}
    bool AtEnd() const { return i_ == s_.size(); }
    bool Next(char c) const { return i_ < s_.size() && s_[i_] == c; }
    bool Eat(char c) {
        if (i_ < s_.size() && s_[i_] == c) return ++i_, true;
        return false;
    }
    bool Name(std::string& out) {
        const std::size_t from = i_;
        if (Eat('<')) {
            while (i_ < s_.size() && (IsAlnum(s_[i_]) || s_[i_] == '+' || s_[i_] == '-')) ++i_;
            out = std::string(s_.substr(from + 1, i_ - from - 1));
            return out.size() >= 3 && Eat('>');
        }
        while (i_ < s_.size() && IsAlpha(s_[i_])) ++i_;
        out = std::string(s_.substr(from, i_ - from));
        return out.size() >= 3;
    }
    // [+-]h[h..][:mm[:ss]] in seconds, hours at most maxHours.
    bool Time(int maxHours, int& out) {
        const bool negative = Eat('-');
        if (!negative) Eat('+');
        int hours = 0, minutes = 0, seconds = 0;
        if (!Number(0, maxHours, hours)) return false;
        if (Eat(':') && (!Number(0, 59, minutes) || (Eat(':') && !Number(0, 59, seconds)))) return false;
        out = (hours * 60 + minutes) * 60 + seconds;
        if (negative) out = -out;
        return true;
    }
    bool Number(int lo, int hi, int& out) {
        const std::size_t from = i_;
        long long v = 0;
        while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9' && i_ - from < 4) v = v * 10 + (s_[i_++] - '0');
        out = static_cast<int>(v);
        return i_ > from && v >= lo && v <= hi;
    }
    bool Date(RuleDate& d) {
        if (Eat('M')) {
            d.kind = 'M';
            if (!Number(1, 12, d.month) || !Eat('.') || !Number(1, 5, d.week) || !Eat('.') ||
                !Number(0, 6, d.weekday))
                return false;
        } else if (Eat('J')) {
            d.kind = 'J';
            if (!Number(1, 365, d.day)) return false;
        } else {
            d.kind = 'D';
            if (!Number(0, 365, d.day)) return false;
        }
        return !Eat('/') || Time(kMaxRuleHours, d.time);
    }

private:
    static bool IsAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
    static bool IsAlnum(char c) { return IsAlpha(c) || (c >= '0' && c <= '9'); }
    std::string_view s_;
    std::size_t i_ = 0;
};

// An empty footer is no rule: the last listed type then holds.
bool ParseFooter(std::string_view text, std::optional<PosixRule>& rule) {
    if (text.empty()) return true;
    TzText in(text);
    PosixRule r;
    int west = 0;
    if (!in.Name(r.standard.abbrev) || !in.Time(24, west)) return false;
    r.standard.offset = -west;
    if (!in.AtEnd()) {
        LocalType daylight{r.standard.offset + 3600, true, {}};
        if (!in.Name(daylight.abbrev)) return false;
        if (!in.AtEnd() && !in.Next(',')) {
            if (!in.Time(24, west)) return false;
            daylight.offset = -west;
        }
        r.daylight = daylight;
    }
    if (r.daylight) {
        // Without dates the rule would be the reader's guess; TZif footers always give them.
        if (!in.Eat(',') || !in.Date(r.start) || !in.Eat(',') || !in.Date(r.end)) return false;
    }
    if (!in.AtEnd() || std::abs(r.standard.offset) > kMaxOffset ||
        (r.daylight && std::abs(r.daylight->offset) > kMaxOffset))
        return false;
    rule = std::move(r);
    return true;
}

// Days from 1970-01-01 to a proleptic Gregorian date.
Seconds DaysFromCivil(int year, int month, int day) {
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return Seconds{era} * 146097 + dayOfEra - 719468;
}

bool IsLeap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

constexpr std::array<int, 12> kMonthDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The day (from 1970) a rule date falls on in `year`.
Seconds RuleDay(int year, const RuleDate& d) {
    const Seconds jan1 = DaysFromCivil(year, 1, 1);
    if (d.kind == 'J') return jan1 + d.day - 1 + (IsLeap(year) && d.day >= 60 ? 1 : 0);
    if (d.kind == 'D') return jan1 + d.day;
    const Seconds first = DaysFromCivil(year, d.month, 1);
    const int firstWeekday = static_cast<int>(((first + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
    int day = 1 + (d.weekday - firstWeekday + 7) % 7 + 7 * (d.week - 1);
    const int length = kMonthDays[static_cast<std::size_t>(d.month - 1)] + (d.month == 2 && IsLeap(year) ? 1 : 0);
    while (day > length) day -= 7;  // week 5: the last such day
    return first + day - 1;
}

struct Change {
    Seconds at;
    LocalType type;
};

// The rule's changes of each year from `fromYear` to kTzifRuleUntilYear, in time order.
std::vector<Change> RuleChanges(const PosixRule& rule, int fromYear) {
    std::vector<Change> changes;
    if (!rule.daylight) return changes;
    for (int year = fromYear; year <= kTzifRuleUntilYear; ++year) {
        // The start is read on standard time, the end on daylight time.
        const Seconds start = RuleDay(year, rule.start) * kDay + rule.start.time - rule.standard.offset;
        const Seconds end = RuleDay(year, rule.end) * kDay + rule.end.time - rule.daylight->offset;
        Change a{start, *rule.daylight}, b{end, rule.standard};
        if (b.at < a.at) std::swap(a, b);  // the southern hemisphere's summer spans the new year
        changes.push_back(std::move(a));
        changes.push_back(std::move(b));
    }
    return changes;
}

// A year at most one before that of `utc`, within the years a rule is worked out for:
// the changes before the last listed one are dropped anyway.
int RuleStartYear(Seconds utc) {
    const Seconds year = 1970 + utc / kDay / 366 - 1;
    return static_cast<int>(std::clamp<Seconds>(year, kFirstRuleYear, kTzifRuleUntilYear + 1));
}

}  // namespace

ZonePeriod TzifZone::PeriodAt(Seconds utc) const {
    const auto it = std::upper_bound(starts.begin(), starts.end(), utc);
    if (it == starts.begin()) return periods.front();  // before kFarPast: the first period
    return periods[static_cast<std::size_t>(it - starts.begin() - 1)];
}

std::optional<TzifZone> ParseTzif(std::span<const std::uint8_t> bytes, std::string& error) {
    Reader in(bytes);
    Header h;
    if (!ReadHeader(in, h, error)) return std::nullopt;
    if (h.version < '2') return error = "version 1 file (no 64-bit data)", std::nullopt;
    in.Skip(h.DataBytes(4));
    if (!ReadHeader(in, h, error)) return std::nullopt;
    if (h.leapcnt != 0) return error = "leap-second file", std::nullopt;

    std::vector<Seconds> times(static_cast<std::size_t>(h.timecnt));
    for (Seconds& t : times) t = static_cast<Seconds>(in.Big(8));
    std::vector<std::uint8_t> index(static_cast<std::size_t>(h.timecnt));
    for (std::uint8_t& i : index) i = in.Byte();
    struct RawType {
        std::int32_t offset;
        bool daylight;
        std::uint8_t abbrev;
    };
    std::vector<RawType> raw(static_cast<std::size_t>(h.typecnt));
    for (RawType& t : raw) {
        t.offset = static_cast<std::int32_t>(static_cast<std::uint32_t>(in.Big(4)));
        const std::uint8_t isdst = in.Byte();
        t.abbrev = in.Byte();
        if (std::abs(static_cast<long long>(t.offset)) > kMaxOffset || isdst > 1 || t.abbrev >= h.charcnt)
            return error = "local time type out of range", std::nullopt;
        t.daylight = isdst == 1;
    }
    const std::string_view chars = in.Rest().substr(0, static_cast<std::size_t>(h.charcnt));
    in.Skip(h.charcnt + h.isstdcnt + h.isutcnt);

    std::vector<LocalType> types;
    for (const RawType& t : raw) {
        const std::size_t nul = chars.find('\0', t.abbrev);
        if (nul == std::string_view::npos) return error = "abbreviation without its end", std::nullopt;
        types.push_back({t.offset, t.daylight, std::string(chars.substr(t.abbrev, nul - t.abbrev))});
    }
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (index[i] >= types.size()) return error = "transition to a type that does not exist", std::nullopt;
        if (i > 0 && times[i] <= times[i - 1]) return error = "transitions out of order", std::nullopt;
    }

    // The footer: "\n" TZ string "\n", the file's last bytes.
    const std::string_view rest = in.Rest();
    if (rest.size() < 2 || rest.front() != '\n' || rest.back() != '\n' ||
        rest.find('\n', 1) != rest.size() - 1)
        return error = "no footer", std::nullopt;
    std::optional<PosixRule> rule;
    if (!ParseFooter(rest.substr(1, rest.size() - 2), rule)) return error = "footer TZ string not understood", std::nullopt;

    std::vector<Change> changes;
    for (std::size_t i = 0; i < times.size(); ++i) changes.push_back({std::max(times[i], kFarPast), types[index[i]]});
    // Before the first transition: the first standard type, as date/tz takes it.
    if (changes.empty() || changes.front().at != kFarPast) {
        const auto standard = std::find_if(types.begin(), types.end(), [](const LocalType& t) { return !t.daylight; });
        changes.insert(changes.begin(), {kFarPast, standard != types.end() ? *standard : types.front()});
    }
    if (rule) {
        const Seconds last = times.empty() ? kFarPast : times.back();
        for (Change& c : RuleChanges(*rule, times.empty() ? kFirstRuleYear : RuleStartYear(last)))
            if (c.at > last) changes.push_back(std::move(c));
        if (!rule->daylight && !SameType(changes.back().type, rule->standard))
            return error = "footer differs from the last transition", std::nullopt;
    }

    TzifZone zone;
    const LocalType* previous = nullptr;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // Several times held at kFarPast: the last of them is what date/tz finds there.
        if (i + 1 < changes.size() && changes[i + 1].at == changes[i].at) continue;
        if (previous != nullptr && SameType(*previous, changes[i].type)) continue;
        previous = &changes[i].type;
        if (!zone.periods.empty()) zone.periods.back().end = changes[i].at;
        zone.starts.push_back(changes[i].at);
        ZonePeriod p;
        p.begin = changes[i].at == kFarPast ? kTimeBegins : changes[i].at;
        p.offset = changes[i].type.offset;
        p.daylight = changes[i].type.daylight;
        zone.periods.push_back(p);
    }
    return zone;
}

bool IsZoneName(std::string_view name) {
    if (name.empty() || name.size() > 255) return false;
    // Entries of a zoneinfo tree that are no zone: the copies of the tree for other time
    // scales, the rules template, the machine's own setting and the zone of no place.
    const std::string_view top = name.substr(0, name.find('/'));
    if (top == "posix" || top == "right" || name == "posixrules" || name == "localtime" || name == "Factory")
        return false;
    std::size_t from = 0;
    for (;;) {
        const std::size_t slash = name.find('/', from);
        const std::string_view part = name.substr(from, slash == std::string_view::npos ? name.npos : slash - from);
        if (part.empty() || part == "." || part == "..") return false;
        for (const char c : part) {
            const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '_' || c == '-' || c == '+';
            if (!ok) return false;
        }
        if (slash == std::string_view::npos) return true;
        from = slash + 1;
    }
}

namespace {

// A line's UNTIL as a UTC moment. On the wall clock it is the transition the zone's
// periods hold there: the one the clock before it reads as UNTIL.
Seconds UntilUtc(const ZoneLine& line, const TzifZone& zone) {
    if (line.until == kTimeEnds) return kTimeEnds;
    if (line.untilClock == UntilClock::Universal) return line.until;
    const Seconds standard = line.until - line.standardOffset;
    if (line.untilClock == UntilClock::Standard) return standard;
    const auto near = std::lower_bound(zone.starts.begin(), zone.starts.end(), standard - kDay);
    for (auto it = near; it != zone.starts.end() && *it <= standard + kDay; ++it) {
        if (it == zone.starts.begin()) continue;
        const std::size_t i = static_cast<std::size_t>(it - zone.starts.begin());
        if (*it == line.until - zone.periods[i - 1].offset) return *it;
    }
    return line.until - zone.PeriodAt(standard).offset;
}

class TzifFiles final : public ZoneDatabase {
public:
    explicit TzifFiles(std::filesystem::path dir) : dir_(std::move(dir)) {}

    int Find(const std::string& typed, std::string& error) override {
        const std::string name = ZoneOf(typed);
        if (const auto it = byName_.find(name); it != byName_.end()) return it->second;
        const std::filesystem::path path = dir_ / name;
        std::error_code ec;
        if (!IsZoneName(name) || !std::filesystem::is_regular_file(path, ec)) {
            // No zoneinfo at all (tzdata not installed) is not the name's fault.
            if (!std::filesystem::is_directory(dir_, ec))
                error = "time-zone database: " + dir_.string() + ": no such folder (is tzdata installed?)";
            else
                error = "unknown time zone '" + typed + "'";
            return -1;
        }
        const io::FileBytes file = io::ReadRegularFile(path, kMaxFileBytes);
        if (!file.status.Ok()) {
            error = "time-zone database: " + file.status.error;
            return -1;
        }
        std::optional<TzifZone> zone = ParseTzif(file.bytes, error);
        if (!zone) {
            error = "time-zone database: " + path.string() + ": " + error;
            return -1;
        }
        standards_.push_back(Standards(name, *zone));
        zones_.push_back(std::move(*zone));
        const int index = static_cast<int>(zones_.size() - 1);
        byName_.emplace(name, index);
        return index;
    }

    ZonePeriod PeriodAt(int zone, Seconds utc) const override {
        return zones_.at(static_cast<std::size_t>(zone)).PeriodAt(utc);
    }

    std::string ZoneOf(const std::string& name) override {
        if (const ZoneLines* lines = Lines()) return lines->ZoneOf(name);
        // Without the zone lines, a link is still a symbolic link in the tree.
        std::error_code ec;
        if (!IsZoneName(name) || !std::filesystem::is_symlink(dir_ / name, ec)) return name;
        const std::filesystem::path target = std::filesystem::canonical(dir_ / name, ec);
        const std::filesystem::path root = std::filesystem::canonical(dir_, ec);
        if (ec) return name;
        const std::string zone = target.lexically_relative(root).generic_string();
        return IsZoneName(zone) ? zone : name;
    }

    std::optional<int> StandardOffsetAt(int zone, Seconds utc) const override {
        for (const Standard& s : standards_.at(static_cast<std::size_t>(zone)))
            if (utc < s.until) return s.offset;
        return std::nullopt;  // no zone lines for it
    }

    std::string NoZoneLinesWhy() const override {
        return lines_ ? (dir_ / "tzdata.zi").string() + ": no lines for the zone" : linesError_;
    }

private:
    struct Standard {
        Seconds until;  // UTC, end excluded
        int offset;
    };

    // tzdata.zi, read on the first look-up; a missing or broken one leaves no lines and says why.
    const ZoneLines* Lines() {
        if (!linesRead_) {
            linesRead_ = true;
            const std::filesystem::path path = dir_ / "tzdata.zi";
            const io::FileBytes file = io::ReadRegularFile(path, kMaxZoneLinesBytes + 1);
            std::string error;
            if (!file.status.Ok()) {
                linesError_ = file.status.error;
            } else {
                const std::string_view text(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
                lines_ = ParseZoneLines(text, error);
                if (!lines_) linesError_ = path.string() + ": " + error;
            }
        }
        return lines_ ? &*lines_ : nullptr;
    }

    std::vector<Standard> Standards(const std::string& name, const TzifZone& zone) {
        std::vector<Standard> out;
        const ZoneLines* lines = Lines();
        if (lines == nullptr) return out;
        const auto it = lines->zones.find(name);
        if (it == lines->zones.end()) return out;
        for (const ZoneLine& line : it->second) out.push_back({UntilUtc(line, zone), line.standardOffset});
        return out;
    }

    std::filesystem::path dir_;
    std::vector<TzifZone> zones_;
    std::vector<std::vector<Standard>> standards_;  // per zone; empty without its zone lines
    std::unordered_map<std::string, int> byName_;
    bool linesRead_ = false;
    std::optional<ZoneLines> lines_;
    std::string linesError_ = "tzdata.zi not read";
};

}  // namespace

std::unique_ptr<ZoneDatabase> TzifDatabase(std::filesystem::path dir) {
    return std::make_unique<TzifFiles>(std::move(dir));
}

}  // namespace orvan
