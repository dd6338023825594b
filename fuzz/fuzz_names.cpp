// CheckChartInput on seven arbitrary texts: a refusal leaves the input as it was and gives
// one line naming the field; an accepted input holds only engine names, a lunar day and
// month in range and an hour naming a branch, and checking it again changes nothing. The
// year's parity explanation is there exactly when the engine rejects the accepted input,
// and is one line.

#include <string>

#include "chart/input_names.h"
#include "chart/year_label.h"
#include "fuzz/check.h"
#include "fuzz/fuzz_chart_input.h"

namespace {

using orvan::ChartInput;

bool SameFields(const ChartInput& a, const ChartInput& b) {
    return a.sex == b.sex && a.lunarDay == b.lunarDay && a.lunarMonth == b.lunarMonth &&
           a.yearStem == b.yearStem && a.yearBranch == b.yearBranch && a.hour == b.hour;
}

bool NumberIn(const std::string& text, int low, int high) {
    const int value = orvan::ParseNumber(text);
    return value >= low && value <= high && std::to_string(value) == text;
}

void CheckAccepted(const ChartInput& in) {
    ORVAN_FUZZ_CHECK(in.sex == "Nam" || in.sex == "Nu");
    ORVAN_FUZZ_CHECK(NumberIn(in.lunarDay, 1, 30));
    ORVAN_FUZZ_CHECK(NumberIn(in.lunarMonth, 1, 12));
    ORVAN_FUZZ_CHECK(orvan::FindStem(in.yearStem).has_value());
    ORVAN_FUZZ_CHECK(orvan::FindBranch(in.yearBranch).has_value());
    ORVAN_FUZZ_CHECK(orvan::BranchNamesIn(in.hour) != 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvan::fuzz::FuzzInput fields(data, size);
    ChartInput input = orvan::fuzz::ReadChartInput(fields);

    if (const std::optional<int> minute = orvan::ParseClockTime(input.hour)) {
        ORVAN_FUZZ_CHECK(*minute >= 0 && *minute < 24 * 60);
        ORVAN_FUZZ_CHECK(orvan::Value(orvan::HourOfClock(*minute)) < orvan::kBranchCount);
    }

    const ChartInput typed = input;
    if (const std::optional<orvan::InputProblem> problem = orvan::CheckChartInput(input)) {
        ORVAN_FUZZ_CHECK(SameFields(input, typed));
        ORVAN_FUZZ_CHECK(problem->reason.starts_with(orvan::FieldName(problem->field)));
        for (const char c : problem->reason) ORVAN_FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
        return 0;
    }
    CheckAccepted(input);
    const std::optional<orvan::Refusal> parity = orvan::CheckYearParity(typed);
    ORVAN_FUZZ_CHECK(parity.has_value() == !orvan::YearParityMatches(input));
    if (parity) {
        for (const char c : parity->reason) ORVAN_FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    }
    const ChartInput checked = input;
    ORVAN_FUZZ_CHECK(!orvan::CheckChartInput(input).has_value());
    ORVAN_FUZZ_CHECK(SameFields(input, checked));
    return 0;
}
