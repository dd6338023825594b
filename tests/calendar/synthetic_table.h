#pragma once
// Lunar tables built in the tests, in the byte format of date.dat, from years whose
// first days and month lengths the test itself decides. The expected dates come from
// these year lists, never from the layer's own decoding.

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "calendar/lunar_calendar.h"

namespace orvan::test_tables {

// Julian day number of a Gregorian date (Fliegel and Van Flandern), kept apart from
// the layer so fixtures do not lean on the code they test.
constexpr DayNumber GregorianJdn(int year, int month, int day) {
    const int a = (month - 14) / 12;
    return (1461 * (year + 4800 + a)) / 4 + (367 * (month - 2 - 12 * a)) / 12 -
           (3 * ((year + 4900 + a) / 100)) / 4 + day - 32075;
}
// The same for the Julian calendar.
constexpr DayNumber JulianJdn(int year, int month, int day) {
    return 367 * year - (7 * (year + 5001 + (month - 9) / 7)) / 4 + (275 * month) / 9 + day + 1729777;
}

struct TestYear {
    int lunarYear = 0;
    DayNumber firstDay = 0;
    std::vector<int> monthLengths;  // 12 or 13 entries of 29 or 30
    int leapField = 0;              // 0, or L: position L + 1 repeats month L

    DayNumber NextFirstDay() const {
        DayNumber d = firstDay;
        for (int n : monthLengths) d += n;
        return d;
    }
};

// Where a day falls in a year list: the lunar year, month position and day.
struct TestDate {
    int lunarYear = 0;
    int position = 0;
    int day = 0;
    int leapPosition = 0;
};

inline std::uint32_t EncodeRecord(const TestYear& y) {
    const std::int64_t base = 757862 + 365 * std::int64_t{y.lunarYear} + y.lunarYear / 4;
    const std::int64_t offset = y.firstDay - base;
    if (offset < 0 || offset > 145) throw std::logic_error("new year offset out of range");
    std::uint32_t bits = 0;
    for (std::size_t j = 0; j < y.monthLengths.size(); ++j) {
        if (y.monthLengths[j] == 30) bits |= 1u << j;
    }
    return bits + 8192u * static_cast<std::uint32_t>(14 * offset + y.leapField);
}

inline void PutRecord(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 16) & 0xFF));
}

inline std::vector<std::uint8_t> Header(int yearCount, int firstYear) {
    const auto c = static_cast<std::uint16_t>(yearCount);
    const auto f = static_cast<std::uint16_t>(firstYear);
    return {static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>(c >> 8),
            static_cast<std::uint8_t>(f & 0xFF), static_cast<std::uint8_t>(f >> 8)};
}

inline std::vector<std::uint8_t> EncodeTable(const std::vector<TestYear>& years) {
    std::vector<std::uint8_t> out = Header(static_cast<int>(years.size()), years.front().lunarYear);
    for (const TestYear& y : years) PutRecord(out, EncodeRecord(y));
    return out;
}

// Months of 29 days with the extra days spread over alternate positions.
inline std::vector<int> SpreadLengths(int monthCount, int yearLength) {
    const int extra = yearLength - 29 * monthCount;
    if (extra < 0 || extra > monthCount) throw std::logic_error("impossible lunar year length");
    std::vector<int> lengths(static_cast<std::size_t>(monthCount), 29);
    int given = 0;
    for (int start = 0; start < 2 && given < extra; ++start) {
        for (int j = start; j < monthCount && given < extra; j += 2, ++given) {
            lengths[static_cast<std::size_t>(j)] = 30;
        }
    }
    return lengths;
}

