#pragma once
// The window's one-step chart: the birth fields (solar date, clock time, place, the clocks'
// offset and the four options) to the lunar inputs, with the two calendars read once from
// beside date.dat. A failure is a plain sentence with the control to focus.

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "app/data_exchange.h"
#include "birth/birth_moment.h"
#include "birth/birth_words.h"
#include "calendar/solar_to_lunar.h"

namespace orvan {

class BirthStep {
public:
    // date.dat; date-utc8.dat is read from the same directory.
    void SetCalendarFile(std::filesystem::path file);

    // `texts.date` is "YYYY-MM-DD" from the solar fields; an empty utcOffset means the
    // time-zone database decides.
    // `tr` gives the window's own message texts and the birth code's refusals in the
    // language of the view.
    std::variant<BirthResult, ReadFailure> Resolve(const BirthTexts& texts,
                                                   const std::function<QString(std::string_view)>& tr);

private:
    std::filesystem::path calendarFile_ = kCalendarFileName;
    std::optional<BirthResolver> resolver_;  // made on the first moment; a failed load is tried again
};

// "unknown place ..." as a sentence for a message box: capital first letter, full stop.
QString Sentence(QString text);

// The centre's line of a birth moment, in VIQR: the clock time as typed with the clocks'
// offset, and the calendar the lunar date was read on (the layers show the lunar date).
QString BirthMomentSummary(const BirthResult& birth);
// Every step and warning of the moment, one per line, for its tooltip and the panel, each
// through `tr` (the language of the view).
QString BirthMomentExplanation(const BirthResult& birth, const std::function<QString(std::string_view)>& tr);

}  // namespace orvan
