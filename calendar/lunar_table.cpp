// The lunar table value: the header check, the record decoding and the year-by-year search,
// on the bytes or on the years decoded once.

#include "calendar/lunar_table.h"

#include <array>
#include <utility>

namespace orvan {
namespace {

constexpr std::size_t kHeaderBytes = 4;
constexpr std::size_t kRecordBytes = 3;

// The long months of a year's 13 month bits, counted by a table of 7-bit counts: the
// build's baseline CPU has no popcount instruction, and std::popcount becomes a call.
constexpr std::array<std::uint8_t, 128> kBitCounts = [] {
    std::array<std::uint8_t, 128> counts{};
    for (std::size_t v = 1; v < counts.size(); ++v) counts[v] = static_cast<std::uint8_t>(counts[v >> 1] + (v & 1));
    return counts;
}();
int CountLongMonths(std::uint32_t monthBits) { return kBitCounts[monthBits & 127u] + kBitCounts[(monthBits >> 7) & 127u]; }

}  // namespace

std::optional<LunarTable> LunarTable::View(std::span<const std::uint8_t> block) {
    if (block.size() < kHeaderBytes) return std::nullopt;
    const auto yearCount = static_cast<std::int16_t>(block[0] | block[1] << 8);
    const auto firstYear = static_cast<std::int16_t>(block[2] | block[3] << 8);
    if (yearCount < 0) return std::nullopt;
    const std::size_t needed = kHeaderBytes + kRecordBytes * static_cast<std::size_t>(yearCount);
    if (block.size() < needed) return std::nullopt;
    LunarTable table;
    table.records_ = block.data() + kHeaderBytes;
    table.firstYear_ = firstYear;
    table.yearCount_ = yearCount;
    return table;
}

std::optional<LunarTable> LunarTable::Own(std::vector<std::uint8_t> bytes) {
    auto owner = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    std::optional<LunarTable> table = View(*owner);
    if (table) table->owner_ = std::move(owner);
    return table;
}

int LunarTable::Decode(int lunarYear, LunarYearRecord& out) const {
    const std::int64_t k = std::int64_t{lunarYear} - firstYear_;
    if (k < 0 || k >= yearCount_) return kYearOutsideTable;
    // k is in [0, yearCount): the record lies inside the block.
    const std::uint8_t* p = records_ + k * static_cast<std::int64_t>(kRecordBytes);
    const std::uint32_t v = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16;
    const std::uint32_t leapField = (v >> 13) % 14;
    const std::uint32_t newYearOffset = v / 114688;
    // Field value 13 would put the leap month at position 14, which no year has.
    if (leapField == 13) return kYearOutsideTable;

    const int monthCount = leapField == 0 ? 12 : 13;
    const std::uint32_t usedBits = (v & 0x1FFFu) & ((1u << monthCount) - 1u);
    // lunarYear lies within the 16-bit header range plus the count: no overflow here.
    out.firstDay = static_cast<DayNumber>(newYearOffset) + 365 * lunarYear + lunarYear / 4 +
                   static_cast<DayNumber>(kLunarBaseDay);
    out.nextFirstDay = out.firstDay + 29 * monthCount + CountLongMonths(usedBits);
    out.monthBits = usedBits;
    out.monthCount = monthCount;
    out.leapPosition = leapField == 0 ? 0 : static_cast<int>(leapField) + 1;
    return kOk;
}

LunarSearch LunarTable::Search(DayNumber d, int firstGuess) const {
    LunarSearch s;
    s.year = firstGuess;
    for (int step = 0; step < kSearchStepLimit; ++step) {
        LunarYearRecord r;
        s.result = Decode(s.year, r);
        if (s.result != kOk) return s;
        s.decodedAny = true;
        s.leapPosition = r.leapPosition;
        if (r.firstDay > d) {
            --s.year;
        } else if (r.nextFirstDay <= d) {
            ++s.year;
        } else {
            // Months are 29 or 30 days: count from the bits instead of laying out all 13.
            DayNumber start = r.firstDay;
            for (int p = 1; p <= r.monthCount; ++p) {
                const DayNumber length = 29 + static_cast<DayNumber>((r.monthBits >> (p - 1)) & 1u);
                if (d - start < length) {
                    s.day = d - start + 1;
                    s.position = p;
                    return s;
                }
                start += length;
            }
            return s;  // unreachable: firstDay <= d < nextFirstDay
        }
    }
    s.result = kYearOutsideTable;
    return s;
}

LunarSearch LunarTable::Find(DayNumber dayNumber) const { return Search(dayNumber, LunarFirstGuess(dayNumber)); }

DecodedLunarTable::DecodedLunarTable(const LunarTable& table)
    : table_(table), firstYear_(table.FirstYear()), years_(static_cast<std::size_t>(table.YearCount())) {}

void DecodedLunarTable::DecodeYear(std::size_t k) const {
    Year& y = years_[k];
    LunarYearRecord r;
    y.result = static_cast<std::int8_t>(table_.Decode(firstYear_ + static_cast<int>(k), r));
    if (y.result != kOk) return;
    y.firstDay = r.firstDay;
    y.nextFirstDay = r.nextFirstDay;
    y.leapPosition = static_cast<std::int8_t>(r.leapPosition);
    y.monthStarts.fill(UINT16_MAX);
    y.monthStarts[0] = 0;
    for (int p = 1; p <= r.monthCount; ++p) {
        const int length = 29 + static_cast<int>((r.monthBits >> (p - 1)) & 1u);
        y.monthStarts[static_cast<std::size_t>(p)] =
            static_cast<std::uint16_t>(y.monthStarts[static_cast<std::size_t>(p - 1)] + length);
    }
}

}  // namespace orvan