// Lunar years 4617 to 4667 (new years of 1980 to 2030) with their new-year days as the
// Vietnamese calendar prints them and the leap months it is known for; the lengths of
// the single months are made up.
inline std::vector<TestYear> PrintedNewYearTable() {
    struct Tet { int year, month, day; };
    // clang-format off
    static constexpr Tet kTet[] = {
        {1980, 2, 16}, {1981, 2,  5}, {1982, 1, 25}, {1983, 2, 13}, {1984, 2,  2},
        {1985, 1, 21}, {1986, 2,  9}, {1987, 1, 29}, {1988, 2, 17}, {1989, 2,  6},
        {1990, 1, 27}, {1991, 2, 15}, {1992, 2,  4}, {1993, 1, 23}, {1994, 2, 10},
        {1995, 1, 31}, {1996, 2, 19}, {1997, 2,  7}, {1998, 1, 28}, {1999, 2, 16},
        {2000, 2,  5}, {2001, 1, 24}, {2002, 2, 12}, {2003, 2,  1}, {2004, 1, 22},
        {2005, 2,  9}, {2006, 1, 29}, {2007, 2, 17}, {2008, 2,  7}, {2009, 1, 26},
        {2010, 2, 14}, {2011, 2,  3}, {2012, 1, 23}, {2013, 2, 10}, {2014, 1, 31},
        {2015, 2, 19}, {2016, 2,  8}, {2017, 1, 28}, {2018, 2, 16}, {2019, 2,  5},
        {2020, 1, 25}, {2021, 2, 12}, {2022, 2,  1}, {2023, 1, 22}, {2024, 2, 10},
        {2025, 1, 29}, {2026, 2, 17}, {2027, 2,  6}, {2028, 1, 26}, {2029, 2, 13},
        {2030, 2,  3}, {2031, 1, 23},
    };
    struct Leap { int year, afterMonth; };
    static constexpr Leap kLeaps[] = {
        {2004, 2}, {2006, 7}, {2009, 5}, {2012, 4}, {2014, 9}, {2017, 6}, {2020, 4}, {2023, 2}, {2025, 6},
    };
    // clang-format on
    std::vector<TestYear> years;
    for (std::size_t i = 0; i + 1 < std::size(kTet); ++i) {
        const Tet& t = kTet[i];
        const Tet& next = kTet[i + 1];
        TestYear y;
        y.lunarYear = t.year + kLunarYearOffset;
        y.firstDay = GregorianJdn(t.year, t.month, t.day);
        const int length = GregorianJdn(next.year, next.month, next.day) - y.firstDay;
        const int months = length > 370 ? 13 : 12;
        y.monthLengths = SpreadLengths(months, length);
        if (months == 13) {
            y.leapField = 6;  // made up where no leap month is listed
            for (const Leap& l : kLeaps) {
                if (l.year == t.year) y.leapField = l.afterMonth;
            }
        } else {
            for (const Leap& l : kLeaps) {
                if (l.year == t.year) throw std::logic_error("listed leap year has twelve months");
            }
        }
        years.push_back(y);
    }
    return years;
}

// A long plausible calendar: months from a mean lunation of 29.530589 days, each year
// starting at the first month that begins at least 38 days after its base day.
inline std::vector<TestYear> MeanLunationTable(int firstYear, int yearCount) {
    auto newMoon = [](std::int64_t k) {
        return static_cast<DayNumber>(757862 + 20 + (k * 2551443) / 86400);
    };
    auto firstMonthOf = [&](int n) {
        const std::int64_t target = 757862 + 365 * std::int64_t{n} + n / 4 + 38;
        std::int64_t k = (target - 757882) * 86400 / 2551443;
        while (newMoon(k) < target) ++k;
        while (newMoon(k - 1) >= target) --k;
        return k;
    };
    std::vector<TestYear> years;
    std::int64_t k = firstMonthOf(firstYear);
    for (int n = firstYear; n < firstYear + yearCount; ++n) {
        const std::int64_t nextK = firstMonthOf(n + 1);
        TestYear y;
        y.lunarYear = n;
        y.firstDay = newMoon(k);
        for (std::int64_t m = k; m < nextK; ++m) y.monthLengths.push_back(newMoon(m + 1) - newMoon(m));
        y.leapField = y.monthLengths.size() == 13 ? n % 12 + 1 : 0;
        years.push_back(y);
        k = nextK;
    }
    return years;
}

// The lunar date of day d by the year list alone; lunarYear 0 when no year holds it.
inline TestDate FindInYears(const std::vector<TestYear>& years, DayNumber d) {
    for (const TestYear& y : years) {
        if (d < y.firstDay || d >= y.NextFirstDay()) continue;
        DayNumber s = y.firstDay;
        for (std::size_t p = 0; p < y.monthLengths.size(); ++p) {
            if (d < s + y.monthLengths[p]) {
                return {y.lunarYear, static_cast<int>(p) + 1, d - s + 1, y.leapField == 0 ? 0 : y.leapField + 1};
            }
            s += y.monthLengths[p];
        }
    }
    return {};
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A fresh, empty directory under the system's temporary directory.
inline std::filesystem::path FreshTempDir(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("orvan_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace orvan::test_tables
