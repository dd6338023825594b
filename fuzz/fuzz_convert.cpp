// The conversion core on an arbitrary calendar file and solar date: it always ends, says
// "Calendar data not loaded" at most once, and writes a decimal day and month; a date that
// does not exist is reported once with its refusal and changes nothing. The cached file's
// quick answer is the conversion's own, with the same leap position left behind.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "calendar/solar_to_lunar.h"
#include "chart/vocabulary.h"
#include "fuzz/check.h"
#include "fuzz/fuzz_input.h"

namespace {

bool IsDecimal(const std::string& text) {
    if (text.empty()) return false;
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

const std::filesystem::path& FilePath() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("orvan_fuzz_date_" + std::to_string(getpid()) + ".dat");
    return path;
}

}  // namespace

// Once per run, before the inputs: a pipe in place of the calendar file is refused at
// once (the alarm ends a run that waits on it), and reported like a missing file.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::filesystem::path fifo =
        std::filesystem::temp_directory_path() / ("orvan_fuzz_fifo_" + std::to_string(getpid()));
    std::filesystem::remove(fifo);
    ORVAN_FUZZ_CHECK(mkfifo(fifo.c_str(), 0600) == 0);
    orvan::ChartInput input;
    input.solarYear = 2004;
    int reports = 0;
    alarm(20);
    const orvan::ConversionOutcome outcome =
        orvan::ConvertSolarToLunarDetailed(input, [&](std::string_view) { ++reports; }, fifo);
    alarm(0);
    std::filesystem::remove(fifo);
    ORVAN_FUZZ_CHECK(reports == 1 && !outcome.tableLoaded && input.lunarDay == "-1");
    ORVAN_FUZZ_CHECK(outcome.loadError == fifo.string() + ": not a regular file");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvan::fuzz::FuzzInput fields(data, size);
    orvan::ChartInput input;
    input.solarDay = fields.Int();
    input.solarMonth = fields.Int();
    input.solarYear = fields.Int();
    const std::string_view file = fields.Rest();
    {
        std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
    }
    const std::optional<orvan::Refusal> refusal =
        orvan::CheckSolarDate(input.solarDay, input.solarMonth, input.solarYear);
    const orvan::ChartInput before = input;
    int reports = 0;
    orvan::ConvertSolarToLunar(input, [&](std::string_view message) {
        ORVAN_FUZZ_CHECK(message == (refusal ? std::string_view(refusal->reason) : orvan::kCalendarNotLoaded));
        ++reports;
    }, FilePath());
    ORVAN_FUZZ_CHECK(reports <= 1);
    if (refusal) {
        ORVAN_FUZZ_CHECK(reports == 1 && input.lunarDay == before.lunarDay && input.lunarMonth == before.lunarMonth &&
                         input.yearStem == before.yearStem && input.yearBranch == before.yearBranch);
    }
    ORVAN_FUZZ_CHECK(IsDecimal(input.lunarDay));
    ORVAN_FUZZ_CHECK(IsDecimal(input.lunarMonth));
    if (!refusal) {
        orvan::CalendarFileCache cache(FilePath());
        cache.Refresh();
        orvan::LunarNumbers found;
        const bool converted = cache.ConvertToNumbers(before.solarDay, before.solarMonth, before.solarYear, found);
        const int leapFound = orvan::LeapMonthPosition();
        orvan::ChartInput again = before;
        const orvan::ConversionOutcome outcome = cache.ConvertAsRefreshed(again, nullptr);
        ORVAN_FUZZ_CHECK(converted == (outcome.tableLoaded && outcome.result == orvan::kOk));
        if (converted) {
            ORVAN_FUZZ_CHECK(std::to_string(found.day) == again.lunarDay && std::to_string(found.month) == again.lunarMonth);
            ORVAN_FUZZ_CHECK((found.leapMonth != 0) == outcome.leapMonth && leapFound == orvan::LeapMonthPosition());
            ORVAN_FUZZ_CHECK(orvan::kStemNames[static_cast<std::size_t>(found.stem)] == again.yearStem &&
                             orvan::kBranchNames[static_cast<std::size_t>(found.branch)] == again.yearBranch);
        }
    }
    return 0;
}
