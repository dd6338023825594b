#pragma once
// One front door for casting: a request (lunar keys or a birth moment, the layers, the
// viewing year) is checked, resolved, cast and layered, giving a Cast or one Refusal.
// Every surface (batch, chart, the MCP tools, the page, the library) calls this and only
// translates its answer; none re-checks a field or re-reads its own output.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "birth/birth_moment.h"
#include "birth/birth_words.h"
#include "chart/chart_sheet.h"
#include "chart/outcome.h"
#include "chart/school_compare.h"
#include "reading/layer_input.h"
#include "reading/layers.h"

namespace orvan::cast {

struct Request {
    ChartInput input;              // the lunar fields; a key not given keeps its initial value
    BirthTexts birth;              // the birth moment's texts, used when sawBirth
    bool sawLunar = false;         // a lunar key other than name and sex was given
    bool sawBirth = false;
    bool layers = false;
    reading::LayerInput extra;     // viewing year, birth year, brightness table
    // Chart the texts exactly as given, with the engine's fall-backs, instead of refusing a
    // field that would chart only partly.
    bool allowPartial = false;
    // Birth refusals name fields as command-line options ("--utc-offset"), not keys.
    bool optionNames = false;
    SchoolAsk school;                // the school and single rules; none: the engine's own
    std::optional<School> compare;   // also cast under this school and list what changes
    // Where a birth moment's year begins; Lap Xuan needs a birth moment (a lunar date has no
    // instant) and the solar-term file.
    YearBoundary yearBoundary = YearBoundary::Tet;
};

struct Cast {
    ChartInput input;  // as understood: each checked field as the engine spells it
    ChartSheet sheet;
    ChartResult result = ChartResult::Accepted;
    // Why the engine rejected the year (a stem and branch of different parity), quoting the
    // branch as it was typed; only when result is Rejected.
    std::optional<Refusal> rejection;
    bool hasLayers = false;
    reading::Layers layers;        // only when hasLayers
    reading::LayerInput extra;     // what the layers were read with
    std::optional<BirthResult> birth;
    HourBasis hourBasis = HourBasis::Standard;
    LateTi lateTi = LateTi::NextDay;                 // the birth moment's conventions
    CalendarRule calendarRule = CalendarRule::Printed;
    std::vector<std::string> warnings;  // the birth moment's
    SchoolChoice school;                 // named only when the request named a school or rule
    std::optional<SchoolChoice> compare;  // the school compared with, when asked
    std::vector<SheetChange> changes;     // from this chart to the compared one
    // Menh chu here and in the compared school, when the two differ.
    std::optional<std::pair<reading::KeyedText, reading::KeyedText>> lifeLordChange;
};

// A value for one key as a line or the tool arguments carry it.
enum class ValueKind { String, Number, Boolean, Other };
struct KeyValue {
    ValueKind kind;
    std::string_view text;  // a string's bytes or a number's text
    bool flag = false;      // a boolean's value
};

// Sets one key of a line (lunar, birth or ignored keys; with `options` also the casting
// options of kOptionKeys); the refusal when the key is unknown or its value does not fit.
std::optional<Refusal> SetKey(Request& request, std::string_view key, const KeyValue& value, bool options);

// Reads one JSON object line into `request` (which the caller has reset); the refusal when
// it cannot (not an object, an unknown key, a value that does not fit, bad JSON or UTF-8),
// and then `request` may be partly set.
std::optional<Refusal> ReadLine(std::string_view line, Request& request, bool options = false);

// Casts; keeps the birth calendars it reads on the first moment for the later ones, so a
// run without a moment needs no data files.
class Caster {
public:
    explicit Caster(std::optional<std::filesystem::path> dataDir = std::nullopt);
    ~Caster();
    Caster(Caster&&) noexcept;
    Caster& operator=(Caster&&) noexcept;

    Outcome<Cast> Run(const Request& request);
    // Run into `out`, reusing its buffers; the sheet starts fresh unless keepSheet (the
    // window's carried sheet). On a refusal `out` is left in no particular state.
    std::optional<Refusal> RunInto(const Request& request, Cast& out, bool keepSheet = false);

    // The birth resolver, opened on first use; nullptr with the reason when it cannot be.
    BirthResolver* Resolver(std::string& error);
    // Gives the resolver the solar terms (terms.dat) a Lap Xuan year boundary needs, read on
    // first use; false with the reason when the resolver or the file cannot be opened.
    bool OpenSolarTerms(std::string& error);
    // Looks at the birth calendars' files (one stat each): the next moment reads them again
    // if either has changed since they were read. For a caller that runs long (a server).
    void Refresh();

    // The month (1..12) that lunar year `viewingYear` repeats as its leap month, 0 when it has
    // none, by the calendar file the viewing day is read with (opened on first use); the
    // refusal when the file cannot be read or does not hold the year.
    Outcome<int> ViewingLeapMonth(int viewingYear);

private:
    // What a look at a file finds; a missing or unreadable file is its own state.
    struct FileStamp {
        bool seen = false;
        std::int64_t written = 0;  // nanoseconds since the epoch
        std::uintmax_t size = 0;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp StampOf(const std::filesystem::path& file);

    // The viewing day's solar date turned into its lunar day and year, with the calendar file.
    std::optional<Refusal> ReadViewingDay(reading::LayerInput& extra) const;
    // A leap viewing month the viewing year does not have.
    std::optional<Refusal> CheckViewingLeap(const reading::LayerInput& extra);

    std::optional<std::filesystem::path> dataDir_;
    std::unique_ptr<BirthResolver> resolver_;
    std::string loadError_;
    std::optional<LunarTable> viewingCalendar_;
    std::string viewingCalendarError_;
    std::vector<std::pair<std::filesystem::path, FileStamp>> readFiles_;  // as they were when read
};

// date.dat and date-utc8.dat from `dir`, or from where FindDataFile looks.
std::optional<BirthCalendars> LoadBirthCalendars(const std::optional<std::filesystem::path>& dir,
                                                 std::string& error);

// The reason a birth year cannot belong to this input, if it cannot.
std::optional<std::string> BirthYearProblem(const ChartInput& input, const reading::LayerInput& extra);

}  // namespace orvan::cast
