// The TZif reader against date/tz over the same zoneinfo files, against the transitions
// zdump prints for years past the files' lists, and on broken files.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "birth/places.h"
#include "birth/tzif.h"
#include "birth/zone_clock.h"
#include "tests/birth/date_tz_database.h"

namespace orvan {
namespace {

constexpr const char* kZoneinfo = "/usr/share/zoneinfo";
constexpr Seconds k1900 = -2208988800;
constexpr Seconds k2037 = 2114380800;  // Debian's files list transitions into 2037
constexpr Seconds k2101 = 4133980800;

std::set<std::string> PlaceZones() {
    std::set<std::string> zones;
    for (const Place& p : AllPlaces()) zones.emplace(p.zone);
    return zones;
}

}  // namespace

void PrintTo(const ZoneClock::Span& s, std::ostream* os) {
    *os << "[" << s.begin << ", " << s.end << ") " << s.offset << " std " << s.standard << (s.daylight ? " dst" : "");
}

namespace {

// The clocks alone: date/tz has no zone lines, so its standard offsets are guesses.
std::vector<ZoneClock::Span> Clocks(std::vector<ZoneClock::Span> spans) {
    for (ZoneClock::Span& s : spans) s.standard = 0, s.guessed = false;
    return spans;
}

bool HasDaylight(const std::vector<ZoneClock::Span>& spans) {
    for (const ZoneClock::Span& s : spans)
        if (s.daylight) return true;
    return false;
}

// Every zone of the place table, its periods and standard offsets from 1900 to 2100.
TEST(Tzif, SamePeriodsAsDateTzForEveryPlaceZone) {
    ZoneClock library(DateTzDatabase());
    ZoneClock files(TzifDatabase(kZoneinfo));
    for (const std::string& name : PlaceZones()) {
        SCOPED_TRACE(name);
        std::string error;
        const int a = library.Zone(name, &error);
        const int b = files.Zone(name, &error);
        ASSERT_GE(a, 0) << error;
        ASSERT_GE(b, 0) << error;
        EXPECT_EQ(Clocks(library.Search(a, k1900, k2037)), Clocks(files.Search(b, k1900, k2037)));
        // Past the listed transitions date/tz holds the last period for ever, where the
        // file's footer rule goes on: the same for the zones without daylight saving now.
        const std::vector<ZoneClock::Span> later = Clocks(files.Search(b, k2037, k2101));
        const std::vector<ZoneClock::Span> held = Clocks(library.Search(a, k2037, k2101));
        if (HasDaylight(later)) {
            // Summer or winter time for ever, whichever 2037 ended on.
            ASSERT_LT(held.size(), later.size());
            EXPECT_TRUE(std::equal(held.begin(), held.end() - 1, later.begin()));
            EXPECT_EQ(held.back().end, kTimeEnds);
        } else {
            EXPECT_EQ(held, later);
        }
    }
}

struct RuleCase {
    const char* zone;
    Seconds at;          // UTC
    Seconds begin, end;  // the period holding it
    int offset;
    bool daylight;
};
// From zdump -v over the same files (glibc applies the footer).
// clang-format off
constexpr RuleCase kRuleCases[] = {
    {"Europe/Paris",     2220000000, 2216250000,  2234998800,  7200,   true },  // summer 2040
    {"Europe/Paris",     2235000000, 2234998800,  2248304400,  3600,   false},
    {"America/New_York", 2220000000, 2215062000,  2235621600,  -14400, true },
    {"Australia/Sydney", 2220000000, 2216822400,  2233152000,  36000,  false},  // its winter
    {"Europe/Paris",     29360000000, 29355440400, 29374189200, 7200,  true },  // 2900
    {"Asia/Ho_Chi_Minh", 29360000000, 171820800,  kTimeEnds,   25200,  false},
};
// clang-format on

TEST(Tzif, FooterRuleCarriesOnPastTheListedTransitions) {
    auto files = TzifDatabase(kZoneinfo);
    for (const RuleCase& c : kRuleCases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.at));
        std::string error;
        const int zone = files->Find(c.zone, error);
        ASSERT_GE(zone, 0) << error;
        const ZonePeriod p = files->PeriodAt(zone, c.at);
        EXPECT_EQ(p.begin, c.begin);
        EXPECT_EQ(p.end, c.end);
        EXPECT_EQ(p.offset, c.offset);
        EXPECT_EQ(p.daylight, c.daylight);
    }
}

