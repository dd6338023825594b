// The window lays its controls out from dialog units with the font it uses, so the
// chart keeps the template's proportions whatever that font measures.
#include "app/chart_dlg.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "app/about_dlg.h"
#include "app/chart_app.h"
#include "app/chart_picture.h"
#include "app/input_check.h"
#include "app/picture_name.h"
#include "chart/input_names.h"
#include "chart/viqr_unicode.h"

namespace orvan {

namespace {

QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString InVietnameseLetters(std::string_view viqr) { return QString::fromStdString(ViqrToUnicode(viqr)); }

bool IsTabStop(ControlKind kind) { return kind != ControlKind::Label && kind != ControlKind::GroupBox; }

// A group frame of the classic kind: the line runs through the middle of the title, so
// labels placed just under the title stay inside the frame, as the template expects.
class GroupFrame : public QGroupBox {
public:
    GroupFrame(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QFontMetrics metrics = fontMetrics();
        const int top = metrics.height() / 2;
        const QRect frame = rect().adjusted(0, top, -1, -1);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(frame);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawRect(frame.adjusted(1, 1, 1, 1));
        const int indent = metrics.averageCharWidth() + 2;
        const QRect titleRect(indent, 0, metrics.horizontalAdvance(title()) + 2, metrics.height());
        painter.fillRect(titleRect, palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(titleRect.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, title());
    }
};

}  // namespace

CChartDlg::CChartDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(Latin1(kWindowCaption));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(AppIcon());
    const QFont font = DialogFont();
    setFont(font);
    units_ = DialogBaseUnits::Of(font);
    input_.hour = kHourItems[0];  // the list's Ti item, so the list shows it selected
    setFixedSize(units_.ToPixelsX(kChartWidth), units_.ToPixelsY(kChartHeight));
    CreateControls();
    CreateMenu();
    UpdateData(false);
}

void CChartDlg::CreateControls() {
    QWidget* previousStop = nullptr;
    for (const ControlRow& row : kChartTemplate) {
        QWidget* control = CreateControl(row);
        if (row.id != kIdStatic) controls_.insert(row.id, control);
        if (IsTabStop(row.kind)) {
            if (previousStop != nullptr) setTabOrder(previousStop, control);
            previousStop = control;
        }
    }
}

QWidget* CChartDlg::CreateControl(const ControlRow& row) {
    const QRect rect = units_.ToPixels(row);
    switch (row.kind) {
        case ControlKind::DefaultButton:
        case ControlKind::Button:
        case ControlKind::DisabledButton: {
            auto* button = new QPushButton(row.Text(), this);
            button->setGeometry(rect);
            button->setDefault(row.kind == ControlKind::DefaultButton);
            button->setEnabled(row.kind != ControlKind::DisabledButton);
            if (row.id == kIdOk) connect(button, &QPushButton::clicked, this, &CChartDlg::OnOK);
            if (row.id == kIdConvert) connect(button, &QPushButton::clicked, this, &CChartDlg::OnConvert);
            return button;
        }
        case ControlKind::Edit:
        case ControlKind::ReadOnly: {
            auto* edit = new QLineEdit(this);
            edit->setGeometry(rect);
            if (row.kind == ControlKind::ReadOnly) {
                edit->setReadOnly(true);
                edit->setFrame(false);
                // A frameless edit still paints its base; these fields lie on the window.
                QPalette palette = edit->palette();
                palette.setColor(QPalette::Base, palette.color(QPalette::Window));
                edit->setPalette(palette);
            }
            return edit;
        }
        case ControlKind::DropDown: {
            auto* combo = new QComboBox(this);
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setCompleter(nullptr);  // the typed text stays exactly as typed
            for (std::string_view item : DropDownItems(row.id)) combo->addItem(Latin1(item));
            // The template height is that of the opened list, edit part included.
            const int closedHeight = combo->sizeHint().height();
            combo->setGeometry(rect.x(), rect.y(), rect.width(), closedHeight);
            const int itemHeight = std::max(1, combo->fontMetrics().height());
            combo->setMaxVisibleItems(std::max(1, (rect.height() - closedHeight) / itemHeight));
            return combo;
        }
        case ControlKind::GroupBox: {
            auto* group = new GroupFrame(row.Text(), this);
            group->setGeometry(rect);
            // A frame drawn around controls made before it: below them, and not in the way of clicks.
            group->lower();
            group->setAttribute(Qt::WA_TransparentForMouseEvents);
            return group;
        }
        case ControlKind::PalaceList: {
            auto* list = new QListWidget(this);
            list->setGeometry(rect);
            list->setSelectionMode(QAbstractItemView::MultiSelection);
            list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            list->setTextElideMode(Qt::ElideNone);
            list->setUniformItemSizes(true);
            list->setSortingEnabled(false);
            return list;
        }
        case ControlKind::Label:
        case ControlKind::Icon:
        default: {
            auto* label = new QLabel(row.Text(), this);
            label->setGeometry(rect);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            return label;
        }
    }
}

void CChartDlg::CreateMenu() {
    contextMenu_ = new QMenu(this);
    lettersAction_ = contextMenu_->addAction(QStringLiteral("&Vietnamese letters"));
    lettersAction_->setCheckable(true);
    lettersAction_->setChecked(false);
    connect(lettersAction_, &QAction::toggled, this, &CChartDlg::OnVietnameseLetters);
    contextMenu_->addSeparator();
    contextMenu_->addAction(QStringLiteral("Save chart as &PNG..."), this, &CChartDlg::OnSavePng);
    contextMenu_->addAction(QStringLiteral("Save chart as P&DF..."), this, &CChartDlg::OnSavePdf);
    contextMenu_->addAction(QStringLiteral("P&rint chart..."), this, &CChartDlg::OnPrint);
    aboutAction_ = new QAction(Latin1(kAboutItemText), this);
    aboutAction_->setShortcut(QKeySequence(Qt::Key_F1));
    connect(aboutAction_, &QAction::triggered, this, [this] { OnSysCommand(kIdmAboutBox); });
    addAction(aboutAction_);  // so F1 works without the menu
    contextMenu_->addSeparator();
    contextMenu_->addAction(aboutAction_);
}

void CChartDlg::contextMenuEvent(QContextMenuEvent* event) {
    contextMenu_->exec(event->globalPos());
    event->accept();
}

bool CChartDlg::UpdateData(bool saveAndValidate) {
    if (!saveAndValidate) {
        ShowMembers(controls_, input_, sheet_, display_);
        return true;
    }
    const std::optional<ReadFailure> failure = ReadControls(controls_, input_, sheet_, display_);
    if (!failure) return true;
    Report(*failure);
    return false;
}

void CChartDlg::Report(const ReadFailure& failure) {
    MessageBox(failure.message);
    if (QWidget* control = Control(failure.control)) {
        control->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
        if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit()) combo->lineEdit()->selectAll();
    }
}

