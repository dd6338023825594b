#pragma once
// A person of the book as `orvan-cli people list --format json` writes it: the export line
// with the book's time stamps.

#include <string>

#include "store/person.h"

namespace orvan::cli {

// "2025-06-01T10:00:00Z": UTC, to the second.
std::string FormatTime(store::Millis millis);

// The export line with "created", "changed" and "lastOpened" (when opened) added; no line end.
void AppendPersonJson(std::string& out, const store::Person& person);

}  // namespace orvan::cli
