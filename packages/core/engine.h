#pragma once
// What the npm package and the Python module call: each entry takes the text a command line
// reads and writes the JSON text that command writes, through the casting core. Both
// bindings hand the text over and parse it on their side, so there is one shape of every
// answer and it is the command line's.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "cast/cast.h"
#include "chart/outcome.h"
#include "reading/timeline.h"

namespace orvan::binding {

// The years a timeline lists and the palace it reads for each; a range not given is the
// command's default (the birth year to age 100).
struct TimelineRange {
    std::optional<int> from;
    std::optional<int> to;
    std::string yearPalace;  // "small-limit" (empty: the same) or "year-branch"
};

// One engine per caller; not for two threads at once (the conversion installs its table
// process-wide, as the command does).
class Engine {
public:
    // `dataDir` holds date.dat and date-utc8.dat; the birth moment reads them there.
    explicit Engine(std::filesystem::path dataDir);

    // One batch line with the casting options of kOptionKeys ("layers", "viewingYear", ...):
    // the object `orvan-cli batch` writes for it (with --layers when "layers" is true, and
    // --timeline when `timeline`, which needs the layers). The viewing year is the current
    // year unless the line names one.
    std::optional<Refusal> CastChart(std::string_view line, std::string& out, bool timeline = false);
    // CastChart without the writing, for a binding that makes its objects from the cast itself
    // or hands parts of it over otherwise: the cast stays until the next call, which casts
    // afresh, so the caller may change it (Chart()).
    std::optional<Refusal> CastOnly(std::string_view line);
    const cast::Cast& LastCast() const { return chart_; }
    cast::Cast& Chart() { return chart_; }

    // A line of birth keys: the object `orvan-cli birth --batch` writes for it.
    std::optional<Refusal> BirthMoment(std::string_view line, std::string& out);

    // A solar date: the object `orvan-cli convert --format json` writes; `calendar` "vn"
    // (empty: the same) or "cn" picks the calendar file of that meridian.
    std::optional<Refusal> ConvertSolarDate(int day, int month, int year, std::string_view calendar,
                                            std::string& out);

    // A batch line with "birthYear" or a birth moment: the object `orvan-cli timeline
    // --format json` writes.
    std::optional<Refusal> Timeline(std::string_view line, const TimelineRange& range, std::string& out);

private:
    std::optional<Refusal> Read(std::string_view line);

    std::filesystem::path dataDir_;
    cast::Caster caster_;
    cast::Request request_;
    cast::Cast chart_;
    reading::Timeline timeline_;
};

}  // namespace orvan::binding
