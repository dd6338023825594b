#pragma once
// The chart window (dialog 102): the input controls, the twelve palace lists around the
// centre, and the two commands. It owns the ChartInput and ChartSheet for its whole life.

#include <QDialog>
#include <QHash>

#include <filesystem>

#include "app/data_exchange.h"
#include "app/dialog_template.h"
#include "app/message_box.h"
#include "app/person_input.h"
#include "app/window_store.h"
#include "calendar/solar_to_lunar.h"
#include "chart/chart_sheet.h"

class QAction;
class QMenu;
class QPrinter;
class QSettings;

namespace orvan {

class CPeoplePanel;

class CChartDlg : public QDialog {
    Q_OBJECT
public:
    explicit CChartDlg(QWidget* parent = nullptr);

    // The control with a template id, or nullptr.
    QWidget* Control(int id) const { return controls_.value(id); }
    template <class T>
    T* ControlAs(int id) const {
        return qobject_cast<T*>(Control(id));
    }

    const ChartInput& Input() const { return input_; }
    const ChartSheet& Sheet() const { return sheet_; }
    const DialogBaseUnits& BaseUnits() const { return units_; }
    QMenu* ContextMenu() const { return contextMenu_; }
    QAction* LettersAction() const { return lettersAction_; }

    // Seams: the message box, and the calendar file (by default "date.dat", relative).
    void SetMessageBox(MessageBoxFn fn) { messageBox_ = std::move(fn); }
    void SetCalendarFile(std::filesystem::path file) { calendarFile_ = std::move(file); }

    // true reads the controls into the members (reporting a failed check, focusing its
    // control and returning false); false shows the members in the controls.
    bool UpdateData(bool saveAndValidate);
    void MessageBox(const QString& text);

    // The last chart as a picture, from the birth data it was built from; false when
    // the file or printer could not be written.
    bool SavePng(const QString& file, QString* error = nullptr) const;
    bool SavePdf(const QString& file, QString* error = nullptr) const;
    bool Print(QPrinter& printer) const;

    // People and the last input (chart_dlg_people.cpp). The program calls UseStore once,
    // before the window opens: the people list goes beside the chart, and the last input and
    // chart come back. Without it the window keeps nothing between runs.
    void UseStore(const WindowStore& store);
    CPeoplePanel* PeoplePanel() const { return peoplePanel_; }

public Q_SLOTS:
    void OnOK();                 // "La^'y So^'", also Enter
    void OnConvert();            // "DL --> AL"
    void OnSysCommand(int id);   // window-menu commands: the About box
    void OnVietnameseLetters(bool on);  // shows the sheet in Vietnamese letters or in VIQR
    void OnSavePng();
    void OnSavePdf();
    void OnPrint();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void done(int result) override;  // keeps the last input, whichever way the window closes

private:
    void CreateControls();
    QWidget* CreateControl(const ControlRow& row);
    void CreateMenu();
    void Report(const ReadFailure& failure);  // its message, then the focus on its control

    // People and the last input (chart_dlg_people.cpp).
    void OpenPeopleBook(const std::filesystem::path& file);
    void PlacePeoplePanel();
    PersonInput AsPersonInput(const ChartInput& chart) const;  // with the birth-moment texts
    std::optional<PersonInput> ReadPersonInput();  // as the chart command reads; nothing when refused
    void OpenPerson(const PersonInput& person);     // shows and casts
    void KeepLastInput();
    void RestoreLastInput();

    DialogBaseUnits units_;
    ControlMap controls_;
    ChartInput input_;
    ChartSheet sheet_;
    ChartInput chartedInput_;  // what the sheet was built from
    DisplayFn display_ = ShowAsIs;
    MessageBoxFn messageBox_ = ShowMessageBox;
    std::filesystem::path calendarFile_ = kCalendarFileName;
    QMenu* contextMenu_ = nullptr;
    QAction* aboutAction_ = nullptr;
    QAction* lettersAction_ = nullptr;
    CPeoplePanel* peoplePanel_ = nullptr;
    QSettings* settings_ = nullptr;  // the last input; null: nothing kept
};

}  // namespace orvan
