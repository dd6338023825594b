#pragma once
// The birth moment on the command line: its options, from the casting core's key rows.

#include <filesystem>
#include <optional>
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

// The request of a command that casts one chart from its options: the lunar options over the
// initial data, or the birth options instead; the exit status when they mix.
std::optional<int> RequestFromArgs(const ParsedArgs& parsed, std::string_view command, Streams io,
                                   cast::Request& request);

// --data-dir, when given.
std::optional<std::filesystem::path> DataDirOf(const ParsedArgs& parsed);

// One line on stderr naming the option of the refused field; returns 2.
int ReportRefusal(std::string_view command, const Refusal& refusal, Streams io);

}  // namespace orvan::cli
