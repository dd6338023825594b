#pragma once
// A small long-option parser shared by the orvan-cli commands: "--key value",
// "--key=value" and flags, with one-line errors and a generated option list.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

}  // namespace orvan::cli
