// orvan-cli birth --batch on one core: JSON Lines of moments in, one object per line out.
// The set: every hour of the day at places in both halves of Vietnam and abroad, over
// the eras of their clocks (the UTC+8 South, daylight saving in Paris and Sydney), with
// each hour basis and the other rules, plus a few bad lines.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "birth/birth_words.h"
#include "calendar/lunar_table_file.h"
#include "cli/commands.h"

namespace {

std::string MomentLines() {
    const char* places[] = {"Hà Nội", "Sài Gòn", "Huế", "Đà Nẵng", "Cần Thơ", "Paris", "Sydney", "Houston"};
    const char* dates[] = {"1950-05-01", "1968-01-29", "1970-03-12", "1975-06-13", "1988-10-30", "2000-02-29", "2024-02-09"};
    const char* options[] = {"", ",\"hourBasis\":\"solar\"", ",\"hourBasis\":\"clock\"", ",\"lateTi\":\"same-day\"",
                             ",\"calendar\":\"cn\"", ",\"leap\":\"split\""};
    std::string lines;
    int n = 0;
    for (const char* place : places) {
        for (const char* date : dates) {
            for (int hour = 0; hour < 24; ++hour) {
                lines += "{\"date\":\"" + std::string(date) + "\",\"time\":\"" + (hour < 10 ? "0" : "") +
                         std::to_string(hour) + ":30\",\"place\":\"" + place + "\"" + options[n++ % 6] + "}\n";
            }
        }
    }
    lines += "{\"date\":\"2023-02-30\",\"time\":\"12:00\",\"place\":\"Hanoi\"}\n";
    lines += "{\"date\":\"2000-01-01\",\"time\":\"12:00\",\"place\":\"Atlantis\"}\n";
    return lines;
}

// Output as to a file or a pipe: written and forgotten, not gathered in memory.
class NullBuffer : public std::streambuf {
protected:
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    int overflow(int c) override { return c; }
};

// A long batch, as a real one is: the set twenty times over, so that reading the tables
// and the first look-up of each zone and year weigh as little as they do in practice.
void BM_BirthBatch(benchmark::State& state) {
    std::string input;
    for (int i = 0; i < 20; ++i) input += MomentLines();
    const std::size_t count = static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n'));
    const std::string dataDir = ORVAN_SOURCE_DIR "/data";
    const std::vector<std::string_view> args{"--batch", "--data-dir", dataDir};
    for (auto _ : state) {
        std::istringstream in(input);
        NullBuffer sink;
        std::ostream out(&sink), err(&sink);
        benchmark::DoNotOptimize(orvan::cli::RunBirth(args, {in, out, err}));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(BM_BirthBatch)->Unit(benchmark::kMillisecond);

// The resolver alone, on the same moments: what the batch costs beyond reading and writing lines.
void BM_Resolve(benchmark::State& state) {
    std::string reason;
    const std::string data = ORVAN_SOURCE_DIR "/data/";
    orvan::BirthResolver resolver({*orvan::ReadLunarTableFile(data + "date.dat", reason),
                                   *orvan::ReadLunarTableFile(data + "date-utc8.dat", reason)});
    std::vector<orvan::BirthRequest> requests;
    const std::string lines = MomentLines();
    std::size_t at = 0;
    while (at < lines.size()) {
        const std::size_t end = lines.find('\n', at);
        const std::string line = lines.substr(at, end - at);
        at = end + 1;
        orvan::BirthTexts t;
        auto value = [&line](const char* key) {
            const std::size_t k = line.find(std::string("\"") + key + "\":\"");
            if (k == std::string::npos) return std::string();
            const std::size_t from = k + std::strlen(key) + 4;
            return line.substr(from, line.find('"', from) - from);
        };
        t.date = value("date"), t.time = value("time"), t.place = value("place");
        if (auto r = orvan::MakeBirthRequest(t, reason)) requests.push_back(*r), requests.back().explain = false;
    }
    for (auto _ : state) {
        for (const orvan::BirthRequest& r : requests) benchmark::DoNotOptimize(resolver.Resolve(r, reason));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * requests.size()));
}
BENCHMARK(BM_Resolve);

}  // namespace

BENCHMARK_MAIN();
