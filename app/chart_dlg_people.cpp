// The chart window's side of the people list and of the last input: the hooks between
// CChartDlg and CPeoplePanel, and the entry that brings the window back as it was closed.
#include <QPushButton>
#include <QSettings>

#include "app/chart_dlg.h"
#include "app/input_check.h"
#include "app/people_panel.h"
#include "chart/input_names.h"

namespace orvan {

namespace {

constexpr int kPeopleWidth = 150;  // dialog units, beside the chart's 670

}  // namespace

void CChartDlg::UseStore(const WindowStore& store) {
    if (!store.settingsFile.isEmpty()) settings_ = new QSettings(store.settingsFile, QSettings::IniFormat, this);
    if (!store.book.empty()) OpenPeopleBook(store.book);
    RestoreLastInput();
    // Every chart command keeps the input; connected after OnOK, so it runs once OnOK has cast.
    connect(ControlAs<QPushButton>(kIdOk), &QPushButton::clicked, this, &CChartDlg::KeepLastInput);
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
    peoplePanel_ = new CPeoplePanel(std::move(book), std::move(hooks), this);
    PlacePeoplePanel();
}

void CChartDlg::PlacePeoplePanel() {
    const QSize chart = size();
    const int width = units_.ToPixelsX(kPeopleWidth);
    peoplePanel_->setGeometry(chart.width(), 0, width, chart.height());
    setFixedSize(chart.width() + width, chart.height());
}

PersonInput CChartDlg::AsPersonInput(const ChartInput& chart) const { return {chart, std::nullopt}; }

std::optional<PersonInput> CChartDlg::ReadPersonInput() {
    if (const std::optional<ReadFailure> refused = RefusedField(controls_, input_, sheet_, display_)) {
        Report(*refused);
        return std::nullopt;
    }
    if (!UpdateData(true)) return std::nullopt;
    CheckChartInput(input_);  // the engine's names, as a chart of these inputs would keep them
    UpdateData(false);
    return AsPersonInput(input_);
}

void CChartDlg::OpenPerson(const PersonInput& person) {
    input_ = person.chart;
    UpdateData(false);
    OnOK();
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
    if (sheet_.lifePalacePos != kNoPos) FillPerson(AsPersonInput(chartedInput_), last.charted.emplace());
    WriteLastInput(*settings_, last);
}

void CChartDlg::RestoreLastInput() {
    if (settings_ == nullptr) return;
    const std::optional<LastInput> last = ReadLastInput(*settings_);
    if (!last) return;
    if (last->charted) {  // cast as the chart command did, then the typed inputs over it
        input_ = InputOf(*last->charted).chart;
        UpdateData(false);
        OnOK();
    }
    input_ = InputOf(last->typed).chart;
    UpdateData(false);
    if (peoplePanel_ != nullptr) peoplePanel_->SetCurrent(last->typed.id, QString::fromStdString(last->typed.notes));
}

}  // namespace orvan
