// The calendar's speed. Goals: DayNumberToDate for lunar dates with the table in memory,
// at least 10 million per second on one core; the whole conversion command with its
// file read, at most 50 us.
//
// Input set: one day in every 97 from 1 Jan of solar year 0 to 31 Dec 2985 (about
// 11,200 day numbers, every month position and both kinds of year), on data/date.dat,
// or on a made-up 2992-year table of the same size when the file is not there.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "calendar/lunar_calendar.h"
#include "calendar/solar_to_lunar.h"
#include "cli/commands.h"
#include "tests/calendar/synthetic_table.h"

namespace {

using namespace orvan;

const std::string kShippedFile = ORVAN_SOURCE_DIR "/data/date.dat";

std::vector<std::uint8_t> TableBytes() {
    std::ifstream in(kShippedFile, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.empty()) bytes = test_tables::EncodeTable(test_tables::MeanLunationTable(2636, 2992));
    return bytes;
}

// The calendar file the command benchmarks read: the shipped one, else a made-up copy.
std::string TableFile() {
    if (std::filesystem::exists(kShippedFile)) return kShippedFile;
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "orvan_bench_date.dat";
    test_tables::WriteFile(file, TableBytes());
    return file.string();
}

std::vector<DayNumber> DayNumbers() {
    std::vector<DayNumber> days;
    const DayNumber last = test_tables::GregorianJdn(2985, 12, 31);
    for (DayNumber d = test_tables::JulianJdn(0, 1, 1); d <= last; d += 97) days.push_back(d);
    return days;
}

struct SolarDate { int day, month, year; };

std::vector<SolarDate> SolarDates() {
    std::vector<SolarDate> dates;
    for (int year = 0; year <= 2985; year += 13) dates.push_back({1 + year % 28, 1 + year % 12, year});
    return dates;
}

void BM_LunarDayNumberToDate(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = TableBytes();
    InstallTable(bytes);
    const std::vector<DayNumber> days = DayNumbers();
    std::size_t i = 0;
    for (auto _ : state) {
        int day = 0, month = 0, year = 0;
        benchmark::DoNotOptimize(DayNumberToDate(days[i], CalendarKind::Lunar, day, month, year));
        benchmark::DoNotOptimize(day);
        if (++i == days.size()) i = 0;
    }
    UninstallTable();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LunarDayNumberToDate);

// The command's core: day number, file read into a fresh block, search, names.
void BM_ConvertSolarToLunar(benchmark::State& state) {
    const std::string file = TableFile();
    const std::vector<SolarDate> dates = SolarDates();
    std::size_t i = 0;
    for (auto _ : state) {
        ChartInput in;
        in.solarDay = dates[i].day, in.solarMonth = dates[i].month, in.solarYear = dates[i].year;
        ConvertSolarToLunar(in, nullptr, file);
        benchmark::DoNotOptimize(in.lunarDay.data());
        if (++i == dates.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConvertSolarToLunar)->Unit(benchmark::kMicrosecond);

// orvan-cli convert for one date as json, options parsed and output written.
void BM_ConvertCommandLine(benchmark::State& state) {
    const std::string file = TableFile();
    const std::vector<std::string_view> args = {"--day", "22", "--month", "1", "--year", "2004",
                                                "--format", "json", "--data", file};
    for (auto _ : state) {
        std::istringstream in;
        std::ostringstream out, err;
        benchmark::DoNotOptimize(cli::RunConvert(args, cli::Streams{in, out, err}));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConvertCommandLine)->Unit(benchmark::kMicrosecond);

// orvan-cli convert --batch over JSON Lines of dates, the table read once: dates a second.
void BM_ConvertBatch(benchmark::State& state) {
    const std::string file = TableFile();
    std::string input;
    for (const SolarDate& d : SolarDates())
        input += "{\"solarDay\":" + std::to_string(d.day) + ",\"solarMonth\":" + std::to_string(d.month) +
                 ",\"solarYear\":" + std::to_string(d.year) + "}\n";
    const std::vector<std::string_view> args = {"--batch", "--data", file};
    for (auto _ : state) {
        std::istringstream in(input);
        std::ostringstream out, err;
        benchmark::DoNotOptimize(cli::RunConvert(args, cli::Streams{in, out, err}));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(SolarDates().size()));
}
BENCHMARK(BM_ConvertBatch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
