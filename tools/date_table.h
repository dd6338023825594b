#pragma once
// The Vietnamese lunar calendar computed from new moons and principal terms, and its
// encoding as the calendar data file: a header (year count, first lunar year number,
// both signed 16-bit) and one 3-byte little-endian record per lunar year.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace orvan::datagen {

inline constexpr int kLunarYearOffset = 2637;  // lunar year number = solar year it begins in + this
inline constexpr int kMaxNewYearOffset = 145;  // keeps a record below 2^24

struct TableRange {
    double utcOffsetHours = 7.0;  // the meridian whose civil days the months start on
    int firstSolarYear = -1;      // the lunar years whose new years fall in these solar years
    int lastSolarYear = 2990;
    int threads = 0;              // 0: one per core; the output does not depend on it
};

struct LunarYear {
    int number = 0;                 // LunarYearNumber
    std::int32_t firstDay = 0;      // Julian day number of day 1, month 1
    std::vector<int> monthLengths;  // 12 or 13 months of 29 or 30 days, in order
    int leapField = 0;              // 0, or L: position L + 1 is the leap month repeating month L
};

// Throws std::runtime_error when the computation or its checks fail (13 months with no
// month lacking a principal term, a month not 29 or 30 days, a year of neither 12 nor 13
// months).
std::vector<LunarYear> ComputeLunarYears(const TableRange& range);

// The day from which a year's newYearOffset counts.
std::int32_t NewYearBase(int lunarYear);

// Throws std::runtime_error unless the years are consecutive, join without gap or
// overlap, fit the header and keep newYearOffset within 0..kMaxNewYearOffset.
std::vector<std::uint8_t> EncodeDateFile(const std::vector<LunarYear>& years);

// Replaces the file whole, or throws std::runtime_error and leaves the old one as it was.
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace orvan::datagen
