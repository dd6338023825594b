#include "app/birth_step.h"

#include <QStringList>

#include "birth/birth_words.h"

namespace orvan {

namespace {

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

QString Sentence(QString out) {
    if (out.isEmpty()) return out;
    out[0] = out[0].toUpper();
    if (!out.endsWith(QLatin1Char('.'))) out += QLatin1Char('.');
    return out;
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
