#include "cli/birth_support.h"

namespace orvan::cli {

BirthTexts BirthTextsFromArgs(const ParsedArgs& parsed, bool& given) {
    BirthTexts texts;
    given = false;
    for (const cast::BirthKeyRow& row : cast::kBirthKeys) {
        if (const auto value = parsed.Get(row.option)) {
            texts.*row.field = std::string(*value);
            given = true;
        }
    }
    if (parsed.Has("now")) texts.now = SystemUtcNow(), given = true;
    return texts;
}

std::vector<OptionDef> WithBirthOptions(std::span<const OptionDef> base) {
    std::vector<OptionDef> defs(base.begin(), base.end());
    for (const cast::BirthKeyRow& row : cast::kBirthKeys) defs.push_back({row.option, row.valueName, row.help});
    defs.push_back({"now", "", "the moment now at the place, instead of --date and --time"});
    defs.push_back({"data-dir", "DIR", "where date.dat and date-utc8.dat are (default: as convert finds date.dat)"});
    return defs;
}

std::optional<int> RequestFromArgs(const ParsedArgs& parsed, std::string_view command, Streams io,
                                   cast::Request& request) {
    request.input.hour = kHourItems[0];
    for (const cast::LunarKeyRow& row : cast::kLunarKeys)
        if (const auto value = parsed.Get(row.option)) request.input.*row.field = std::string(*value);
    bool birthGiven = false;
    request.birth = BirthTextsFromArgs(parsed, birthGiven);
    if (birthGiven) {
        for (std::string_view lunar : {"day", "month", "stem", "branch", "hour"}) {
            if (parsed.Has(lunar))
                return UsageError(command, "--date, --time and --place replace --" + std::string(lunar), io);
        }
    }
    request.sawBirth = birthGiven;
    request.optionNames = true;
    request.allowPartial = parsed.Has("allow-partial");
    return std::nullopt;
}

std::optional<std::filesystem::path> DataDirOf(const ParsedArgs& parsed) {
    if (const auto dir = parsed.Get("data-dir")) return std::filesystem::path(*dir);
    return std::nullopt;
}

int ReportRefusal(std::string_view command, const Refusal& refusal, Streams io) {
    if (refusal.field == "birthYear") return UsageError(command, refusal.reason, io);
    if (const cast::LunarKeyRow* row = cast::FindLunarKey(refusal.field)) {
        io.err << command << ": --" << row->option << ": " << refusal.reason << '\n';
    } else {
        io.err << command << ": " << refusal.reason << '\n';
    }
    return 2;
}

}  // namespace orvan::cli
