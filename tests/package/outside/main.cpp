// Casts the initial chart and converts three dates through <orvan/orvan.h> alone.
//   orvan_outside DATE_DAT
// Expected values: the initial chart as the chart window shows it, and printed calendars.

#include <orvan/orvan.h>

#include <cstdio>
#include <string>

namespace {

int failures = 0;

void Expect(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        ++failures;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvan_outside DATE_DAT\n");
        return 2;
    }
    using namespace orvan::api;

    const Chart chart = CastChart(BirthData{});
    Expect(chart.accepted, "the initial chart is accepted");
    Expect(chart.yinYangLabel == "Duong Nam", "yin/yang label");
    Expect(chart.destinyElement == "Kim Me^.nh", "destiny element");
    Expect(chart.bureau == "HOA? LU.C CU.C", "bureau");
    Expect(chart.lifePalacePos == 1 && chart.palaces[0].branch == "Dan", "life palace in Dan");
    Expect(!chart.palaces[0].lines.empty() && chart.palaces[0].lines[0].find("ME^NH") != std::string::npos,
           "ME^NH heads the Dan palace");

    BirthData mismatched;
    mismatched.yearBranch = "Suu";
    const Chart rejected = CastChart(mismatched);
    Expect(!rejected.accepted && rejected.message == "Can Chi Ko Ha.p", "Giap Suu is rejected");

    struct DateCase { SolarDate solar; const char* day; const char* month; const char* stem; const char* branch; bool leap; };
    const DateCase cases[] = {
        {{22, 1, 2004}, "1", "1", "Giap", "Than", false},
        {{21, 1, 2004}, "30", "12", "Qui", "Mui", false},
        {{21, 5, 2012}, "1", "4", "Nham", "Thin", true},
    };
    for (const DateCase& c : cases) {
        const LunarDate lunar = ConvertSolarDate(c.solar, argv[1]);
        Expect(lunar.found && lunar.lunarDay == c.day && lunar.lunarMonth == c.month && lunar.yearStem == c.stem &&
                   lunar.yearBranch == c.branch && lunar.leapMonth == c.leap,
               "a printed lunar date");
    }
    Expect(!ConvertSolarDate({1, 1, 2000}, "no-such-date.dat").tableLoaded, "a missing calendar file is reported");
    const LunarDate impossible = ConvertSolarDate({30, 2, 2023}, argv[1]);
    Expect(!impossible.found && impossible.lunarDay.empty() && impossible.reason.rfind("there is no 30 February", 0) == 0,
           "a date that does not exist is refused with its reason");
    Expect(kCalendarName == "UTC+7", "the calendar's meridian");

    std::printf("%s\n", failures == 0 ? "outside program: all checks passed" : "outside program: FAILED");
    return failures == 0 ? 0 : 1;
}
