// Months start on the civil day of a new moon; month 11 is the month holding the day of
// the December solstice. A span from one month 11 to the next with 13 months has a leap
// month: the first month of the span in whose days no principal term falls. It takes
// the number of the month before it.

#include "tools/date_table.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "io/atomic_file.h"
#include "tools/lunar_astronomy.h"

namespace orvan::datagen {
namespace {

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

// Runs fn(i) for every i in [0, n); each i is computed on its own, so the results do
// not depend on the number of threads.
template <class Fn>
void ParallelFor(int n, int threads, Fn fn) {
    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    threads = std::min(threads, std::max(1, n));
    std::exception_ptr failure;
    std::mutex failureLock;
    std::vector<std::thread> pool;
    for (int w = 0; w < threads; ++w) {
        pool.emplace_back([&, w] {
            try {
                for (int i = w; i < n; i += threads) fn(i);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failureLock);
                if (!failure) failure = std::current_exception();
            }
        });
    }
    for (std::thread& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);
}

// Civil days of consecutive instants: index i is instant first + i.
struct DaySeries {
    int first = 0;
    std::vector<std::int32_t> days;
};

template <class InstantFn>
DaySeries CivilDays(int first, int last, const TableRange& range, InstantFn instant) {
    DaySeries series{first, std::vector<std::int32_t>(static_cast<std::size_t>(last - first + 1))};
    ParallelFor(last - first + 1, range.threads, [&](int i) {
        series.days[static_cast<std::size_t>(i)] = CivilDay(instant(first + i), range.utcOffsetHours);
    });
    return series;
}

struct Month {
    std::int32_t firstDay = 0;
    int length = 0;
    int number = 0;  // 1..12
    bool leap = false;
};

int Floor(double x) { return static_cast<int>(std::floor(x)); }

// Index of the new moon that starts the month holding `day`.
std::size_t MonthHolding(const std::vector<std::int32_t>& newMoonDays, std::int32_t day) {
    const auto it = std::upper_bound(newMoonDays.begin(), newMoonDays.end(), day);
    if (it == newMoonDays.begin() || it == newMoonDays.end()) Fail("day " + std::to_string(day) + " outside the new moons");
    return static_cast<std::size_t>(it - newMoonDays.begin()) - 1;
}

bool HoldsTerm(const std::vector<std::int32_t>& termDays, std::int32_t firstDay, std::int32_t nextFirstDay) {
    const auto it = std::lower_bound(termDays.begin(), termDays.end(), firstDay);
    return it != termDays.end() && *it < nextFirstDay;
}

// Numbers the months of one span, from the month 11 at `from` up to the next at `to`.
void NumberSpan(const std::vector<std::int32_t>& newMoonDays, const std::vector<std::int32_t>& termDays,
                std::size_t from, std::size_t to, std::vector<Month>& months) {
    const std::size_t count = to - from;
    if (count != 12 && count != 13) Fail("a span of " + std::to_string(count) + " months from day " + std::to_string(newMoonDays[from]));
    std::size_t leap = to;  // none
    if (count == 13) {
        for (std::size_t k = from; k < to && leap == to; ++k) {
            if (!HoldsTerm(termDays, newMoonDays[k], newMoonDays[k + 1])) leap = k;
        }
        if (leap == to) Fail("13 months, each with a principal term, from day " + std::to_string(newMoonDays[from]));
    }
    int number = 10;
    for (std::size_t k = from; k < to; ++k) {
        const bool isLeap = k == leap;
        if (!isLeap) number = number % 12 + 1;
        months.push_back({newMoonDays[k], newMoonDays[k + 1] - newMoonDays[k], number, isLeap});
    }
}

LunarYear MakeYear(int number, const std::vector<Month>& months, std::size_t from, std::size_t to) {
    LunarYear year;
    year.number = number;
    year.firstDay = months[from].firstDay;
    for (std::size_t k = from; k < to; ++k) {
        const Month& m = months[k];
        if (m.length != 29 && m.length != 30) Fail("a month of " + std::to_string(m.length) + " days on day " + std::to_string(m.firstDay));
        year.monthLengths.push_back(m.length);
        if (m.leap) {
            if (year.leapField != 0) Fail("two leap months in lunar year " + std::to_string(number));
            year.leapField = static_cast<int>(k - from);  // position k - from + 1 repeats month k - from
        }
    }
    const std::size_t count = year.monthLengths.size();
    if (count != (year.leapField == 0 ? 12u : 13u)) Fail("lunar year " + std::to_string(number) + " has " + std::to_string(count) + " months");
    return year;
}

}  // namespace

std::int32_t NewYearBase(int lunarYear) { return 757862 + 365 * lunarYear + lunarYear / 4; }

