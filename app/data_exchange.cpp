// The binding table in its exchange order. The order matters on reading: a failed check
// stops there, so every member later in the table keeps its previous value.
#include "app/data_exchange.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStringList>

namespace orvan {

namespace {

constexpr Member PalaceOf(Branch b) { return {Member::Kind::Palace, PosOf(b)}; }
constexpr Member SmallLimitOf(Branch b) { return {Member::Kind::SmallLimit, PosOf(b)}; }
constexpr Member Text(std::string ChartInput::* m) { return {Member::Kind::InputText, kNoPos, m}; }
constexpr Member Int(int ChartInput::* m) { return {Member::Kind::InputInt, kNoPos, nullptr, m}; }
constexpr Member Sheet(std::string ChartSheet::* m) {
    return {Member::Kind::SheetText, kNoPos, nullptr, nullptr, m};
}
constexpr Check None() { return {}; }
constexpr Check MaxChars(int limit) { return {Check::Kind::MaxChars, limit, 0}; }
constexpr Check IntRange(int low, int high) { return {Check::Kind::IntRange, low, high}; }

}  // namespace

// clang-format off
const std::array<Binding, kBindingCount> kBindings{{
    // order control  member                                      validation when reading
    { 1, 1067, PalaceOf(Branch::Suu),                        None()},
    { 2, 1066, PalaceOf(Branch::Ti),                         None()},
    { 3, 1065, PalaceOf(Branch::Hoi),                        None()},
    { 4, 1063, PalaceOf(Branch::Tuat),                       None()},
    { 5, 1061, PalaceOf(Branch::Dau),                        None()},
    { 6, 1060, PalaceOf(Branch::Than),                       None()},
    { 7, 1059, PalaceOf(Branch::Mui),                        None()},
    { 8, 1058, PalaceOf(Branch::Ngo),                        None()},
    { 9, 1057, PalaceOf(Branch::Ty),                         None()},
    {10, 1056, PalaceOf(Branch::Thin),                       None()},
    {11, 1055, PalaceOf(Branch::Mao),                        None()},
    {12, 1054, PalaceOf(Branch::Dan),                        None()},
    {13, 1029, Text(&ChartInput::yearStem),                  None()},
    {14, 1030, Text(&ChartInput::yearBranch),                MaxChars(4)},
    {15, 1040, Sheet(&ChartSheet::bureau),                   None()},
    {16, 1035, Int(&ChartInput::solarDay),                   IntRange(1, 31)},
    {17, 1042, SmallLimitOf(Branch::Dan),                    None()},
    {18, 1045, SmallLimitOf(Branch::Hoi),                    None()},
    {19, 1044, SmallLimitOf(Branch::Ti),                     None()},
    {20, 1043, SmallLimitOf(Branch::Suu),                    None()},
    {21, 1049, SmallLimitOf(Branch::Mao),                    None()},
    {22, 1050, SmallLimitOf(Branch::Thin),                   None()},
    {23, 1051, SmallLimitOf(Branch::Ty),                     None()},
    {24, 1052, SmallLimitOf(Branch::Ngo),                    None()},
    {25, 1053, SmallLimitOf(Branch::Mui),                    None()},
    {26, 1048, SmallLimitOf(Branch::Than),                   None()},
    {27, 1047, SmallLimitOf(Branch::Dau),                    None()},
    {28, 1046, SmallLimitOf(Branch::Tuat),                   None()},
    {29, 1026, Text(&ChartInput::lunarDay),                  MaxChars(2)},
    {30, 1028, Text(&ChartInput::lunarMonth),                MaxChars(2)},
    {31, 1039, Sheet(&ChartSheet::destinyElement),           None()},
    {32, 1036, Int(&ChartInput::solarMonth),                 IntRange(1, 12)},
    {33, 1001, Text(&ChartInput::name),                      None()},
    {34, 1004, Text(&ChartInput::sex),                       None()},
    {35, 1031, Text(&ChartInput::hour),                      None()},
    {36, 1038, Sheet(&ChartSheet::yinYangLabel),             None()},
    {37, 1037, Int(&ChartInput::solarYear),                  IntRange(0, 2985)},
}};
// clang-format on

QString ShowAsIs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString TooLongMessage(int limit) {
    return QStringLiteral("Please enter no more than %1 characters.").arg(limit);
}
QString NotAnIntegerMessage() { return QStringLiteral("Please enter an integer."); }
QString OutOfRangeMessage(int low, int high) {
    return QStringLiteral("Please enter an integer between %1 and %2.").arg(low).arg(high);
}

namespace {

// An item's text as the engine spells it: its data when it is shown in other letters.
QString ItemKey(const QComboBox* combo, int i) {
    const QVariant key = combo->itemData(i);
    return key.isValid() ? key.toString() : combo->itemText(i);
}

// The text a control holds; for a drop-down list, the text of its edit part (an item shown
// in other letters reads as its own text).
QString TextOf(QWidget* control) {
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        const QString shown = combo->currentText();
        const int i = combo->currentIndex();
        if (i >= 0 && combo->itemText(i) == shown) return ItemKey(combo, i);
        return shown;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
    return {};
}

void SetText(QWidget* control, const QString& text) {
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        for (int i = 0; i < combo->count(); ++i) {
            if (ItemKey(combo, i).startsWith(text, Qt::CaseInsensitive)) {
                combo->setCurrentIndex(i);
                combo->setEditText(combo->itemText(i));
                return;
            }
        }
        combo->setEditText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(text);
        edit->setCursorPosition(0);  // a long text shows its start
    }
}

void ShowPalace(QWidget* control, const PalaceBox& box, const DisplayFn& display) {
    auto* list = qobject_cast<QListWidget*>(control);
    if (list == nullptr) return;
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(box.Size()));
    for (const PalaceLine& line : box.Lines()) lines.append(display(line.Render()));
    list->clear();
    list->addItems(lines);
}

