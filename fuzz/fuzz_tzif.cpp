// The TZif reader on arbitrary bytes: it refuses or reads without reading past the bytes
// (copied to a buffer of exactly their size, so ASan sees any overrun), and what it reads
// is periods in time order, each holding the moments it is asked about.

#include <vector>

#include "birth/tzif.h"
#include "fuzz/check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::string error;
    const std::optional<orvan::TzifZone> zone = orvan::ParseTzif(bytes, error);
    if (!zone) {
        ORVAN_FUZZ_CHECK(!error.empty());
        return 0;
    }
    ORVAN_FUZZ_CHECK(!zone->periods.empty() && zone->periods.size() == zone->starts.size());
    ORVAN_FUZZ_CHECK(zone->periods.front().begin == orvan::kTimeBegins);
    ORVAN_FUZZ_CHECK(zone->periods.back().end == orvan::kTimeEnds);
    for (std::size_t i = 0; i + 1 < zone->periods.size(); ++i) {
        ORVAN_FUZZ_CHECK(zone->periods[i].end == zone->periods[i + 1].begin);
        ORVAN_FUZZ_CHECK(zone->periods[i].begin < zone->periods[i].end);
    }
    for (const orvan::Seconds t : {orvan::Seconds{-2208988800}, orvan::Seconds{0}, orvan::Seconds{2220000000},
                                   orvan::kFarPast - 1, orvan::kFarFuture}) {
        const orvan::ZonePeriod p = zone->PeriodAt(t);
        ORVAN_FUZZ_CHECK(p.begin <= t && t < p.end);
    }
    return 0;
}