std::vector<LunarYear> ComputeLunarYears(const TableRange& range) {
    if (range.firstSolarYear > range.lastSolarYear || range.firstSolarYear + kLunarYearOffset < 1 ||
        range.lastSolarYear + kLunarYearOffset > 32767 || range.lastSolarYear > 9000) {
        Fail("solar years outside what the file can hold");
    }
    if (!(std::fabs(range.utcOffsetHours) <= 14.0)) Fail("UTC offset outside -14..14 hours");

    // Spans run from the month 11 of the year before the first new year to the month 11
    // after the last one; a term on either side covers the months at their ends.
    const int y0 = range.firstSolarYear - 1, y1 = range.lastSolarYear + 1;
    const int firstTerm = 12 * (y0 - 2000) - 1, lastTerm = 12 * (y1 - 2000) + 1;
    const DaySeries terms = CivilDays(firstTerm, lastTerm, range, PrincipalTerm);
    auto meanLunation = [](int term) { return (kTermZero + kTropicalYear / 12.0 * term - kLunationZero) / kMeanLunation; };
    const DaySeries newMoons = CivilDays(Floor(meanLunation(firstTerm)) - 2, Floor(meanLunation(lastTerm)) + 3, range, NewMoon);

    for (std::size_t k = 1; k < newMoons.days.size(); ++k) {
        const std::int32_t length = newMoons.days[k] - newMoons.days[k - 1];
        if (length != 29 && length != 30) Fail("new moons " + std::to_string(length) + " days apart on day " + std::to_string(newMoons.days[k]));
    }
    if (!std::is_sorted(terms.days.begin(), terms.days.end())) Fail("principal terms out of order");

    std::vector<Month> months;
    std::vector<std::size_t> newYears;  // index in `months` of month 1 of each year y0 + 1 .. y1
    std::size_t from = MonthHolding(newMoons.days, terms.days[static_cast<std::size_t>(12 * (y0 - 2000) - firstTerm)]);
    for (int y = y0; y < y1; ++y) {
        const std::size_t to = MonthHolding(newMoons.days, terms.days[static_cast<std::size_t>(12 * (y + 1 - 2000) - firstTerm)]);
        const std::size_t spanStart = months.size();
        NumberSpan(newMoons.days, terms.days, from, to, months);
        for (std::size_t k = spanStart; k < months.size(); ++k) {
            if (months[k].number == 1 && !months[k].leap) newYears.push_back(k);
        }
        from = to;
    }
    if (newYears.size() != static_cast<std::size_t>(y1 - y0)) Fail("a span without month 1");

    std::vector<LunarYear> years;
    for (std::size_t i = 0; i + 1 < newYears.size(); ++i) {
        years.push_back(MakeYear(range.firstSolarYear + static_cast<int>(i) + kLunarYearOffset, months, newYears[i], newYears[i + 1]));
    }
    return years;
}

std::vector<std::uint8_t> EncodeDateFile(const std::vector<LunarYear>& years) {
    if (years.empty() || years.size() > 32767 || years.front().number < 1 ||
        years.front().number + static_cast<int>(years.size()) - 1 > 32767) {
        Fail("the years do not fit the header");
    }
    const auto count = static_cast<std::uint16_t>(years.size());
    const auto firstYear = static_cast<std::uint16_t>(years.front().number);
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(count & 0xFF), static_cast<std::uint8_t>(count >> 8),
                                    static_cast<std::uint8_t>(firstYear & 0xFF), static_cast<std::uint8_t>(firstYear >> 8)};
    for (std::size_t i = 0; i < years.size(); ++i) {
        const LunarYear& y = years[i];
        const std::string name = "lunar year " + std::to_string(y.number);
        if (y.number != years.front().number + static_cast<int>(i)) Fail(name + " out of sequence");
        const std::size_t monthCount = y.monthLengths.size();
        if (y.leapField < 0 || y.leapField > 12 || monthCount != (y.leapField == 0 ? 12u : 13u)) Fail(name + ": months and leap field disagree");
        std::uint32_t monthBits = 0;
        std::int32_t length = 0;
        for (std::size_t p = 0; p < monthCount; ++p) {
            if (y.monthLengths[p] != 29 && y.monthLengths[p] != 30) Fail(name + ": a month of neither 29 nor 30 days");
            if (y.monthLengths[p] == 30) monthBits |= 1u << p;
            length += y.monthLengths[p];
        }
        if (i + 1 < years.size() && y.firstDay + length != years[i + 1].firstDay) Fail(name + " does not join the next year");
        const std::int32_t offset = y.firstDay - NewYearBase(y.number);
        if (offset < 0 || offset > kMaxNewYearOffset) Fail(name + ": new year offset " + std::to_string(offset) + " outside 0.." + std::to_string(kMaxNewYearOffset));
        const std::uint32_t v = monthBits + 8192u * (14u * static_cast<std::uint32_t>(offset) + static_cast<std::uint32_t>(y.leapField));
        bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(v >> 16));
    }
    return bytes;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // A half-written date.dat would be read as a table that ends early: replace it whole.
    const io::IoResult saved = io::WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!saved.Ok()) Fail("cannot write " + saved.error);
}

}  // namespace orvan::datagen
