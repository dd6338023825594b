#pragma once
// Typed birth data against the engine's vocabulary: stems, branches and sex matched without
// case and marks, clock times to their hour item, and a ChartInput checked field by field so
// that nothing the rules read falls through to a silent fall-back. The engine itself keeps
// comparing texts exactly; the window and the command line call this first.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "chart/chart_sheet.h"
#include "chart/outcome.h"
#include "chart/vocabulary.h"

namespace orvan {

enum class Sex : std::uint8_t { Nam, Nu };
inline constexpr std::array<std::string_view, 2> kSexNames{"Nam", "Nu"};
constexpr std::string_view Name(Sex s) { return kSexNames[static_cast<std::size_t>(s)]; }

// A name typed in any case, with or without its Vietnamese marks, in Unicode letters (either
// composed or with combining marks) or in VIQR ("Gia'p", "Qu'y"). Where two names fold to the
// same letters the tone mark decides: "Tý"/"Tí" is Ti (rat), "Tỵ"/"Tị" is Ty (snake), and the
// unmarked "ty" is the engine's Ty, "ti" its Ti. A tone that fits neither is no name.
std::optional<Stem> MatchStem(std::string_view typed);
std::optional<Branch> MatchBranch(std::string_view typed);
std::optional<Sex> MatchSex(std::string_view typed);

// Minute of the day 0..1439 of a clock time typed as H:MM or HH:MM, with "h" or "H" in place
// of the colon ("19h45"), or a whole hour "7h"; nothing for any other text.
std::optional<int> ParseClockTime(std::string_view typed);
// The hour whose two-hour period in kHourItems holds the minute (23:00 and 0:10 are Ti).
Branch HourOfClock(int minuteOfDay);

// The fields the rules read, in the window's order.
enum class InputField : std::uint8_t { Sex, LunarDay, LunarMonth, YearStem, YearBranch, Hour };
std::string_view FieldName(InputField field);       // "lunar day"
std::string ChartInput::*MemberOf(InputField field);  // &ChartInput::lunarDay
std::string_view AcceptedValues(InputField field);  // "a number from 1 to 30"

struct InputProblem {
    InputField field;
    std::string reason;  // one line: the field, the text as typed, the accepted values
};

// Checks sex, lunar day and month, year stem and branch, and hour, in that order. When all
// pass, each is written back as the engine spells it (a clock time or a bare branch name in
// the hour becomes its hour item; an hour that already holds a branch name stays as typed)
// and nothing is returned. Otherwise returns the first field that would chart only partly,
// and `input` is left as it was. The name is not checked: no rule reads it.
std::optional<InputProblem> CheckChartInput(ChartInput& input);

// Why the engine rejects a year (its sheet says only "Can Chi Ko Ha.p"): the stem and
// branch as typed match names of different parity. The refusal names the year branch as
// matched, the snake or the rat where the two fold alike, and the branches the stem takes:
// "year branch \"ty\" is Ty, the snake, a yin branch (the rat is Ti); Giap is a yang stem
// and needs a yang branch: Ti, Dan, Thin, Ngo, Than, Tuat". Nothing when they agree or
// either names nothing. Reads the texts only; CheckChartInput's answer is unchanged.
std::optional<Refusal> CheckYearParity(const ChartInput& input);

}  // namespace orvan
