#pragma once
// The fixed input set the chart and batch benchmarks run over.

#include <string>
#include <vector>

#include "chart/chart_sheet.h"
#include "chart/vocabulary.h"
#include "cli/chart_json.h"

namespace orvan::bench {

// Every valid stem and branch pair (sixty, stem and branch of the same parity), every
// hour item and both sexes: 1440 charts. Day and month walk their ranges at strides
// prime to the set size, so each day and month meets many pairs. Then a few inputs
// that match nothing or get rejected, as typed into the window: a month no number can
// be read from, an unknown stem, an hour naming no branch, a day and a month past their
// ranges, and a pair of different parity.
inline std::vector<ChartInput> BenchInputs() {
    std::vector<ChartInput> inputs;
    int n = 0;
    for (int stem = 0; stem < kStemCount; ++stem) {
        for (int branch = stem % 2; branch < kBranchCount; branch += 2) {
            for (int hour = 0; hour < kBranchCount; ++hour) {
                for (const char* sex : {"Nam", "Nu"}) {
                    ChartInput in;
                    in.yearStem = std::string(kStemNames[static_cast<std::size_t>(stem)]);
                    in.yearBranch = std::string(kBranchNames[static_cast<std::size_t>(branch)]);
                    in.hour = std::string(kHourItems[static_cast<std::size_t>(hour)]);
                    in.sex = sex;
                    in.lunarDay = std::to_string(1 + (n * 7) % 30);
                    in.lunarMonth = std::to_string(1 + (n * 5) % 12);
                    inputs.push_back(std::move(in));
                    ++n;
                }
            }
        }
    }
    auto odd = [&inputs](auto change) {
        ChartInput in;
        change(in);
        inputs.push_back(std::move(in));
    };
    odd([](ChartInput& in) { in.lunarMonth = "ab"; in.hour = "21:00 - 22:59 (Hoi)"; });
    odd([](ChartInput& in) { in.yearStem = "giap"; });
    odd([](ChartInput& in) { in.hour = "noon"; });
    odd([](ChartInput& in) { in.lunarDay = "31"; in.lunarMonth = "13"; });
    odd([](ChartInput& in) { in.lunarDay = "0"; in.yearBranch = "Dan"; });
    odd([](ChartInput& in) { in.yearBranch = "Suu"; });  // rejected
    return inputs;
}

// BenchInputs as the JSON Lines of `orvan-cli batch`, every field given, as a caller
// scripting the command would write them.
inline std::string BatchInput() {
    std::string text;
    for (const orvan::ChartInput& in : BenchInputs()) {
        text += R"({"name":"Nguyen Van A","sex":)";
        orvan::cli::AppendJsonString(text, in.sex);
        text += R"(,"lunarDay":)";
        orvan::cli::AppendJsonString(text, in.lunarDay);
        text += R"(,"lunarMonth":)";
        orvan::cli::AppendJsonString(text, in.lunarMonth);
        text += R"(,"yearStem":)";
        orvan::cli::AppendJsonString(text, in.yearStem);
        text += R"(,"yearBranch":)";
        orvan::cli::AppendJsonString(text, in.yearBranch);
        text += R"(,"hour":)";
        orvan::cli::AppendJsonString(text, in.hour);
        text += "}\n";
    }
    return text;
}

}  // namespace orvan::bench
