// The chart window's birth moment: the options menu, the place completion, the one-step
// chart from a solar moment and "Ba^y gio*`", the present instant at the place.
#include <QAction>
#include <QActionGroup>
#include <QCompleter>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStringListModel>

#include <cstdio>

#include "app/chart_dlg.h"
#include "app/input_check.h"
#include "birth/birth_words.h"
#include "birth/places.h"

namespace orvan {

namespace {

QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The birth-moment options: a menu each, the first item the default.
struct OptionItem {
    std::string_view word;  // as the option takes it
    std::string_view text;
};
struct OptionMenu {
    std::string_view title;
    std::array<OptionItem, 3> items;  // an empty word ends a shorter list
};
// clang-format off
constexpr std::array<OptionMenu, 4> kBirthOptionMenus{{
    {"Hour &basis", {{{"standard", "&Standard time of the place"}, {"clock", "&Clock time as recorded"},
                      {"solar", "True &solar time"}}}},
    {"&Late Ti (23:00 - 23:59)", {{{"next-day", "Belongs to the &next day"}, {"same-day", "Stays on the &same day"},
                                   {"", ""}}}},
    {"&Calendar", {{{"printed", "As the almanacs &printed it"}, {"vn", "UTC+&7 always"}, {"cn", "UTC+&8 always"}}}},
    {"Lea&p month", {{{"same", "Counts as the month it &repeats"}, {"split", "Days 16 on count as the &next month"},
                      {"", ""}}}},
}};
// clang-format on


// The solar fields as the date the birth moment takes.
std::string DateText(const ChartInput& input) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", input.solarYear, input.solarMonth, input.solarDay);
    return text;
}

}  // namespace

void CChartDlg::CreateBirthOptions() {
    birthOptionsMenu_ = new QMenu(QStringLiteral("&Birth moment options"), this);
    for (std::size_t i = 0; i < kBirthOptionMenus.size(); ++i) {
        const OptionMenu& option = kBirthOptionMenus[i];
        QMenu* menu = birthOptionsMenu_->addMenu(Latin1(option.title));
        auto* group = new QActionGroup(this);
        group->setExclusive(true);
        for (const OptionItem& item : option.items) {
            if (item.word.empty()) continue;
            QAction* action = menu->addAction(Latin1(item.text));
            action->setCheckable(true);
            action->setData(Latin1(item.word));
            action->setChecked(item.word == option.items[0].word);
            group->addAction(action);
        }
        birthOptions_[i] = group;
    }
}

void CChartDlg::OnBirthOptions() {
    const QWidget* button = Control(kIdBirthOptions);
    birthOptionsMenu_->exec(button->mapToGlobal(QPoint(0, button->height())));
}

void CChartDlg::ConnectBirthFields() {
    placeNames_ = new QStringListModel(this);
    placeCompleter_ = new QCompleter(placeNames_, this);
    placeCompleter_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    placeCompleter_->setCaseSensitivity(Qt::CaseInsensitive);
    auto* place = ControlAs<QLineEdit>(kIdPlace);
    place->setCompleter(placeCompleter_);
    connect(place, &QLineEdit::textEdited, this, &CChartDlg::UpdatePlaceCompletion);
    // Coordinates and zone that came with a person belong to the place as it was.
    connect(place, &QLineEdit::textEdited, this, [this] { placeExact_ = {}; });
    // A typed offset is the user's until cleared; any other change of the moment lets the
    // database fill it again.
    connect(ControlAs<QLineEdit>(kIdUtcOffset), &QLineEdit::textEdited, this,
            [this](const QString& text) { offsetTyped_ = !text.trimmed().isEmpty(); });
    for (int id : {kIdPlace, kIdBirthTime, kIdSolarDay, kIdSolarMonth, kIdSolarYear}) {
        connect(ControlAs<QLineEdit>(id), &QLineEdit::textEdited, this, [this] {
            if (!offsetTyped_) ControlAs<QLineEdit>(kIdUtcOffset)->clear();
        });
    }
}

void CChartDlg::UpdatePlaceCompletion(const QString& typed) {
    QStringList names;
    for (const PlaceName& name : CompletePlaces(typed.toStdString(), 12))
        names.append(QString::fromUtf8(name.text.data(), static_cast<qsizetype>(name.text.size())));
    placeNames_->setStringList(names);
    if (!names.isEmpty()) placeCompleter_->complete();
}

