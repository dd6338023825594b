#include "cli/options.h"

#include <algorithm>
#include <ostream>
#include <utility>

namespace orvan::cli {

bool ParsedArgs::Has(std::string_view name) const {
    return std::any_of(options.begin(), options.end(),
                       [name](const ParsedOption& o) { return o.name == name; });
}

std::optional<std::string_view> ParsedArgs::Get(std::string_view name) const {
    for (auto it = options.rbegin(); it != options.rend(); ++it)
        if (it->name == name) return it->value;
    return std::nullopt;
}

namespace {

const OptionDef* FindDef(std::span<const OptionDef> defs, std::string_view name) {
    for (const OptionDef& def : defs)
        if (def.name == name) return &def;
    return nullptr;
}

}  // namespace

std::optional<ParsedArgs> ParseArgs(std::span<const std::string_view> args,
                                    std::span<const OptionDef> defs, std::string& error) {
    ParsedArgs parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            parsed.help = true;
            continue;
        }
        if (!arg.starts_with("--") || arg.size() == 2) {
            error = "unexpected argument '" + std::string(arg) + "'";
            return std::nullopt;
        }
        std::string_view name = arg.substr(2);
        std::optional<std::string_view> inlineValue;
        if (const std::size_t eq = name.find('='); eq != std::string_view::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        const OptionDef* def = FindDef(defs, name);
        if (def == nullptr) {
            error = "unknown option '--" + std::string(name) + "'";
            return std::nullopt;
        }
        if (def->valueName.empty()) {
            if (inlineValue) {
                error = "option '--" + std::string(name) + "' takes no value";
                return std::nullopt;
            }
            parsed.options.push_back({def->name, {}});
            continue;
        }
        if (!inlineValue) {
            // The next argument is the value as given, even when it starts with "-".
            if (i + 1 == args.size()) {
                error = "option '--" + std::string(name) + "' needs a value";
                return std::nullopt;
            }
            inlineValue = args[++i];
        }
        parsed.options.push_back({def->name, *inlineValue});
    }
    return parsed;
}

std::string FormatOptions(std::span<const OptionDef> defs) {
    constexpr std::size_t kHelpColumn = 24;
    std::string out = "Options:\n";
    auto addLine = [&out](std::string left, std::string_view help) {
        out += "  ";
        out += left;
        out.append(left.size() < kHelpColumn ? kHelpColumn - left.size() : 1, ' ');
        out += help;
        out += '\n';
    };
    for (const OptionDef& def : defs) {
        std::string left = "--" + std::string(def.name);
        if (!def.valueName.empty()) left += " " + std::string(def.valueName);
        addLine(std::move(left), def.help);
    }
    addLine("--help", "show this help and exit");
    return out;
}

int UsageError(std::string_view command, std::string_view error, Streams io) {
    io.err << command << ": " << error << " (try '" << command << " --help')\n";
    return 2;
}

std::optional<int> ParseCommandLine(std::span<const std::string_view> args,
                                    std::span<const OptionDef> defs, std::string_view command,
                                    std::string_view about, Streams io, ParsedArgs& parsed) {
    std::string error;
    std::optional<ParsedArgs> result = ParseArgs(args, defs, error);
    if (!result) return UsageError(command, error, io);
    if (result->help) {
        io.out << about << FormatOptions(defs);
        return 0;
    }
    parsed = std::move(*result);
    return std::nullopt;
}

}  // namespace orvan::cli
