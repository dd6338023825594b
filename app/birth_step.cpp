#include "app/birth_step.h"

#include "app/dialog_template.h"
#include "calendar/lunar_table_file.h"
#include "calendar/solar_to_lunar.h"

namespace orvan {

namespace {

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The control a resolver's refusal is about, by the words it uses.
int ControlOfError(std::string_view error) {
    auto has = [error](std::string_view word) { return error.find(word) != std::string_view::npos; };
    if (has("never happened") || has("the time")) return kIdBirthTime;
    if (has("place") || has("parallel") || has("zone")) return kIdPlace;
    if (has("is not a date")) return kIdSolarDay;
    if (has("outside the calendar")) return kIdSolarYear;
    return kIdPlace;
}

}  // namespace

QString Sentence(QString out) {
    if (out.isEmpty()) return out;
    out[0] = out[0].toUpper();
    if (!out.endsWith(QLatin1Char('.'))) out += QLatin1Char('.');
    return out;
}

void BirthStep::SetCalendarFile(std::filesystem::path file) {
    calendarFile_ = std::move(file);
    resolver_.reset();
}

std::variant<BirthResult, ReadFailure> BirthStep::Resolve(const BirthTexts& texts,
                                                     const std::function<QString(std::string_view)>& tr) {
    int hour = 0, minute = 0, offset = 0;
    if (texts.time.empty())
        return ReadFailure{kIdBirthTime, tr("Type the clock time of the birth, such as 07:30.")};
    if (!ParseClockTime(texts.time, hour, minute))
        return ReadFailure{kIdBirthTime,
                           tr("Birth time \"%1\": not a clock time such as 07:30.").arg(FromUtf8(texts.time))};
    if (texts.place.empty())
        return ReadFailure{kIdPlace, tr("Type the place of birth, such as Ha Noi.")};
    if (!texts.utcOffset.empty() && !ParseUtcOffset(texts.utcOffset, offset))
        return ReadFailure{kIdUtcOffset, tr("UTC offset \"%1\": not an offset such as +07:00.")
                                             .arg(FromUtf8(texts.utcOffset))};
    if (!resolver_) {
        std::string reason;
        std::optional<BirthCalendars> calendars =
            ReadBirthCalendars(calendarFile_, calendarFile_.parent_path() / kUtc8CalendarFileName, reason);
        if (!calendars)
            return ReadFailure{kIdSolarYear, tr("Calendar data not loaded") + QLatin1Char('\n') + FromUtf8(reason)};
        resolver_.emplace(std::move(*calendars));
    }
    std::string error;
    const std::optional<BirthRequest> request = MakeBirthRequest(texts, error, true);
    if (!request) return ReadFailure{kIdSolarDay, Sentence(tr(error))};
    std::optional<BirthResult> result = resolver_->Resolve(*request, error);
    if (!result) return ReadFailure{ControlOfError(error), Sentence(tr(error))};
    return std::move(*result);
}

QString BirthMomentSummary(const BirthResult& birth) {
    return QStringLiteral("Gio*` DL: %1 (UTC%2), li.ch UTC+%3")
        .arg(FromUtf8(LocalTimeText(birth.clock)), FromUtf8(UtcOffsetText(birth.clockOffsetMinutes)))
        .arg(birth.calendarUtcOffset);
}

QString BirthMomentExplanation(const BirthResult& birth, const std::function<QString(std::string_view)>& tr) {
    QStringList lines;
    for (const std::string& step : birth.steps) lines.append(tr(step));
    for (const std::string& warning : birth.warnings) lines.append(QStringLiteral("! ") + tr(warning));
    return lines.join(QLatin1Char('\n'));
}

}  // namespace orvan