BirthTexts CChartDlg::BirthFieldTexts(bool defaultsAsNoWord) const {
    BirthTexts texts;
    texts.time = ControlAs<QLineEdit>(kIdBirthTime)->text().trimmed().toStdString();
    texts.place = ControlAs<QLineEdit>(kIdPlace)->text().trimmed().toStdString();
    if (offsetTyped_) texts.utcOffset = ControlAs<QLineEdit>(kIdUtcOffset)->text().trimmed().toStdString();
    texts.longitude = placeExact_.longitude;
    texts.latitude = placeExact_.latitude;
    texts.zone = placeExact_.zone;
    std::string* words[] = {&texts.hourBasis, &texts.lateTi, &texts.calendar, &texts.leap};
    for (std::size_t i = 0; i < birthOptions_.size(); ++i) {
        const QAction* checked = birthOptions_[i]->checkedAction();
        if (checked == nullptr || (defaultsAsNoWord && checked == birthOptions_[i]->actions().front())) continue;
        *words[i] = checked->data().toString().toStdString();
    }
    return texts;
}

void CChartDlg::OnOneStep() {
    // Read into copies: a refused field leaves every member as it was.
    ChartInput typed = input_;
    ChartSheet shown = sheet_;
    if (const std::optional<ReadFailure> failure = ReadControls(controls_, typed, shown, display_)) {
        Report(*failure);
        return;
    }
    if (const std::optional<ReadFailure> year = ViewingYearProblem()) {
        Report(*year);
        return;
    }
    BirthTexts texts = BirthFieldTexts();
    texts.date = DateText(typed);
    std::variant<BirthResult, ReadFailure> outcome =
        birthStep_.Resolve(texts, [this](std::string_view text) { return WindowText(text); });
    if (const auto* failure = std::get_if<ReadFailure>(&outcome)) {
        Report(*failure);
        return;
    }
    BirthResult& birth = std::get<BirthResult>(outcome);
    birth.FillChartInput(typed);
    if (const std::optional<ReadFailure> refused = RefusedInput(typed)) {  // the sex, the one field left
        Report(*refused);
        return;
    }
    input_ = typed;
    birthInput_ = typed;
    if (!offsetTyped_)
        ControlAs<QLineEdit>(kIdUtcOffset)->setText(QString::fromStdString(UtcOffsetText(birth.clockOffsetMinutes)));
    birth_ = std::move(birth);
    birthTexts_ = texts;
    Chart();
}

void CChartDlg::OnNow() {
    const std::optional<ClockReading> now = PlaceClockNow();
    if (!now) return;
    const LocalTime& t = now->local;
    ControlAs<QLineEdit>(kIdSolarDay)->setText(QString::number(t.day));
    ControlAs<QLineEdit>(kIdSolarMonth)->setText(QString::number(t.month));
    ControlAs<QLineEdit>(kIdSolarYear)->setText(QString::number(t.year));
    ControlAs<QLineEdit>(kIdBirthTime)->setText(QString::asprintf("%02d:%02d", t.hour, t.minute));
    if (!offsetTyped_) ControlAs<QLineEdit>(kIdUtcOffset)->clear();
    OnOneStep();
}

std::optional<ClockReading> CChartDlg::PlaceClockNow() {
    // The user's offset first, then the zone that came with a person's place, then the place's row.
    int typedOffset = 0;
    if (offsetTyped_ && ParseUtcOffset(ControlAs<QLineEdit>(kIdUtcOffset)->text().trimmed().toStdString(), typedOffset))
        return present_.AtOffset(typedOffset);
    std::string zone = offsetTyped_ ? std::string() : placeExact_.zone;
    if (zone.empty() && !offsetTyped_) {
        if (const Place* place = FindPlace(ControlAs<QLineEdit>(kIdPlace)->text().trimmed().toStdString()))
            zone = std::string(place->zone);
    }
    if (!zone.empty()) {
        Outcome<ClockReading> reading = present_.InZone(zone);
        if (reading) return *reading;
        Report(ReadFailure{kIdPlace, Sentence(WindowText(reading.refusal().reason))});
        return std::nullopt;
    }
    // No clock to read: the one-step command's own refusal of the place or the offset, on
    // today's UTC date, the fields left as they are.
    const LocalTime utc = present_.AtOffset(0).local;
    BirthTexts texts = BirthFieldTexts();
    texts.date = LocalTimeText(utc).substr(0, 10);
    texts.time = LocalTimeText(utc).substr(11);
    std::variant<BirthResult, ReadFailure> outcome =
        birthStep_.Resolve(texts, [this](std::string_view text) { return WindowText(text); });
    if (const auto* failure = std::get_if<ReadFailure>(&outcome)) {
        Report(*failure);
        return std::nullopt;
    }
    return present_.AtOffset(std::get<BirthResult>(outcome).clockOffsetMinutes);
}

}  // namespace orvan
