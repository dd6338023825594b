#pragma once
// The lunar table as a value: the bytes of a calendar file, checked once when loaded, and
// a search that reads nothing but the table. Several tables (one per meridian) can be
// used side by side and from several threads; the classic installed table of
// lunar_calendar.h is a wrapper over the same search.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "calendar/lunar_calendar.h"

namespace orvan {

// One lunar year, decoded. monthBits bit j set: position j + 1 has 30 days.
struct LunarYearRecord {
    DayNumber firstDay = 0;
    DayNumber nextFirstDay = 0;
    std::uint32_t monthBits = 0;
    int monthCount = 12;   // 12 or 13
    int leapPosition = 0;  // 0, or 2..13
};

// What a search found. On success day and position are set (position counts the leap
// month); year is the lunar year found, or the one whose layout failed.
struct LunarSearch {
    int result = kNoTable;
    int day = -1;
    int position = 0;
    int year = 0;
    int leapPosition = 0;     // of the last year decoded with success
    bool decodedAny = false;  // false: leapPosition means nothing
};

class LunarTable {
public:
    // A view of `block`, which must outlive the table and its copies. Nothing when the
    // header and the size disagree (shorter than the header, a negative year count,
    // fewer records than the count).
    static std::optional<LunarTable> View(std::span<const std::uint8_t> block);
    // The same check; the table keeps the bytes (copies share them).
    static std::optional<LunarTable> Own(std::vector<std::uint8_t> bytes);

    int FirstYear() const { return firstYear_; }
    int YearCount() const { return yearCount_; }

    // kOk, or kYearOutsideTable for a year outside the table or a record that names no
    // month position as leap month.
    int Decode(int lunarYear, LunarYearRecord& out) const;
    // The date search from `firstGuess`, year by year, at most kSearchStepLimit layouts.
    LunarSearch Search(DayNumber dayNumber, int firstGuess) const;
    // The search from the usual first guess, (dayNumber - base) / 365.
    LunarSearch Find(DayNumber dayNumber) const;

private:
    std::shared_ptr<const std::vector<std::uint8_t>> owner_;
    const std::uint8_t* records_ = nullptr;  // yearCount_ * 3 bytes
    int firstYear_ = 0;
    int yearCount_ = 0;
};

// The usual first guess of the lunar search for a day number.
int LunarFirstGuess(DayNumber dayNumber);

// Every year of a table decoded once, for a caller that searches the same table many
// times: the same LunarSearch as LunarTable::Search for every day and first guess, with
// each year's month starts laid out in advance. Keeps no view of the table's bytes.
class DecodedLunarTable {
public:
    explicit DecodedLunarTable(const LunarTable& table);

    LunarSearch Search(DayNumber dayNumber, int firstGuess) const;
    LunarSearch Find(DayNumber dayNumber) const;

private:
    struct Year {
        DayNumber firstDay = 0;
        DayNumber nextFirstDay = 0;
        // Days from firstDay to the start of month position p + 1; past the last month,
        // more than any year has.
        std::array<std::uint16_t, 14> monthStarts{};
        std::int8_t result = kYearOutsideTable;
        std::int8_t leapPosition = 0;
    };
    int firstYear_ = 0;
    std::vector<Year> years_;
};

}  // namespace orvan
