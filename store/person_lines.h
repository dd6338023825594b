#pragma once
// People as JSON Lines, for export, import and backups: one object per person with the keys
// of the chart batch ("name", "sex", "lunarDay", ...) and of the birth-moment batch ("date",
// "time", "place", ...), plus "notes", "tags" (an array of strings) and "id". Empty fields are
// left out, so the same book always writes the same lines.

#include <cstddef>
#include <string>
#include <string_view>

#include "store/person.h"

namespace orvan::store {

// What an "id" that is a text means. The page's book once kept ids of its own ("3f2a..."),
// and its files still carry them: an import reads such a person as new.
enum class TextIds { Refuse, New };

// The longest person line import reads. The book refuses a person whose line would be
// longer (JSON escaping can make a line six times its text), so every export imports.
inline constexpr std::size_t kMaxPersonLineBytes = 1 << 20;

// Empty when the person's line fits in kMaxPersonLineBytes, else the reason.
std::string CheckPersonLine(const Person& person);

// Reads one line into `person` (fields not given stay empty; "id" absent leaves id 0) and
// checks it with CheckedPerson, which writes the names back as the engine spells them, and
// with CheckPersonLine. On a bad line returns false with the reason ("unknown key \"nam\"",
// "invalid JSON at column 7", "date \"1990-02-30\" is not a date ...", "sex \"male\": not
// Nam or Nu").
bool ParsePersonLine(std::string_view line, Person& person, std::string& reason,
                     TextIds textIds = TextIds::Refuse);

// Appends the person's line, without the line end.
void AppendPersonLine(std::string& out, const Person& person);

// Appends the line `orvan-cli batch` casts the person's chart from, without the line end:
// the name, the sex and either the birth moment (when the person has a date, a time and a
// place or coordinates) or the lunar data; no id, notes or tags. A person with neither
// complete still gets a line, and batch says what is missing.
void AppendBatchLine(std::string& out, const Person& person);

}  // namespace orvan::store
