// The calendar layer on an arbitrary table block with arbitrary day numbers, kinds and
// dates: results are only 0, -1 or -2, every search ends, and nothing reads outside the
// block (the block is copied to a buffer of exactly its size, so ASan sees any overrun).
// The table's years decoded once answer every search as the bytes do.

#include <vector>

#include "calendar/lunar_calendar.h"
#include "calendar/lunar_table.h"
#include "fuzz/check.h"
#include "fuzz/fuzz_input.h"

namespace {

bool IsResultCode(int result) {
    return result == orvan::kOk || result == orvan::kNoTable || result == orvan::kYearOutsideTable;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvan::fuzz::FuzzInput fields(data, size);
    const auto kind = static_cast<orvan::CalendarKind>(fields.Int());
    const orvan::DayNumber dayNumber = fields.Int();
    const int day = fields.Int();
    const int month = fields.Int();
    const int year = fields.Int();
    const std::string_view rest = fields.Rest();
    const std::vector<std::uint8_t> block(rest.begin(), rest.end());

    orvan::InstallTable(block);
    orvan::YearLayout layout;
    ORVAN_FUZZ_CHECK(IsResultCode(orvan::LayoutYear(year, kind, layout)));
    ORVAN_FUZZ_CHECK(IsResultCode(orvan::LayoutYear(year, orvan::CalendarKind::Lunar, layout)));
    orvan::DateToDayNumber(day, month, year, kind);
    const orvan::DayNumber lunarDay = orvan::DateToDayNumber(day, month, year, orvan::CalendarKind::Lunar);

    for (orvan::DayNumber d : {dayNumber, lunarDay}) {
        int outDay = day, outMonth = month, outYear = year;
        const int result = orvan::DayNumberToDate(d, kind, outDay, outMonth, outYear);
        ORVAN_FUZZ_CHECK(IsResultCode(result));
        const int lunar = orvan::DayNumberToDate(d, orvan::CalendarKind::Lunar, outDay, outMonth, outYear);
        ORVAN_FUZZ_CHECK(IsResultCode(lunar));
        if (lunar == orvan::kOk) {
            ORVAN_FUZZ_CHECK(outDay >= 1 && outDay <= 30);
            ORVAN_FUZZ_CHECK(outMonth >= 1 && outMonth <= 13);
        } else {
            ORVAN_FUZZ_CHECK(outDay == -1);
        }
    }
    if (const std::optional<orvan::LunarTable> table = orvan::LunarTable::View(block)) {
        const orvan::DecodedLunarTable decoded(*table);
        for (orvan::DayNumber d : {dayNumber, lunarDay}) {
            for (int guess : {orvan::LunarFirstGuess(d), year}) {
                const orvan::LunarSearch a = table->Search(d, guess), b = decoded.Search(d, guess);
                ORVAN_FUZZ_CHECK(a.result == b.result && a.day == b.day && a.position == b.position && a.year == b.year &&
                                 a.decodedAny == b.decodedAny && (!a.decodedAny || a.leapPosition == b.leapPosition));
            }
        }
    }
    const int leap = orvan::LeapMonthPosition();
    ORVAN_FUZZ_CHECK(leap == 0 || (leap >= 2 && leap <= 13));
    orvan::UninstallTable();
    return 0;
}
