#pragma once
// How the window words a birth moment: its refusals as sentences, the centre's line and the
// steps for the tooltip. The moment itself is resolved by the casting core.

#include <QString>

#include <functional>

#include "birth/birth_moment.h"

namespace orvan {

// "unknown place ..." as a sentence for a message box: capital first letter, full stop.
QString Sentence(QString text);

// The centre's line of a birth moment, in VIQR: the clock time as typed with the clocks'
// offset, and the calendar the lunar date was read on (the layers show the lunar date).
QString BirthMomentSummary(const BirthResult& birth);
// Every step and warning of the moment, one per line, for its tooltip and the panel, each
// through `tr` (the language of the view).
QString BirthMomentExplanation(const BirthResult& birth, const std::function<QString(std::string_view)>& tr);

}  // namespace orvan
