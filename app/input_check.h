#pragma once
// The window's side of a refusal from the casting core: the control its field is typed in
// and the sentence the window shows for it. The core decides; the window only translates.

#include <QString>

#include <functional>
#include <optional>
#include <string_view>

#include "app/data_exchange.h"
#include "birth/birth_words.h"
#include "chart/outcome.h"

namespace orvan {

using WindowTextFn = std::function<QString(std::string_view)>;

// The control the refused field is typed in; a refusal that names no field (the birth
// resolver's lines) by the words it uses.
int ControlOfRefusal(const Refusal& refusal);

// The message and control of a refusal. A lunar field's reason reads as the chart command
// has always worded it; the birth moment's go through `tr` (the language of the view).
ReadFailure FailureOf(const Refusal& refusal, const WindowTextFn& tr);

// The window's own prompts for the moment's fields as typed, asked before the core is: a
// time or place left empty, a time or offset not in the form the fields take. `needTime`
// is false for "now", which reads the clocks instead.
std::optional<ReadFailure> BirthFormProblem(const BirthTexts& texts, bool needTime, const WindowTextFn& tr);

}  // namespace orvan
