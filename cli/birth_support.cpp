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

}  // namespace orvan::cli