// Whole-text decimal integer, blanks around it allowed; anything else is not an integer.
std::optional<int> ParseInteger(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return value;
}

// A read-only field that still shows its text leaves the text as it is, so a converted
// display never finds its way back into the sheet.
void ReadShown(const QString& shown, std::string& member, const DisplayFn& display) {
    if (shown != display(member)) member = shown.toStdString();
}

}  // namespace

std::optional<ReadFailure> ReadControls(const ControlMap& controls, ChartInput& input, ChartSheet& sheet,
                                        const DisplayFn& display) {
    for (const Binding& b : kBindings) {
        QWidget* control = controls.value(b.control);
        if (control == nullptr) continue;
        const Member& m = b.member;
        const QString text = TextOf(control);
        switch (m.kind) {
            case Member::Kind::Palace: continue;  // binding only
            case Member::Kind::SmallLimit: ReadShown(text, sheet.SmallLimit(m.pos), display); break;
            case Member::Kind::SheetText: ReadShown(text, sheet.*m.sheetText, display); break;
            case Member::Kind::InputText: input.*m.inputText = text.toStdString(); break;
            case Member::Kind::InputInt: {
                const std::optional<int> value = ParseInteger(text);
                if (!value) return ReadFailure{b.control, NotAnIntegerMessage()};
                input.*m.inputInt = *value;
                break;
            }
        }
        const Check& c = b.check;
        if (c.kind == Check::Kind::MaxChars && text.size() > c.low) {
            return ReadFailure{b.control, TooLongMessage(c.low)};
        }
        if (c.kind == Check::Kind::IntRange) {
            const int value = input.*m.inputInt;
            if (value < c.low || value > c.high) return ReadFailure{b.control, OutOfRangeMessage(c.low, c.high)};
        }
    }
    return std::nullopt;
}

namespace {

// Shows one member; input members only when `input` is given.
void ShowMember(QWidget* control, const Member& m, const ChartInput* input, const ChartSheet& sheet,
                const DisplayFn& display) {
    if (input == nullptr && (m.kind == Member::Kind::InputText || m.kind == Member::Kind::InputInt)) return;
    switch (m.kind) {
        case Member::Kind::Palace: ShowPalace(control, sheet.Palace(m.pos), display); break;
        case Member::Kind::SmallLimit: SetText(control, display(sheet.SmallLimit(m.pos))); break;
        case Member::Kind::SheetText: SetText(control, display(sheet.*m.sheetText)); break;
        case Member::Kind::InputText: SetText(control, ShowAsIs(input->*m.inputText)); break;
        case Member::Kind::InputInt: SetText(control, QString::number(input->*m.inputInt)); break;
    }
}

}  // namespace

void ShowMembers(const ControlMap& controls, const ChartInput& input, const ChartSheet& sheet,
                 const DisplayFn& display) {
    for (const Binding& b : kBindings) {
        if (QWidget* control = controls.value(b.control)) ShowMember(control, b.member, &input, sheet, display);
    }
}

void ShowSheet(const ControlMap& controls, const ChartSheet& sheet, const DisplayFn& display) {
    for (const Binding& b : kBindings) {
        if (QWidget* control = controls.value(b.control)) ShowMember(control, b.member, nullptr, sheet, display);
    }
}

void ReadInputsUnchecked(const ControlMap& controls, ChartInput& input) {
    for (const Binding& b : kBindings) {
        QWidget* control = controls.value(b.control);
        if (control == nullptr) continue;
        if (b.member.kind == Member::Kind::InputText) input.*b.member.inputText = TextOf(control).toStdString();
        if (b.member.kind != Member::Kind::InputInt) continue;
        if (const std::optional<int> value = ParseInteger(TextOf(control))) input.*b.member.inputInt = *value;
    }
}

}  // namespace orvan
