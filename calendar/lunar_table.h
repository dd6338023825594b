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

inline constexpr std::int64_t kLunarBaseDay = 757862;  // base day of lunar year 0

// The usual first guess of the lunar search for a day number: divides by 365 and truncates
// toward zero; it fits an int for every day number.
constexpr int LunarFirstGuess(DayNumber dayNumber) {
    return static_cast<int>((std::int64_t{dayNumber} - kLunarBaseDay) / 365);
}

// Each year of a table decoded once, the first time a search reaches it, for a caller that
// searches the same table many times: the same LunarSearch as LunarTable::Search for every
// day and first guess, with each year's month starts laid out. A view of the table: its
// block must outlive this. Not for use from several threads at once.
class DecodedLunarTable {
public:
    explicit DecodedLunarTable(const LunarTable& table);

    LunarSearch Search(DayNumber dayNumber, int firstGuess) const;
    LunarSearch Find(DayNumber dayNumber) const;

private:
    static constexpr std::int8_t kNotDecoded = 1;  // no result code is positive
    struct Year {
        DayNumber firstDay = 0;
        DayNumber nextFirstDay = 0;
        // Days from firstDay to the start of month position p + 1; past the last month,
        // more than any year has.
        std::array<std::uint16_t, 14> monthStarts{};
        std::int8_t result = kNotDecoded;
        std::int8_t leapPosition = 0;
    };
    // years_[k], decoded if it was not yet; k is in [0, years_.size()).
    const Year& At(std::size_t k) const {
        if (years_[k].result == kNotDecoded) DecodeYear(k);
        return years_[k];
    }
    void DecodeYear(std::size_t k) const;
    // What the search reports when it stops at year k, which holds d.
    LunarSearch FoundIn(std::size_t k, DayNumber d) const;

    LunarTable table_;
    int firstYear_ = 0;
    mutable std::vector<Year> years_;
};

// Inline: a converter of many dates searches once per date.
inline LunarSearch DecodedLunarTable::FoundIn(std::size_t k, DayNumber d) const {
    const Year& y = years_[k];
    LunarSearch s;
    s.result = kOk;
    s.year = firstYear_ + static_cast<int>(k);
    s.decodedAny = true;
    s.leapPosition = y.leapPosition;
    // Months of 29 or 30 days: month index m has 29m <= start(m) <= 30m, so o / 29 is the
    // month of day offset o or the one after it.
    const auto offset = static_cast<std::uint32_t>(d - y.firstDay);
    std::size_t m = offset / 29;
    m -= y.monthStarts[m] > offset ? 1 : 0;
    s.day = static_cast<int>(offset - y.monthStarts[m]) + 1;
    s.position = static_cast<int>(m) + 1;
    return s;
}

inline LunarSearch DecodedLunarTable::Search(DayNumber d, int firstGuess) const {
    // LunarTable::Search step for step, on the decoded years.
    LunarSearch s;
    s.year = firstGuess;
    for (int step = 0; step < kSearchStepLimit; ++step) {
        const std::int64_t k = std::int64_t{s.year} - firstYear_;
        if (k < 0 || k >= static_cast<std::int64_t>(years_.size())) {
            s.result = kYearOutsideTable;
            return s;
        }
        const Year& y = At(static_cast<std::size_t>(k));
        s.result = y.result;
        if (s.result != kOk) return s;
        s.decodedAny = true;
        s.leapPosition = y.leapPosition;
        if (y.firstDay > d) {
            --s.year;
        } else if (y.nextFirstDay <= d) {
            ++s.year;
        } else {
            return FoundIn(static_cast<std::size_t>(k), d);
        }
    }
    s.result = kYearOutsideTable;
    return s;
}

inline LunarSearch DecodedLunarTable::Find(DayNumber d) const {
    // The usual guess is some years off (three for today's dates), and the search walks a
    // year a step. Start instead where lunar years of 365.25 days from the guess put d;
    // when the years from the guess to the one found all decode and each begins where the
    // one before ends, the search would have walked straight there. Anything else is
    // searched step by step.
    const int guess = LunarFirstGuess(d);
    const std::int64_t g = std::int64_t{guess} - firstYear_;
    const auto count = static_cast<std::int64_t>(years_.size());
    if (g < 0 || g >= count || At(static_cast<std::size_t>(g)).result != kOk) return Search(d, guess);
    const std::int64_t days = (std::int64_t{d} - years_[static_cast<std::size_t>(g)].firstDay) * 4;
    std::int64_t k = g + (days >= 0 ? days / 1461 : -((1460 - days) / 1461));
    for (int step = 0;; ++step) {
        if (step == 8 || k < 0 || k >= count) return Search(d, guess);
        const Year& y = At(static_cast<std::size_t>(k));
        if (y.result != kOk) return Search(d, guess);
        if (y.firstDay > d) {
            --k;
        } else if (y.nextFirstDay <= d) {
            ++k;
        } else {
            break;
        }
    }
    if ((k > g ? k - g : g - k) >= kSearchStepLimit) return Search(d, guess);
    for (std::int64_t j = (k < g ? k : g) + 1; j <= (k < g ? g : k); ++j) {
        const Year& y = At(static_cast<std::size_t>(j));
        if (y.result != kOk || y.firstDay != years_[static_cast<std::size_t>(j - 1)].nextFirstDay) return Search(d, guess);
    }
    return FoundIn(static_cast<std::size_t>(k), d);
}

}  // namespace orvan
