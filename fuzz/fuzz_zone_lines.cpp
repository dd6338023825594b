// tzdata.zi on arbitrary bytes: refused with a reason or read, never past the text; what it
// reads has each zone ending in one line without UNTIL, and link chains that stop.

#include <string>
#include <string_view>

#include "birth/zone_lines.h"
#include "fuzz/check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<orvan::ZoneLines> lines = orvan::ParseZoneLines(text, error);
    if (!lines) {
        ORVAN_FUZZ_CHECK(!error.empty());
        return 0;
    }
    for (const auto& [name, zone] : lines->zones) {
        ORVAN_FUZZ_CHECK(!zone.empty());
        ORVAN_FUZZ_CHECK(zone.back().until == orvan::kTimeEnds);
        for (std::size_t i = 0; i + 1 < zone.size(); ++i) ORVAN_FUZZ_CHECK(zone[i].until != orvan::kTimeEnds);
    }
    for (const auto& [link, target] : lines->links) (void)lines->ZoneOf(link);  // a cycle stops
    return 0;
}