// A small version 2 file: an empty 32-bit block, then the 64-bit one.
struct Fixture {
    std::vector<std::int64_t> times{0};
    std::vector<std::uint8_t> index{1};
    std::vector<std::pair<std::int32_t, std::uint8_t>> types{{25590, 0}, {25200, 0}};  // offset, isdst
    std::string chars = std::string("LMT\0+07\0", 8);
    std::uint32_t leaps = 0;
    std::string footer = "\n<+07>-7\n";
    char version = '2';

    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> out;
        auto big = [&out](std::uint64_t v, int width) {
            for (int i = width - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        auto header = [&](std::uint32_t leapcnt, std::uint32_t timecnt, std::uint32_t typecnt, std::uint32_t charcnt) {
            for (char c : std::string("TZif")) out.push_back(static_cast<std::uint8_t>(c));
            out.push_back(static_cast<std::uint8_t>(version));
            out.insert(out.end(), 15, 0);
            for (std::uint32_t n : {0u, 0u, leapcnt, timecnt, typecnt, charcnt}) big(n, 4);
        };
        header(0, 0, 1, 1);
        big(0, 4), big(0, 2);  // one type of offset 0, then its abbreviation byte
        out.push_back(0);
        header(leaps, static_cast<std::uint32_t>(times.size()), static_cast<std::uint32_t>(types.size()),
               static_cast<std::uint32_t>(chars.size()));
        for (std::int64_t t : times) big(static_cast<std::uint64_t>(t), 8);
        out.insert(out.end(), index.begin(), index.end());
        std::uint8_t abbrev = 0;
        for (const auto& [offset, isdst] : types) {
            big(static_cast<std::uint32_t>(offset), 4);
            out.push_back(isdst);
            out.push_back(abbrev);
            abbrev = 4;
        }
        out.insert(out.end(), chars.begin(), chars.end());
        for (std::uint32_t i = 0; i < leaps; ++i) big(0, 8), big(0, 4);  // time and correction
        out.insert(out.end(), footer.begin(), footer.end());
        return out;
    }
};

TEST(Tzif, ReadsAFixture) {
    Fixture f;
    f.chars = std::string("LMT\0+07\0", 8);
    std::string error;
    const std::optional<TzifZone> zone = ParseTzif(f.Bytes(), error);
    ASSERT_TRUE(zone) << error;
    EXPECT_EQ(zone->PeriodAt(-1), (ZonePeriod{kTimeBegins, 0, 25590, false}));
    EXPECT_EQ(zone->PeriodAt(0), (ZonePeriod{0, kTimeEnds, 25200, false}));
}

TEST(Tzif, RefusesBrokenFiles) {
    struct Case {
        const char* what;
        void (*spoil)(Fixture&);
        const char* error;
    };
    const Case cases[] = {
        {"version 1", [](Fixture& f) { f.version = '\0'; }, "version 1 file (no 64-bit data)"},
        {"index past the types", [](Fixture& f) { f.index = {2}; }, "transition to a type that does not exist"},
        {"times out of order", [](Fixture& f) { f.times = {5, 5}, f.index = {1, 0}; }, "transitions out of order"},
        {"abbreviation past the texts", [](Fixture& f) { f.chars = "LMT"; }, "local time type out of range"},
        {"abbreviation unterminated", [](Fixture& f) { f.chars = std::string("LMT\0+07", 7); },
         "abbreviation without its end"},
        {"offset out of range", [](Fixture& f) { f.types[1].first = 100000; }, "local time type out of range"},
        {"leap seconds", [](Fixture& f) { f.leaps = 1; }, "leap-second file"},
        {"no footer", [](Fixture& f) { f.footer = ""; }, "no footer"},
        {"footer without rule dates", [](Fixture& f) { f.footer = "\nCET-1CEST\n"; }, "footer TZ string not understood"},
        {"footer with a bad date", [](Fixture& f) { f.footer = "\nCET-1CEST,M13.5.0,M10.5.0/3\n"; },
         "footer TZ string not understood"},
        {"footer not the last type", [](Fixture& f) { f.footer = "\n<+08>-8\n"; }, "footer differs from the last transition"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.chars = std::string("LMT\0+07\0", 8);
        c.spoil(f);
        std::string error;
        EXPECT_FALSE(ParseTzif(f.Bytes(), error));
        EXPECT_EQ(error, c.error);
    }
    // Every cut of a good file is refused, never read past.
    const std::vector<std::uint8_t> whole = [] {
        Fixture f;
        f.chars = std::string("LMT\0+07\0", 8);
        return f.Bytes();
    }();
    for (std::size_t n = 0; n < whole.size(); ++n) {
        std::string error;
        EXPECT_FALSE(ParseTzif(std::span(whole.data(), n), error)) << n;
    }
}

// A link is its zone: one number and the zone's own name, from the zone lines' links or,
// without tzdata.zi, from the tree's symbolic links.
TEST(Tzif, LinksNameTheirZone) {
    const std::filesystem::path bare = std::filesystem::temp_directory_path() / "orvan-zoneinfo-links";
    std::filesystem::remove_all(bare);
    std::filesystem::create_directories(bare / "Asia");
    std::filesystem::copy_file(std::string(kZoneinfo) + "/Asia/Ho_Chi_Minh", bare / "Asia/Ho_Chi_Minh");
    std::filesystem::create_symlink("Ho_Chi_Minh", bare / "Asia/Saigon");
    for (const std::filesystem::path& dir : {std::filesystem::path(kZoneinfo), bare}) {
        SCOPED_TRACE(dir.string());
        ZoneClock clock(TzifDatabase(dir));
        const int link = clock.Zone("Asia/Saigon");
        ASSERT_GE(link, 0);
        EXPECT_EQ(clock.ZoneName(link), "Asia/Ho_Chi_Minh");
        EXPECT_EQ(clock.Zone("Asia/Ho_Chi_Minh"), link);
    }
    std::filesystem::remove_all(bare);
    // A name the main data lacks, filed under the zone the place table uses for the North.
    ZoneClock clock;
    const int hanoi = clock.Zone("Asia/Hanoi");
    ASSERT_GE(hanoi, 0);
    EXPECT_EQ(clock.ZoneName(hanoi), "Asia/Bangkok");
}

TEST(Tzif, ZoneNamesStayBelowTheDirectory) {
    for (const char* good : {"Asia/Ho_Chi_Minh", "Etc/GMT+7", "UTC", "America/Argentina/Buenos_Aires"})
        EXPECT_TRUE(IsZoneName(good)) << good;
    for (const char* bad : {"", "/etc/passwd", "../zone", "Asia/../../x", "Asia//Saigon", "Asia/", "a b",
                            "posix/Asia/Saigon", "right/Asia/Saigon", "posixrules", "localtime", "Factory"})
        EXPECT_FALSE(IsZoneName(bad)) << bad;
    auto files = TzifDatabase(kZoneinfo);
    std::string error;
    EXPECT_EQ(files->Find("../../etc/passwd", error), -1);
    EXPECT_EQ(error, "unknown time zone '../../etc/passwd'");
    EXPECT_EQ(files->Find("Asia/Nowhere", error), -1);
    EXPECT_EQ(error, "unknown time zone 'Asia/Nowhere'");
    // Without a zoneinfo folder it is the database that is missing, not the zone.
    auto none = TzifDatabase("/nonexistent/zoneinfo");
    EXPECT_EQ(none->Find("Asia/Ho_Chi_Minh", error), -1);
    EXPECT_EQ(error, "time-zone database: /nonexistent/zoneinfo: no such folder (is tzdata installed?)");
}

}  // namespace
}  // namespace orvan