void CChartDlg::MessageBox(const QString& text) { messageBox_(this, text); }

void CChartDlg::OnOK() {
    // A field that would chart only partly is refused before anything is read.
    if (const std::optional<ReadFailure> refused = RefusedField(controls_, input_, sheet_, display_)) {
        Report(*refused);
        return;
    }
    UpdateData(true);  // a failed check is reported; the chart is built from the members as they stand
    CheckChartInput(input_);  // passes, as the same texts just did: writes back the engine's names
    if (BuildChart(input_, sheet_) == ChartResult::Rejected) {
        MessageBox(Latin1(kRejectedMessage));
        return;
    }
    chartedInput_ = input_;
    UpdateData(false);
}

void CChartDlg::OnConvert() {
    UpdateData(true);
    // The message keeps its text; the file and the reason go on the line below it.
    std::string message;
    const ConversionOutcome outcome =
        ConvertSolarToLunarDetailed(input_, [&message](std::string_view text) { message = text; }, calendarFile_);
    if (!message.empty()) {
        if (!outcome.loadError.empty()) message += "\n" + outcome.loadError;
        MessageBox(QString::fromLocal8Bit(message.data(), static_cast<qsizetype>(message.size())));
    }
    UpdateData(false);
}

void CChartDlg::OnSysCommand(int id) {
    if ((id & 0xFFF0) != kIdmAboutBox) return;
    CAboutDlg about(this);
    about.exec();
}

void CChartDlg::OnVietnameseLetters(bool on) {
    display_ = on ? DisplayFn(InVietnameseLetters) : DisplayFn(ShowAsIs);
    ShowSheet(controls_, sheet_, display_);
}

bool CChartDlg::SavePng(const QString& file, QString* error) const {
    return WriteChartPng(file, chartedInput_, sheet_, display_, error);
}
bool CChartDlg::SavePdf(const QString& file, QString* error) const {
    return WriteChartPdf(file, chartedInput_, sheet_, display_, error);
}
bool CChartDlg::Print(QPrinter& printer) const { return PrintChart(printer, chartedInput_, sheet_, display_); }

void CChartDlg::OnSavePng() {
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Save chart as PNG"),
                                                      DefaultPicturePath(chartedInput_, QStringLiteral("png")),
                                                      QStringLiteral("PNG pictures (*.png)"));
    QString error;
    if (!file.isEmpty() && !SavePng(file, &error)) MessageBox(QStringLiteral("Could not write %1\n%2").arg(file, error));
}

void CChartDlg::OnSavePdf() {
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Save chart as PDF"),
                                                      DefaultPicturePath(chartedInput_, QStringLiteral("pdf")),
                                                      QStringLiteral("PDF documents (*.pdf)"));
    QString error;
    if (!file.isEmpty() && !SavePdf(file, &error)) MessageBox(QStringLiteral("Could not write %1\n%2").arg(file, error));
}

void CChartDlg::OnPrint() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    if (!Print(printer)) MessageBox(QStringLiteral("Could not print the chart"));
}

}  // namespace orvan
