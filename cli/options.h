#pragma once
// A small long-option parser shared by the orvan-cli commands: "--key value",
// "--key=value" and flags, with one-line errors and a generated option list.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"

namespace orvan::cli {

struct OptionDef {
    std::string_view name;       // without the leading "--"
    std::string_view valueName;  // empty for a flag
    std::string_view help;
};

struct ParsedOption {
    std::string_view name;
    std::string_view value;  // empty for a flag
};

struct ParsedArgs {
    bool help = false;                 // --help or -h was given
    std::vector<ParsedOption> options;  // in command-line order

    bool Has(std::string_view name) const;
    // The value given last for `name`, if any.
    std::optional<std::string_view> Get(std::string_view name) const;
};

// Parses `args` against `defs`. On a bad argument returns nothing and puts a
// one-line reason (no trailing newline) into `error`. The views point into `args`.
std::optional<ParsedArgs> ParseArgs(std::span<const std::string_view> args,
                                    std::span<const OptionDef> defs, std::string& error);

// The "Options:" block of a command's help text, one line per option plus --help.
std::string FormatOptions(std::span<const OptionDef> defs);

// A usage error of `command`: one line on stderr; returns exit status 2.
int UsageError(std::string_view command, std::string_view error, Streams io);

// The start every command shares: parses `args`; on a bad argument reports it, on --help
// prints `about` and the options. Either way returns the exit status to end with, or
// nothing when the command goes on with `parsed`.
std::optional<int> ParseCommandLine(std::span<const std::string_view> args,
                                    std::span<const OptionDef> defs, std::string_view command,
                                    std::string_view about, Streams io, ParsedArgs& parsed);

}  // namespace orvan::cli
