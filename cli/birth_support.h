#pragma once
// The birth moment on the command line: its options, from the casting core's key rows.

#include <span>
#include <string>
#include <vector>

#include "birth/birth_words.h"
#include "cast/birth_json.h"
#include "cast/cast.h"
#include "cast/cast_keys.h"
#include "cli/options.h"

namespace orvan::cli {

using cast::AppendBirthJson;
using cast::FindBirthKey;
using cast::LoadBirthCalendars;

// The texts of the birth options given; `given` tells whether any was.
BirthTexts BirthTextsFromArgs(const ParsedArgs& parsed, bool& given);

// `base` followed by the birth options and --data-dir.
std::vector<OptionDef> WithBirthOptions(std::span<const OptionDef> base);

}  // namespace orvan::cli
