#pragma once
// People as JSON Lines, for export, import and backups: one object per person with the keys
// of the chart batch ("name", "sex", "lunarDay", ...) and of the birth-moment batch ("date",
// "time", "place", ...), plus "notes", "tags" (an array of strings) and "id". Empty fields are
// left out, so the same book always writes the same lines.

#include <string>
#include <string_view>

#include "store/person.h"

namespace orvan::store {

// Reads one line into `person` (fields not given stay empty; "id" absent leaves id 0) and
// checks it with CheckPerson. On a bad line returns false with the reason
// ("unknown key \"nam\"", "invalid JSON at column 7", "date \"1990-02-30\" is not a date ...").
bool ParsePersonLine(std::string_view line, Person& person, std::string& reason);

// Appends the person's line, without the line end.
void AppendPersonLine(std::string& out, const Person& person);

}  // namespace orvan::store
