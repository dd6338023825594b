#include "app/input_check.h"

#include "chart/input_names.h"

namespace orvan {

namespace {

// The control bound to an input field.
int ControlOf(InputField field) {
    for (const Binding& b : kBindings) {
        if (b.member.kind == Member::Kind::InputText && b.member.inputText == MemberOf(field)) return b.control;
    }
    return 0;
}

// "Lunar day "31": not a number from 1 to 30."
QString MessageOf(const InputProblem& problem) {
    QString text = QString::fromStdString(problem.reason);
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text + QLatin1Char('.');
}

}  // namespace

std::optional<ReadFailure> RefusedField(const ControlMap& controls, const ChartInput& input, const ChartSheet& sheet,
                                        const DisplayFn& display) {
    ChartInput typed = input;
    ChartSheet shown = sheet;
    ReadControls(controls, typed, shown, display);  // a failed platform check is the reading's to report
    return RefusedInput(typed);
}

std::optional<ReadFailure> RefusedInput(ChartInput& input) {
    const std::optional<InputProblem> problem = CheckChartInput(input);
    if (!problem) return std::nullopt;
    return ReadFailure{ControlOf(problem->field), MessageOf(*problem)};
}

}  // namespace orvan
