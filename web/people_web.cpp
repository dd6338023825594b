// The people book's check for the web page: the page keeps its book in the browser, but a
// person line is read and checked here, by the code `orvan-cli people import` runs, so the
// page takes exactly the lines the command line takes and keeps them spelled alike.

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "store/person_lines.h"

namespace {

std::string lastPerson;

}  // namespace

extern "C" {

// One person line in; out the line as the book keeps it (names in the engine's spelling,
// empty fields left out, a text id from an older page dropped), or {"error":"<reason>"}.
EMSCRIPTEN_KEEPALIVE const char* orvan_person(const char* line) {
    orvan::store::Person person;
    std::string reason;
    lastPerson.clear();
    // Read only what an import reads: the parser never sees a longer line.
    const bool fits = std::string_view(line).size() <= orvan::store::kMaxPersonLineBytes;
    if (!fits) reason = "line longer than " + std::to_string(orvan::store::kMaxPersonLineBytes) + " bytes";
    if (fits && orvan::store::ParsePersonLine(line, person, reason, orvan::store::TextIds::New))
        orvan::store::AppendPersonLine(lastPerson, person);
    else
        lastPerson = nlohmann::json{{"error", reason}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return lastPerson.c_str();
}

}  // extern "C"
