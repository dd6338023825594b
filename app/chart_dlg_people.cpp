// The chart window's side of the people list and of the last input: the hooks between
// CChartDlg and CPeoplePanel, and the entry that brings the window back as it was closed.
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include "app/chart_dlg.h"
#include "app/input_check.h"
#include "app/people_panel.h"
#include "app/window_settings.h"

namespace orvan {

namespace {

constexpr int kPeopleWidth = 160;  // dialog units, beside the chart's 670: room for "Lưu thành người mới"

// A date, a time and a place: cast as the one-step command does, else from the lunar fields.
bool HasBirthMoment(const WindowInput& in) {
    return in.chart.solarYear > 0 && !in.birth.time.empty() && !in.birth.place.empty();
}

WindowInput WindowInputOf(const store::Person& person) {
    const PersonInput input = InputOf(person);
    return {input.chart, input.birth.value_or(BirthTexts{}), QString()};
}

}  // namespace

void CChartDlg::UseStore(const WindowStore& store) {
    if (store.keepLastInput) {
        settings_ = OpenSettings().release();
        settings_->setParent(this);
        oldSettingsFile_ = store.oldSettingsFile;
    }
    if (!store.book.empty()) OpenPeopleBook(store.book);
    RestoreLastInput();
    // Every chart command keeps the input; connected after the command's own slot, so it runs
    // once the chart is cast.
    for (int id : {kIdOk, kIdOneStep, kIdNow})
        connect(ControlAs<QPushButton>(id), &QPushButton::clicked, this, &CChartDlg::KeepLastInput);
}

void CChartDlg::OpenPeopleBook(const std::filesystem::path& file) {
    std::unique_ptr<store::PeopleBook> book;
    if (const store::BookStatus status = store::PeopleBook::Open(file, book); !status.ok()) {
        MessageBox(QString::fromStdString(status.message) + QStringLiteral("\nThe window works on without the people list."));
        return;
    }
    CPeoplePanel::Hooks hooks;
    hooks.readInput = [this] { return ReadPersonInput(); };
    hooks.open = [this](const PersonInput& person) { OpenPerson(person); };
    hooks.message = [this](const QString& text) { MessageBox(text); };
    hooks.text = [this](std::string_view text) { return WindowText(text); };
    hooks.chartText = [this](std::string_view text) { return display_(text); };
    peoplePanel_ = new CPeoplePanel(std::move(book), std::move(hooks), this);
    PlacePeoplePanel();
}

void CChartDlg::PlacePeoplePanel() {
    peoplePanel_->resize(units_.ToPixelsX(kPeopleWidth), height());
    SetSidePanel(peoplePanel_);
}

// A default option is kept as no word, as `orvan-cli people add` keeps it: the book then
// follows the default rather than the word of the day it was saved.
PersonInput CChartDlg::AsPersonInput(const ChartInput& chart) const { return {chart, BirthFieldTexts(true)}; }

std::optional<PersonInput> CChartDlg::ReadPersonInput() {
    // Checked by the core as the chart command would check it; a refusal changes nothing.
    ChartInput typed = input_;
    ChartSheet shown = sheet_;
    ReadControls(controls_, typed, shown, display_);  // a failed platform check is the reading's to report
    cast::Request request;
    request.input = typed;
    request.sawLunar = true;
    if (const std::optional<Refusal> refused = caster_.RunInto(request, next_)) {
        Report(*refused);
        return std::nullopt;
    }
    if (!UpdateData(true)) return std::nullopt;
    input_ = next_.input;  // the engine's names, as a chart of these inputs would keep them
    UpdateData(false);
    return AsPersonInput(input_);
}

void CChartDlg::CastInputs(const WindowInput& in) {
    WriteInputs(in);
    if (HasBirthMoment(in)) OnOneStep();
    else OnOK();
}

void CChartDlg::OpenPerson(const PersonInput& person) {
    CastInputs({person.chart, person.birth.value_or(BirthTexts{}), QString()});
    KeepLastInput();
}

void CChartDlg::KeepLastInput() {
    if (settings_ == nullptr) return;
    ChartInput typed = input_;
    ReadInputsUnchecked(controls_, typed);
    LastInput last;
    FillPerson(AsPersonInput(typed), last.typed);
    if (peoplePanel_ != nullptr) {
        last.typed.id = peoplePanel_->CurrentId();
        last.typed.notes = peoplePanel_->Notes().toStdString();
    }
    if (sheet_.lifePalacePos != kNoPos) FillPerson({chartedInput_, chartedBirth_}, last.charted.emplace());
    settings_->beginGroup(QLatin1String(kLastInputGroup));
    WriteLastInput(*settings_, last);
    settings_->endGroup();
}

void CChartDlg::RestoreLastInput() {
    if (settings_ == nullptr) return;
    settings_->beginGroup(QLatin1String(kLastInputGroup));
    std::optional<LastInput> last = ReadLastInput(*settings_);
    settings_->endGroup();
    if (!last && !oldSettingsFile_.isEmpty()) {
        QSettings old(oldSettingsFile_, QSettings::IniFormat);
        last = ReadLastInput(old);
    }
    if (!last) return;
    if (last->charted) CastInputs(WindowInputOf(*last->charted));  // the chart as it was cast
    // Then the typed inputs over it; the chart shown keeps its birth moment.
    ShowInputs(WindowInputOf(last->typed));
    ShowDatabaseOffset();
    if (peoplePanel_ != nullptr) peoplePanel_->SetCurrent(last->typed.id, QString::fromStdString(last->typed.notes));
}

// The clocks' offset the chart's moment was read with, as the one-step command showed it,
// while the moment typed is still that one and no offset was typed.
void CChartDlg::ShowDatabaseOffset() {
    if (!birth_ || offsetTyped_) return;
    const BirthTexts typed = BirthFieldTexts();
    const ChartInput& solar = chartedInput_;
    if (typed.time != chartedBirth_.time || typed.place != chartedBirth_.place || input_.solarDay != solar.solarDay ||
        input_.solarMonth != solar.solarMonth || input_.solarYear != solar.solarYear)
        return;
    ControlAs<QLineEdit>(kIdUtcOffset)->setText(QString::fromStdString(UtcOffsetText(birth_->clockOffsetMinutes)));
}

}  // namespace orvan
