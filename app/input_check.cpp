#include "app/input_check.h"

#include <array>

#include "app/birth_step.h"
#include "app/dialog_template.h"

namespace orvan {

namespace {

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The core's input keys and the control each is typed in.
struct FieldControl {
    std::string_view field;
    int control;
    bool lunar;  // a chart field, checked as the chart command checks it
};
// clang-format off
constexpr std::array<FieldControl, 14> kFieldControls{{
    // field         control          lunar
    {"name",        kIdName,          true },
    {"sex",         kIdSex,           true },
    {"lunarDay",    kIdLunarDay,      true },
    {"lunarMonth",  kIdLunarMonth,    true },
    {"yearStem",    kIdYearStem,      true },
    {"yearBranch",  kIdYearBranch,    true },
    {"hour",        kIdHour,          true },
    {"date",        kIdSolarDay,      false},
    {"time",        kIdBirthTime,     false},
    {"place",       kIdPlace,         false},
    {"longitude",   kIdPlace,         false},
    {"latitude",    kIdPlace,         false},
    {"zone",        kIdPlace,         false},
    {"utcOffset",   kIdUtcOffset,     false},
}};
// clang-format on

const FieldControl* FindField(std::string_view field) {
    for (const FieldControl& row : kFieldControls)
        if (row.field == field) return &row;
    return nullptr;
}

// The resolver's lines name no key: the control by the words they use, first match wins.
struct ErrorWords {
    std::string_view words;
    int control;
};
// clang-format off
constexpr std::array<ErrorWords, 7> kErrorWords{{
    {"never happened",       kIdBirthTime},
    {"the time",             kIdBirthTime},
    {"place",                kIdPlace    },
    {"parallel",             kIdPlace    },
    {"zone",                 kIdPlace    },
    {"is not a date",        kIdSolarDay },
    {"outside the calendar", kIdSolarYear},
}};
// clang-format on

int ControlOfWords(std::string_view reason) {
    // A request the moment's texts could not make starts with the key it is about: "\"date\" must be ...".
    if (reason.size() > 2 && reason.front() == '"') {
        const std::size_t close = reason.find('"', 1);
        if (close != std::string_view::npos) {
            if (const FieldControl* row = FindField(reason.substr(1, close - 1))) return row->control;
        }
    }
    for (const ErrorWords& row : kErrorWords)
        if (reason.find(row.words) != std::string_view::npos) return row.control;
    return kIdPlace;
}

// "Lunar day "31": not a number from 1 to 30."
QString LunarSentence(const std::string& reason) {
    QString text = QString::fromStdString(reason);
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text + QLatin1Char('.');
}

}  // namespace

int ControlOfRefusal(const Refusal& refusal) {
    if (const FieldControl* row = FindField(refusal.field)) return row->control;
    return ControlOfWords(refusal.reason);
}

ReadFailure FailureOf(const Refusal& refusal, const WindowTextFn& tr) {
    const FieldControl* row = FindField(refusal.field);
    if (row != nullptr && row->lunar) return ReadFailure{row->control, LunarSentence(refusal.reason)};
    return ReadFailure{ControlOfRefusal(refusal), Sentence(tr(refusal.reason))};
}

std::optional<ReadFailure> BirthFormProblem(const BirthTexts& texts, bool needTime, const WindowTextFn& tr) {
    int hour = 0, minute = 0, offset = 0;
    if (needTime && texts.time.empty())
        return ReadFailure{kIdBirthTime, tr("Type the clock time of the birth, such as 07:30.")};
    if (needTime && !ParseClockTime(texts.time, hour, minute))
        return ReadFailure{kIdBirthTime,
                           tr("Birth time \"%1\": not a clock time such as 07:30.").arg(FromUtf8(texts.time))};
    if (texts.place.empty()) return ReadFailure{kIdPlace, tr("Type the place of birth, such as Ha Noi.")};
    if (!texts.utcOffset.empty() && !ParseUtcOffset(texts.utcOffset, offset))
        return ReadFailure{kIdUtcOffset,
                           tr("UTC offset \"%1\": not an offset such as +07:00.").arg(FromUtf8(texts.utcOffset))};
    return std::nullopt;
}

}  // namespace orvan
