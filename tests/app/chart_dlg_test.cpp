// The chart window as a user drives it: typed input, Enter, the two commands, the
// validation messages and what each leaves in the members and the controls.
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "app/about_dlg.h"
#include "app/layers_panel.h"
#include "app/chart_dlg.h"
#include "tests/app/list_lines.h"
#include "app/message_box.h"

namespace orvan {
namespace {

// Reads each byte as one Latin-1 character and takes the length from the view, so spaces survive
// and no terminating zero is needed. Comparisons between sheet texts and control texts go through
// it.
QString Q(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

// A window whose message boxes are answered at once and remembered.
class ChartWindow : public ::testing::Test {
protected:
    // Without this a refusal would open a modal box and the test would wait there for an answer.
    // Each box becomes one entry in messages instead, so counting entries counts boxes.
    void SetUp() override {
        dlg.SetMessageBox([this](QWidget*, const QString& text) { messages.push_back(text.toStdString()); });
    }

    // The code relies on ControlAs giving null when the control is of another type. An id that is
    // no drop-down list must therefore be a line edit, because the second lookup is used
    // unchecked.
    QString TextOf(int id) const {
        if (auto* combo = dlg.ControlAs<QComboBox>(id)) return combo->currentText();
        return dlg.ControlAs<QLineEdit>(id)->text();
    }
    // Typing into a drop-down list has to reach the line edit inside it, so that part is returned
    // for a combo box. For a palace list there is no such part and the result is not usable.
    QLineEdit* EditPart(int id) const {
        if (auto* combo = dlg.ControlAs<QComboBox>(id)) return combo->lineEdit();
        return dlg.ControlAs<QLineEdit>(id);
    }
    // Replaces the control's text by typing, as a user would.
    void Type(int id, const QString& text) {
        // Deleting the selection first means an empty text leaves the field empty. Keys, unlike
        // setText, also set off what listens to user edits, such as completion.
        QLineEdit* edit = EditPart(id);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        for (const QChar c : text) {
            // For "Tý" the T goes through keyClicks, while the ý (U+00FD) is above 0x7F and goes
            // out as a key event that carries its own text.
            if (c.unicode() < 0x80) {
                QTest::keyClicks(edit, QString(c));
            } else {  // a letter no key of the test keyboard carries, as an input method sends it
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
        }
    }
    // click() works on a window that has not been shown, so tests that need neither focus nor a
    // picture can skip show().
    void PressOk() { dlg.ControlAs<QPushButton>(kIdOk)->click(); }
    QStringList ListLines(int id) const { return apptest::ListLines(dlg, id); }

    CChartDlg dlg;
    // In the order the boxes appeared. Nothing empties it between steps, so a test that looks at
    // several refusals in turn has to clear it itself.
    std::vector<std::string> messages;
};

// Palace list and small-limit field of each palace, with the first line of the palace and
// the small-limit text of the initial chart.
struct PalaceCase {
    Branch palace;
    // Control ids. The lists run from 1054 to 1067 without 1062 and 1064, and the small-limit
    // fields follow another order, so neither can be computed from the branch and the table spells
    // both out.
    int list;
    int smallLimitField;
    const char* firstLine;
    const char* smallLimit;
};
// In this chart every small limit lies two branches after its palace: Dan has Thin, Tuat wraps
// round to Ti, Suu has Mao. The first row is list 1054, which other tests look at to see whether a
// chart was drawn.
constexpr PalaceCase kInitialPalaces[] = {
    {Branch::Dan, 1054, 1042, "ME^NH", "Thin"},     {Branch::Mao, 1055, 1049, "PHU.", "Ty"},
    {Branch::Thin, 1056, 1050, "PHU'C", "Ngo"},     {Branch::Ty, 1057, 1051, "DIE^`N", "Mui"},
    {Branch::Ngo, 1058, 1052, "QUAN", "Than"},      {Branch::Mui, 1059, 1053, "NO^", "Dau"},
    {Branch::Than, 1060, 1048, "THIE^N DI", "Tuat"}, {Branch::Dau, 1061, 1047, "TA^.T", "Hoi"},
    {Branch::Tuat, 1063, 1046, "TA`I", "Ti"},       {Branch::Hoi, 1065, 1045, "TU*?", "Suu"},
    {Branch::Ti, 1066, 1044, "PHU THE^", "Dan"},    {Branch::Suu, 1067, 1043, "HUYNH", "Mao"},
};

// The window is neither shown nor charted here, so what is checked is what the constructor leaves
// behind.
TEST_F(ChartWindow, StartState) {
    EXPECT_EQ(dlg.windowTitle(), "Orvan 1.0");
    EXPECT_TRUE(dlg.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(dlg.windowFlags() & Qt::WindowMaximizeButtonHint);
    // The classic size opens first, and is the smallest; the window grows from there.
    EXPECT_EQ(dlg.size(), QSize(dlg.BaseUnits().ToPixelsX(670), dlg.BaseUnits().ToPixelsY(430)));
    EXPECT_EQ(dlg.minimumSize(), dlg.size());
    EXPECT_GT(dlg.maximumSize().width(), dlg.size().width());
    // The classic controls stand where the template puts them.
    EXPECT_EQ(dlg.Control(1057)->geometry(), dlg.BaseUnits().ToPixels(6, 6, 164, 104));
    // The expected rectangle goes through the window's own BaseUnits, so it is stated in template
    // units and holds at whatever pixel scale the window works with.
    EXPECT_EQ(dlg.Control(kIdOk)->geometry(), dlg.BaseUnits().ToPixels(354, 271, 50, 14));

    struct Shown { int id; const char* text; int index; };  // index -1: not a drop-down list
    const Shown kStart[] = {
        {1029, "Giap", 0}, {1030, "Ti", 0}, {1026, "1", 0}, {1028, "1", 0}, {1004, "Nam", 0},
        {1031, "23:00 - 0:59 (Ti)", 0}, {1035, "1", -1}, {1036, "1", -1},
        {1001, "", -1}, {1038, "", -1}, {1039, "", -1}, {1040, "", -1},
    };
    for (const Shown& s : kStart) {
        SCOPED_TRACE(s.id);
        EXPECT_EQ(TextOf(s.id), s.text);
        // The guard keeps line edits out, since for them the cast to a combo box gives null.
        if (s.index >= 0) {
            EXPECT_EQ(dlg.ControlAs<QComboBox>(s.id)->currentIndex(), s.index);
        }
    }
    // The solar year starts at this year, not 0.
    EXPECT_EQ(TextOf(1037), QString::number(QDate::currentDate().year()));
    // The year is checked in the member as well as in the control, because a chart or a conversion
    // works from the members.
    EXPECT_EQ(dlg.Input().solarYear, QDate::currentDate().year());
    for (const PalaceCase& p : kInitialPalaces) {
        SCOPED_TRACE(p.list);
        // The lists stay empty until the chart command runs, so other tests can take an empty list
        // as the sign that nothing was charted.
        EXPECT_EQ(dlg.ControlAs<QListWidget>(p.list)->count(), 0);
        EXPECT_EQ(TextOf(p.smallLimitField), "");
    }

    struct Items { int id; int count; const char* first; const char* last; };
    const Items kItems[] = {
        {1004, 2, "Nam", "Nu"}, {1026, 30, "1", "30"}, {1028, 12, "1", "12"},
        {1029, 10, "Giap", "Qui"}, {1030, 12, "Ti", "Hoi"}, {1031, 12, "23:00 - 0:59 (Ti)", "21:00 - 22:59 (Hoi)"},
    };
    for (const Items& it : kItems) {
        SCOPED_TRACE(it.id);
        const auto* combo = dlg.ControlAs<QComboBox>(it.id);
        ASSERT_EQ(combo->count(), it.count);
        EXPECT_EQ(combo->itemText(0), it.first);
        EXPECT_EQ(combo->itemText(it.count - 1), it.last);
        // EditPart depends on this: a combo box that is not editable has no line edit, and typing
        // into it would go through a null pointer.
        EXPECT_TRUE(combo->isEditable());
    }

    QStringList groupTitles;
    for (const QGroupBox* group : dlg.findChildren<QGroupBox*>()) groupTitles.append(group->title());
    // The trailing space belongs to the title. The comparison is exact, so trimming the text would
    // fail here.
    EXPECT_TRUE(groupTitles.contains("Du*o*ng Lich ")) << groupTitles.join('|').toStdString();
    EXPECT_TRUE(groupTitles.contains("A^m Lich"));
    EXPECT_EQ(dlg.ControlAs<QPushButton>(kIdOk)->text(), "La^'y So^'");
    // In a QDialog the default button is what Enter presses, which is how Enter in a field becomes
    // the chart command.
    EXPECT_TRUE(dlg.ControlAs<QPushButton>(kIdOk)->isDefault());
    EXPECT_EQ(dlg.ControlAs<QPushButton>(kIdConvert)->text(), "DL --> AL");
    EXPECT_TRUE(dlg.ControlAs<QLineEdit>(1038)->isReadOnly());
    EXPECT_FALSE(dlg.ControlAs<QLineEdit>(1038)->hasFrame());
    EXPECT_EQ(dlg.ControlAs<QListWidget>(1054)->selectionMode(), QAbstractItemView::MultiSelection);
}

// Tab stops follow the template; labels and group boxes are none, "Giai?" is disabled.
TEST_F(ChartWindow, TabOrderIsTemplateOrder) {
    // The walk below starts at the OK button, so its id, 1, comes first.
    const int kOrder[] = {1,    1001, 1004, 1026, 1028, 1029, 1030, 1031, 1035, 1036, 1037, 1038, 1039,
                          1040, 1041, 1042, 1043, 1044, 1045, 1046, 1047, 1048, 1049, 1050, 1051, 1052,
                          1053, 1054, 1055, 1056, 1057, 1058, 1059, 1060, 1061, 1063, 1065, 1066, 1067};
    std::vector<int> chain;
    QWidget* w = dlg.Control(kIdOk);
    // The focus chain is a ring, and the walk ends when it is back at the OK button. It has to be
    // a do-while, because the start already meets that end condition. The size limit stops a ring
    // that keeps passing listed controls without returning to OK.
    do {
        // The parent test leaves out inner widgets, such as the line edit of a combo box, which
        // are in the focus chain too but belong to their control.
        const bool stop = (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->parentWidget() == &dlg;
        if (stop) {
            // A stop whose id is not in kOrder is passed over. The test therefore fixes the order
            // of the listed controls among themselves and says nothing about other controls
            // between them.
            for (int id : kOrder) {
                if (dlg.Control(id) == w) chain.push_back(id);
            }
        }
        w = w->nextInFocusChain();
    } while (w != dlg.Control(kIdOk) && chain.size() < 100);
    EXPECT_EQ(chain, std::vector<int>(std::begin(kOrder), std::end(kOrder)));
}

// Nothing is typed, so this charts the start values that StartState checks: Giap Ti, day 1, month
// 1, Nam, the Ti hour.
TEST_F(ChartWindow, InitialChartFillsListsAndFields) {
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    PressOk();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(TextOf(1038), "Duong Nam");
    EXPECT_EQ(TextOf(1039), "Kim Me^.nh");
    EXPECT_EQ(TextOf(1040), "HOA? LU.C CU.C");
    for (const PalaceCase& p : kInitialPalaces) {
        SCOPED_TRACE(p.firstLine);
        const QStringList lines = ListLines(p.list);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.front(), p.firstLine);
        EXPECT_EQ(TextOf(p.smallLimitField), p.smallLimit);
        // Every line as the sheet holds it, leading and trailing spaces included.
        QStringList expected;
        // The first line of each palace is pinned by the table, the others only against the sheet.
        // A wrong star in the sheet would pass here; a line lost, trimmed or reordered on its way
        // to the list would not.
        for (const PalaceLine& line : dlg.Sheet().Palace(p.palace).Lines()) expected.append(Q(line.Render()));
        EXPECT_EQ(lines, expected);
    }
    EXPECT_EQ(ListLines(1054).mid(0, 3), QStringList({"ME^NH", "(THA^N)", QString(28, ' ')}));
    // Leading and trailing blanks are part of a line: 27 spaces stand before this text and one
    // after it.
    EXPECT_EQ(ListLines(1057).at(2), QString(27, ' ') + "PHA' QUA^N ");

    QDir().mkpath("screenshots");
    EXPECT_TRUE(dlg.grab().save("screenshots/chart.png"));
}

// Enter anywhere is the chart command: the name field, a drop-down list, a palace list.
TEST_F(ChartWindow, EnterCharts) {
    dlg.show();
    // The keyboard focus only takes effect in an active window, so waiting for the window to be
    // exposed would not be enough here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    const int kFields[] = {kIdName, kIdYearStem, 1054};
    for (int id : kFields) {
        SCOPED_TRACE(id);
        // Emptied in each round, otherwise the lines left by the round before would pass for a new
        // chart.
        dlg.ControlAs<QListWidget>(1054)->clear();
        // A palace list takes the key itself, since it has no line edit for EditPart to return.
        QWidget* target = id == 1054 ? dlg.Control(id) : EditPart(id);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        // value(0) gives an empty string for an empty list, so a chart that was not drawn fails
        // the comparison instead of stopping the program.
        EXPECT_EQ(ListLines(1054).value(0), "ME^NH");
    }
    EXPECT_TRUE(messages.empty());
}

// A failed check is reported once, takes the focus, and stops the reading: members after
// it keep their previous values; the chart is still built from what was read.
struct ReadCase {
    int control;
    const char* typed;
    const char* message;
    // Names separated by single spaces. The failing member itself is listed when its number was
    // stored before the range check refused it.
    const char* updated;  // members that took their new text, in exchange order
};
// Text that is no number leaves its member alone, while a number out of range is stored and then
// refused. With "abc" in 1035 solarDay keeps its old value; with "32" it becomes 32. In both cases
// lunarDay, which is read later, stays as it was.
const ReadCase kReadCases[] = {
    {1035, "abc", "Please enter an integer.", "yearStem yearBranch"},
    {1035, "32", "Please enter an integer between 1 and 31.", "yearStem yearBranch solarDay"},
    {1036, "0", "Please enter an integer between 1 and 12.",
     "yearStem yearBranch solarDay lunarDay lunarMonth solarMonth"},
    {1036, "", "Please enter an integer.", "yearStem yearBranch solarDay lunarDay lunarMonth"},
    {1037, "3000", "Please enter an integer between 0 and 2985.",
     "yearStem yearBranch solarDay lunarDay lunarMonth solarMonth name sex hour solarYear"},
    {1037, "-1", "Please enter an integer between 0 and 2985.",
     "yearStem yearBranch solarDay lunarDay lunarMonth solarMonth name sex hour solarYear"},
};

TEST_F(ChartWindow, FailedCheckStopsReading) {
    // Taken from the fixture's window, which nobody has typed into. It stands for the start values
    // of each new window in the loop, as they all begin alike.
    const ChartInput before = dlg.Input();
    ChartInput typed;  // a valid chart input different from the start in every field
    typed.name = "Lan";
    typed.sex = "Nu";
    typed.lunarDay = "5";
    typed.lunarMonth = "3";
    typed.yearStem = "Binh";
    typed.yearBranch = "Dan";
    typed.hour = "03:00 - 04:59 (Dan)";
    typed.solarDay = 15;
    typed.solarMonth = 6;
    typed.solarYear = 1990;

    // Exactly one of the two member pointers is set in each row, and the loops below test text to
    // know whether the field is a string or a number.
    struct Field { const char* member; int control; std::string ChartInput::* text; int ChartInput::* number; };
    const Field kFields[] = {
        {"yearStem", 1029, &ChartInput::yearStem, nullptr},   {"yearBranch", 1030, &ChartInput::yearBranch, nullptr},
        {"solarDay", 1035, nullptr, &ChartInput::solarDay},   {"lunarDay", 1026, &ChartInput::lunarDay, nullptr},
        {"lunarMonth", 1028, &ChartInput::lunarMonth, nullptr}, {"solarMonth", 1036, nullptr, &ChartInput::solarMonth},
        {"name", 1001, &ChartInput::name, nullptr},           {"sex", 1004, &ChartInput::sex, nullptr},
        {"hour", 1031, &ChartInput::hour, nullptr},           {"solarYear", 1037, nullptr, &ChartInput::solarYear},
    };
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(std::to_string(c.control) + " '" + c.typed + "'");
        // A new window for each row, so members that an earlier row changed cannot be mistaken for
        // ones this row read.
        CChartDlg window;
        std::vector<std::string> seen;
        window.SetMessageBox([&seen](QWidget*, const QString& text) { seen.push_back(text.toStdString()); });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        for (const Field& f : kFields) {
            auto* combo = window.ControlAs<QComboBox>(f.control);
            QLineEdit* edit = combo ? combo->lineEdit() : window.ControlAs<QLineEdit>(f.control);
            // The control under test gets the bad text and the others their new valid value, so
            // any member still holding its old value was not reached.
            const QString text = f.control == c.control ? QString(c.typed)
                                 : f.text             ? QString::fromStdString(typed.*f.text)
                                                      : QString::number(typed.*f.number);
            edit->setText(text);
        }
        window.ControlAs<QPushButton>(kIdOk)->click();

        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], c.message);
        EXPECT_EQ(QApplication::focusWidget(), window.Control(c.control));
        // The spaces at both ends let the first and last names match like those between them, as
        // whole words only.
        const std::string updated = std::string(" ") + c.updated + " ";
        for (const Field& f : kFields) {
            SCOPED_TRACE(f.member);
            const bool isNew = updated.find(std::string(" ") + f.member + " ") != std::string::npos;
            const bool failed = f.control == c.control;
            if (f.text) {
                const std::string expected = failed && isNew ? c.typed : isNew ? typed.*f.text : before.*f.text;
                EXPECT_EQ(window.Input().*f.text, expected);
            } else {
                // stoi runs only when the row lists the failing member as updated, so "abc" and
                // the empty text never reach it. For "3000" in 1037 the expected solarYear is
                // 3000, out of range but stored.
                const int expected = failed && isNew ? std::stoi(c.typed) : isNew ? typed.*f.number : before.*f.number;
                EXPECT_EQ(window.Input().*f.number, expected);
            }
        }
        // The chart ran on the members as they stood and was shown.
        EXPECT_FALSE(window.Sheet().yinYangLabel.empty());
        // A failed check does not hold back the display. With "abc" as the day, the chart shown
        // has the new year Binh Dan with the old lunar day 1 and month 1.
        EXPECT_EQ(window.ControlAs<QLineEdit>(1038)->text(), Q(window.Sheet().yinYangLabel));
    }
}

// Typed names and clock times chart under the engine's names, and the lists then show
// those names' items.
TEST_F(ChartWindow, TypedNamesAreWrittenBackAsItems) {
    struct Typed { int id; const char* typed; const char* shown; int index; };
    // "05" loses its zero and becomes the fifth item, index 4. "7:30" lies between 07:00 and 08:59
    // and so selects Thin. With its accent "Tý" is the first branch, Ti, and not the sixth, Ty.
    const Typed kTyped[] = {
        {kIdSex, "nữ", "Nu", 1},          {kIdLunarDay, "05", "5", 4}, {kIdYearStem, "giap", "Giap", 0},
        {kIdYearBranch, "Tý", "Ti", 0},   {kIdHour, "7:30", "07:00 - 08:59 (Thin)", 4},
    };
    for (const Typed& t : kTyped) Type(t.id, QString::fromUtf8(t.typed));
    PressOk();
    EXPECT_TRUE(messages.empty());
    // The member holds the item's name too, not the typed "giap": the engine and the control end
    // up with the same spelling.
    EXPECT_EQ(dlg.Input().yearStem, "Giap");
    EXPECT_EQ(dlg.Input().yearBranch, "Ti");
    EXPECT_EQ(dlg.Sheet().yinYangLabel, "Duong Nu");
    for (const Typed& t : kTyped) {
        SCOPED_TRACE(t.typed);
        EXPECT_EQ(TextOf(t.id), t.shown);
        EXPECT_EQ(dlg.ControlAs<QComboBox>(t.id)->currentIndex(), t.index);
    }
    // Late evening and just after midnight are both the Ti hour.
    for (const char* clock : {"23:15", "0:10"}) {
        Type(kIdHour, clock);
        PressOk();
        EXPECT_EQ(TextOf(kIdHour), "23:00 - 0:59 (Ti)") << clock;
        EXPECT_EQ(dlg.ControlAs<QComboBox>(kIdHour)->currentIndex(), 0);
    }
}

// The hour list: twelve two-hour items, Ti to Hoi, Ti across midnight.
TEST_F(ChartWindow, HourItemsRunTiToHoi) {
    // Item i starts at hour (23 + 2i) mod 24: item 0 at 23:00, item 4 at 31 - 24 = 07:00. The Ti
    // item alone writes an hour without its leading zero, "0:59".
    const char* const kItems[] = {
        "23:00 - 0:59 (Ti)",    "01:00 - 02:59 (Suu)",  "03:00 - 04:59 (Dan)",  "05:00 - 06:59 (Mao)",
        "07:00 - 08:59 (Thin)", "09:00 - 10:59 (Ty)",   "11:00 - 12:59 (Ngo)",  "13:00 - 14:59 (Mui)",
        "15:00 - 16:59 (Than)", "17:00 - 18:59 (Dau)",  "19:00 - 20:59 (Tuat)", "21:00 - 22:59 (Hoi)",
    };
    const auto* hour = dlg.ControlAs<QComboBox>(kIdHour);
    ASSERT_EQ(hour->count(), 12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(hour->itemText(i), kItems[i]);
}

// One row per field a chart would read only partly: refused with one message naming the
// field and what it accepts, the focus on that field, nothing read and nothing charted.
struct RefusedCase { int control; const char* typed; const char* message; };
// Names must match as a whole and with the right accent: "Thinx" is refused although it begins
// with Thin, and "Tỳ" is refused although "Tý" is accepted. "31" is one past the longest lunar
// month.
const RefusedCase kRefused[] = {
    {kIdSex, "x", "Sex \"x\": not Nam or Nu."},
    {kIdLunarDay, "31", "Lunar day \"31\": not a number from 1 to 30."},
    {kIdLunarDay, "123", "Lunar day \"123\": not a number from 1 to 30."},
    {kIdLunarMonth, "13", "Lunar month \"13\": not a number from 1 to 12."},
    {kIdYearStem, "Kim", "Year stem \"Kim\": not one of Giap At Binh Dinh Mau Ky Canh Tan Nham Qui."},
    {kIdYearBranch, "Tỳ", "Year branch \"Tỳ\": not one of Ti Suu Dan Mao Thin Ty Ngo Mui Than Dau Tuat Hoi."},
    {kIdYearBranch, "Thinx", "Year branch \"Thinx\": not one of Ti Suu Dan Mao Thin Ty Ngo Mui Than Dau Tuat Hoi."},
    {kIdHour, "noon",
     "Hour \"noon\": not a clock time such as 7:30 or 19h45, or a text naming a branch (Ti ... Hoi)."},
};

TEST(ChartWindowRefusal, EachPartialFieldIsRefusedAndFocused) {
    for (const RefusedCase& c : kRefused) {
        SCOPED_TRACE(c.typed);
        CChartDlg window;
        std::vector<std::string> seen;
        window.SetMessageBox([&seen](QWidget*, const QString& text) { seen.push_back(text.toStdString()); });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        const ChartInput before = window.Input();
        window.ControlAs<QComboBox>(c.control)->lineEdit()->setText(QString::fromUtf8(c.typed));
        // A valid name typed next to the bad field. It must not reach the member, which shows that
        // these checks come before any reading, unlike the integer checks that stop the reading
        // halfway.
        window.ControlAs<QLineEdit>(kIdName)->setText("Lan");
        QTest::keyClick(window.Control(kIdName), Qt::Key_Return);

        EXPECT_EQ(seen, std::vector<std::string>{c.message});
        EXPECT_EQ(QApplication::focusWidget(), window.Control(c.control));
        EXPECT_EQ(window.Input().name, before.name) << "nothing read";
        EXPECT_TRUE(window.Sheet().yinYangLabel.empty()) << "nothing charted";
        EXPECT_EQ(window.ControlAs<QListWidget>(1054)->count(), 0);
        // The refused text stays in its field for the user to correct, and is not replaced by the
        // old value.
        EXPECT_EQ(window.ControlAs<QComboBox>(c.control)->currentText(), QString::fromUtf8(c.typed));
    }
}

// The refusal as a person sees it, with the real message box over the window.
TEST(ChartWindowRefusal, Screenshot) {
    CChartDlg window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.ControlAs<QComboBox>(kIdLunarDay)->lineEdit()->setText("31");
    QImage shot;
    QString text;
    // Set up before OnOK, which does not return while the box is open. The timer fires inside the
    // box's own event loop, the one moment when both windows can be pictured.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        text = qobject_cast<QMessageBox*>(box)->text();
        // Grabbing the window draws only its own widgets. The box is a window of its own, so it is
        // grabbed separately and painted over the picture.
        shot = window.grab().toImage();
        const QImage boxImage = box->grab().toImage();
        // Below the lunar fields, so the refused one shows with the box.
        const QRect place(QPoint((shot.width() - boxImage.width()) / 2, window.Control(kIdHour)->geometry().bottom() + 24),
                          boxImage.size());
        QPainter painter(&shot);
        painter.drawImage(place.topLeft(), boxImage);
        painter.setPen(Qt::black);
        // A one-pixel outline covers one pixel more than the rectangle's width and height, so the
        // rectangle is made one smaller to keep the frame on the edge of the box.
        painter.drawRect(place.adjusted(0, 0, -1, -1));
        // Closing the box ends its event loop and lets OnOK return; without it the test would stay
        // in that call.
        box->close();
    });
    window.OnOK();
    EXPECT_EQ(text, "Lunar day \"31\": not a number from 1 to 30.");
    QDir().mkpath("screenshots");
    EXPECT_TRUE(shot.save("screenshots/refused_lunar_day.png"));
}

// A drop-down list shows a text by the first item beginning with it, else as typed.
TEST_F(ChartWindow, DropDownShowsFirstItemWithThePrefix) {
    // An index of -2 means that the row does not check the index, as its text matches no item.
    struct Case { int id; const char* typed; const char* shown; int index; };
    // "th" fits both Thin (4) and Than (8), and the earlier one wins; "3" finds item 2 before the
    // "30" further down. Case does not count, so "TY" finds Ty.
    const Case kCases[] = {
        {kIdLunarDay, "3", "3", 2},    {kIdLunarDay, "-1", "-1", -2},  {kIdYearBranch, "th", "Thin", 4},
        {kIdYearBranch, "TY", "Ty", 5}, {kIdSex, "n", "Nam", 0},        {kIdHour, "x", "x", -2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed);
        CChartDlg window;
        window.SetMessageBox([](QWidget*, const QString&) {});
        auto* combo = window.ControlAs<QComboBox>(c.id);
        combo->setEditText(c.typed);
        // The pair makes a round trip without charting: true takes the controls into the members,
        // false shows the members in the controls, and that second step picks the item.
        window.UpdateData(true);
        window.UpdateData(false);
        EXPECT_EQ(combo->currentText(), c.shown);
        if (c.index != -2) {
            EXPECT_EQ(combo->currentIndex(), c.index);
        }
    }
}

// "Giai?" waits for a chart; then it opens the panel of the layer facts.
TEST_F(ChartWindow, GiaiOpensTheLayerFactsAfterAChart) {
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    auto* solve = dlg.ControlAs<QPushButton>(kIdSolve);
    EXPECT_EQ(solve->text(), "Giai?");
    EXPECT_FALSE(solve->isEnabled());
    int clicks = 0;
    // Counts clicks independently of what the window does with them, so a disabled button that
    // ignored the mouse can be told from a click that merely had no effect.
    QObject::connect(solve, &QPushButton::clicked, [&clicks] { ++clicks; });
    QTest::mouseClick(solve, Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ListLines(1054).size(), 0);

    PressOk();
    ASSERT_TRUE(solve->isEnabled());
    QTest::mouseClick(solve, Qt::LeftButton);
    QWidget* panel = reinterpret_cast<QWidget*>(dlg.LayersPanel());
    ASSERT_TRUE(panel->isVisible());
    const QString facts = reinterpret_cast<CLayersPanel*>(panel)->Text();
    // Giap Ti, month 1, life palace in Dan: year pillar Giap Ti, month pillar Binh Dan.
    for (const char* fact : {"Giap Ti", "Binh Dan", "Na.p a^m", "Me^.nh chu?", "Dan Binh: ME^NH", "L. Tha'i Tue^'"})
        EXPECT_TRUE(facts.contains(fact)) << fact << "\n" << facts.toStdString();
    panel->close();
}

TEST_F(ChartWindow, EscapeEndsTheWindow) {
    // Queued before exec(), which blocks until the dialog ends. If no widget has the focus by
    // then, the key goes to the dialog itself.
    QTimer::singleShot(0, &dlg, [this] {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(messages.empty());
}

// Esc closes what is open over the window first: the place's completion list, a drop-down
// list; the window stays, with what was typed.
TEST_F(ChartWindow, EscapeClosesAnOpenListFirst) {
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    auto* place = dlg.ControlAs<QLineEdit>(kIdPlace);
    auto* hour = dlg.ControlAs<QComboBox>(kIdHour);
    struct Case {
        const char* what;
        std::function<void()> open;
        // A function and not a pointer, so that the popup is looked up after open() has run, when
        // it is the one on show.
        std::function<QWidget*()> popup;
    };
    const Case kCases[] = {
        {"completion list", [&] { place->setFocus(); QTest::keyClicks(place, "sai g"); },
         [&] { return place->completer()->popup(); }},
        {"drop-down list", [&] { hour->setFocus(); hour->showPopup(); }, [&] { return hour->view()->window(); }},
    };
    // The key reaches the open popup, or on some platforms the field with the focus.
    const std::function<QWidget*()> kTargets[] = {QApplication::activePopupWidget, QApplication::focusWidget};
    for (const Case& c : kCases) {
        for (const auto& target : kTargets) {
            SCOPED_TRACE(c.what);
            c.open();
            QApplication::processEvents();
            ASSERT_TRUE(c.popup()->isVisible());
            ASSERT_NE(target(), nullptr);
            QTest::keyClick(target(), Qt::Key_Escape);
            QApplication::processEvents();
            EXPECT_FALSE(c.popup()->isVisible());
            EXPECT_TRUE(dlg.isVisible()) << "the window stays open";
            // Without this the next round would type behind the old text and ask for completions
            // of "sai gsai g".
            place->clear();
        }
    }
    QTest::keyClicks(place, "sai g");
    EXPECT_EQ(place->text(), "sai g");
}

TEST_F(ChartWindow, RejectedChartChangesNothing) {
    PressOk();
    std::vector<QStringList> lists;
    for (const PalaceCase& p : kInitialPalaces) lists.push_back(ListLines(p.list));
    // A copy, so that whatever the second command does to the window's sheet cannot change the
    // values compared below.
    const ChartSheet sheet = dlg.Sheet();
    // The stem stays Giap. Stem and branch must both stand at even or both at odd places in their
    // lists; Giap is at 0 and Suu at 1, so no year bears this pair.
    Type(kIdYearBranch, "Suu");
    Type(kIdLunarDay, "9");
    PressOk();
    EXPECT_EQ(messages, std::vector<std::string>{"Can Chi Ko Ha.p"});
    for (std::size_t i = 0; i < std::size(kInitialPalaces); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ListLines(kInitialPalaces[i].list), lists[i]);
        EXPECT_EQ(TextOf(kInitialPalaces[i].smallLimitField), kInitialPalaces[i].smallLimit);
    }
    EXPECT_EQ(TextOf(1038), Q(sheet.yinYangLabel));
    EXPECT_EQ(TextOf(1039), Q(sheet.destinyElement));
    EXPECT_EQ(TextOf(1040), Q(sheet.bureau));
    // No member is shown: the typed texts stay in their controls.
    EXPECT_EQ(TextOf(kIdYearBranch), "Suu");
    EXPECT_EQ(TextOf(kIdLunarDay), "9");
}

// Solar dates with their lunar date from printed calendars.
struct ConvertCase { int day, month, year; const char* lunarDay; const char* lunarMonth; const char* stem; const char* branch; };
// The leap month is filled in as plain "4", so the four fields alone do not tell it from the
// ordinary fourth month.
constexpr ConvertCase kConversions[] = {
    {22, 1, 2004, "1", "1", "Giap", "Than"},  // new year
    {29, 1, 2025, "1", "1", "At", "Ty"},      // new year
    {1, 6, 2020, "10", "4", "Canh", "Ti"},    // in the leap fourth month
};

TEST_F(ChartWindow, ConversionFillsTheFourFields) {
    const std::filesystem::path file = std::filesystem::path(ORVAN_SOURCE_DIR) / "data" / "date.dat";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "no date.dat";
    dlg.SetCalendarFile(file);
    for (const ConvertCase& c : kConversions) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        Type(kIdSolarDay, QString::number(c.day));
        Type(kIdSolarMonth, QString::number(c.month));
        Type(kIdSolarYear, QString::number(c.year));
        dlg.ControlAs<QPushButton>(kIdConvert)->click();
        EXPECT_EQ(TextOf(kIdLunarDay), c.lunarDay);
        EXPECT_EQ(TextOf(kIdLunarMonth), c.lunarMonth);
        EXPECT_EQ(TextOf(kIdYearStem), c.stem);
        EXPECT_EQ(TextOf(kIdYearBranch), c.branch);
    }
    EXPECT_TRUE(messages.empty());
    // Conversion only fills the date fields; drawing the chart remains a command of its own.
    EXPECT_EQ(ListLines(1054).size(), 0) << "the chart is not rebuilt";
}

// A solar date that does not exist is refused at the field that is wrong, with the focus
// on it, and converts nothing; February counts by the Julian calendar before 1583.
struct ImpossibleDate { int day, month, year; int control; const char* message; };
// A null message marks a date that must convert, and its control is then unused. 1900 divides by
// 100 but not by 400 and has 28 days in February; 2000 divides by 400 and has 29; 1500 has 29
// because the Julian rule asks only for a multiple of 4.
const ImpossibleDate kImpossibleDates[] = {
    {30, 2, 2023, kIdSolarDay, "There is no 30 February 2023: February 2023 has 28 days (Gregorian calendar)."},
    {31, 6, 1990, kIdSolarDay, "There is no 31 June 1990: June 1990 has 30 days."},
    {29, 2, 1900, kIdSolarDay, "There is no 29 February 1900: February 1900 has 28 days (Gregorian calendar)."},
    {29, 2, 1500, 0, nullptr},  // a Julian leap year
    {29, 2, 2000, 0, nullptr},
};

TEST_F(ChartWindow, ConversionRefusesADateThatDoesNotExist) {
    dlg.SetCalendarFile(std::filesystem::path(ORVAN_SOURCE_DIR) / "data" / "date.dat");
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    for (const ImpossibleDate& c : kImpossibleDates) {
        SCOPED_TRACE(std::to_string(c.day) + "/" + std::to_string(c.month) + "/" + std::to_string(c.year));
        messages.clear();
        // A marker that any conversion overwrites. It must not be the true lunar day of a date
        // that converts, or the check for "converted" would fail.
        dlg.ControlAs<QComboBox>(kIdLunarDay)->setEditText("7");
        Type(kIdSolarDay, QString::number(c.day));
        Type(kIdSolarMonth, QString::number(c.month));
        Type(kIdSolarYear, QString::number(c.year));
        dlg.ControlAs<QPushButton>(kIdConvert)->click();
        if (c.message == nullptr) {
            EXPECT_TRUE(messages.empty()) << messages.front();
            EXPECT_NE(TextOf(kIdLunarDay), "7") << "converted";
            continue;
        }
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
        EXPECT_EQ(QApplication::focusWidget(), dlg.Control(c.control));
        EXPECT_EQ(TextOf(kIdLunarDay), "7") << "nothing converted";
    }
}

TEST_F(ChartWindow, ConversionWithoutDataFileReports) {
    const std::filesystem::path missing = std::filesystem::path(ORVAN_SOURCE_DIR) / "data" / "no-such-file.dat";
    dlg.SetCalendarFile(missing);
    dlg.ControlAs<QPushButton>(kIdConvert)->click();
    EXPECT_EQ(messages, std::vector<std::string>{"Calendar data not loaded\n" + missing.string() + ": No such file or directory"});
    // A conversion without data puts -1 in the lunar day, whereas an impossible date leaves the
    // field untouched. As no item begins with "-1", the list shows it as plain text.
    EXPECT_EQ(TextOf(kIdLunarDay), "-1");
}

// A pipe in place of the file must not freeze the window: opened the ordinary way it
// would wait for a writer for ever (the alarm ends the test program instead).
TEST_F(ChartWindow, ConversionWithAPipeAsDataFileReportsAtOnce) {
    // The process id keeps test programs that run at the same time from sharing one pipe.
    const std::filesystem::path fifo = std::filesystem::temp_directory_path() / ("orvan_fifo_" + std::to_string(::getpid()));
    // mkfifo fails if the name exists, so a pipe left by an earlier run with the same process id
    // has to go first.
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    dlg.SetCalendarFile(fifo);
    ::alarm(20);
    dlg.ControlAs<QPushButton>(kIdConvert)->click();
    ::alarm(0);
    std::filesystem::remove(fifo);
    EXPECT_EQ(messages, std::vector<std::string>{"Calendar data not loaded\n" + fifo.string() + ": not a regular file"});
    EXPECT_EQ(TextOf(kIdLunarDay), "-1");
}

// Answers the next modal window after `check` has looked at it.
template <class Check>
void AnswerNextModal(Check check) {
    // Call this before the step that opens the modal window, as that step blocks and the timer
    // fires within its event loop. The check is copied because this function has returned by then;
    // anything it refers to must live until the window closes.
    QTimer::singleShot(0, [check] {
        QWidget* modal = QApplication::activeModalWidget();
        check(modal);
        // A failed ASSERT inside the check leaves only the check, so the window is still closed
        // here and the test does not hang.
        if (modal != nullptr) modal->close();
    });
}

TEST_F(ChartWindow, AboutBoxFromMenuAndF1) {
    const QList<QAction*> actions = dlg.ContextMenu()->actions();
    ASSERT_FALSE(actions.isEmpty());
    QAction* about = nullptr;
    for (QAction* a : actions) {
        if (a->text() == "&About Orvan 1.0") about = a;
    }
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->shortcut(), QKeySequence(Qt::Key_F1));

    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    // Counts the boxes really looked at. If the timer found no box the check would stop early, and
    // the final count of two would show it.
    int opened = 0;
    auto check = [&opened](QWidget* modal) {
        auto* box = qobject_cast<CAboutDlg*>(modal);
        ASSERT_NE(box, nullptr);
        ++opened;
        EXPECT_EQ(box->windowTitle(), "Orvan 1.0");
        QStringList texts;
        for (const QLabel* label : box->findChildren<QLabel*>()) texts.append(label->text());
        EXPECT_TRUE(texts.contains("Orvan Version 1.0 "));
        const auto buttons = box->findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons[0]->text(), "OK");
        EXPECT_TRUE(buttons[0]->isDefault());
    };
    // Each call answers one window only, so it is repeated before the second way of opening the
    // box.
    AnswerNextModal(check);
    QTest::keyClick(&dlg, Qt::Key_F1);
    AnswerNextModal(check);
    about->trigger();
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(dlg.isVisible()) << "closing the About box returns to the chart";
}

// The real message box: one OK button without an icon, no icon, the application's name.
TEST(MessageBox, OneOkNoIconAppCaption) {
    // Set inside the check, so that a run in which no box appeared fails at the end.
    bool seen = false;
    AnswerNextModal([&seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        seen = true;
        EXPECT_EQ(box->windowTitle(), QApplication::applicationName());
        EXPECT_EQ(box->text(), "Can Chi Ko Ha.p");
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        const auto buttons = box->buttons();
        // An ASSERT, because the lines after it take the first button without looking.
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(box->standardButton(buttons[0]), QMessageBox::Ok);
        EXPECT_TRUE(buttons[0]->icon().isNull());
    });
    // Blocks until the timer above has closed the box, so the checks have run when it returns.
    ShowMessageBox(nullptr, "Can Chi Ko Ha.p");
    EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace orvan
