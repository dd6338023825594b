#pragma once
// The birth moment as JSON, once for every surface: the object `orvan-cli birth` writes, and
// the line of birth keys its --batch reads.

#include <optional>
#include <string>
#include <string_view>

#include "birth/birth_moment.h"
#include "birth/birth_words.h"

namespace orvan::cast {

// Reads one flat object of birth keys into `texts`; the reason when it cannot.
std::optional<std::string> ReadBirthLine(std::string_view line, BirthTexts& texts);

// A line's keys over the defaults from the command line.
BirthTexts Overlay(const BirthTexts& base, const BirthTexts& line);

// The object of one moment, without a newline, keys in this order: lunarDay, lunarMonth,
// yearStem, yearBranch, hour, leapMonth, calendar, utcOffset, standardTime, solarTime,
// hourBasis, warnings; `explain` adds clockTime (the time as recorded, on the clock of
// utcOffset) and the steps, each one line.
void AppendBirthJson(std::string& out, const BirthResult& result, HourBasis basis, bool explain = false);

}  // namespace orvan::cast
