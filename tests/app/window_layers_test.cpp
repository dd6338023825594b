// The window that shows it all: it grows and the palace lists with it, each palace names
// its branch and stem, brightness letters and the viewing year's lines are drawn beside
// the sheet's lines (which stay as they are), the Vietnamese-letters view spells the
// window's own texts, and the view, the size and the viewing year are remembered.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/about_dlg.h"
#include "app/chart_dlg.h"
#include "app/chart_picture.h"
#include "app/palace_list.h"
#include "draw/chart_layout.h"
#include "tests/app/list_lines.h"

namespace orvan {
namespace {

constexpr int kLists[] = {1054, 1055, 1056, 1057, 1058, 1059, 1060, 1061, 1063, 1065, 1066, 1067};

class WindowLayers : public ::testing::Test {
protected:
    void SetUp() override {
        dlg.SetMessageBox([this](QWidget*, const QString& text) { messages.push_back(text.toStdString()); });
        dlg.SetCalendarFile(std::filesystem::path(ORVAN_SOURCE_DIR) / "data" / "date.dat");
    }
    void SetViewingYear(int year) {
        dlg.ControlAs<QLineEdit>(kIdViewingYear)->setText(QString::number(year));
    }
    void Shot(const char* name) {
        QDir().mkpath("screenshots");
        EXPECT_TRUE(dlg.grab().save(QString("screenshots/") + name));
    }
    // Lists whose lines do not all fit: the scroll bar has somewhere to go.
    std::vector<int> ScrollingLists() const {
        std::vector<int> out;
        for (int id : kLists) {
            if (dlg.ControlAs<QListWidget>(id)->verticalScrollBar()->maximum() > 0) out.push_back(id);
        }
        return out;
    }

    QString YearLines(int id) const { return apptest::LayerLines(dlg, id).join('|'); }

    CChartDlg dlg;
    std::vector<std::string> messages;
};

// Charts of every shape the lists meet: the initial input, a one-step birth, and a
// Hoi-hour chart whose hour stars crowd the palaces.
TEST_F(WindowLayers, At1600By1000NoPalaceListScrolls) {
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    SetViewingYear(2024);
    dlg.OnOK();
    Shot("layers_classic.png");
    dlg.resize(1600, 1000);
    QApplication::processEvents();
    ASSERT_EQ(dlg.size(), QSize(1600, 1000));
    EXPECT_GT(dlg.Control(1054)->height(), dlg.BaseUnits().ToPixelsY(104) * 13 / 10) << "the lists grew";
    EXPECT_EQ(ScrollingLists(), std::vector<int>{});
    Shot("layers_1600x1000.png");

    const char* const kHours[] = {"21:00 - 22:59 (Hoi)", "13:00 - 14:59 (Mui)", "05:00 - 06:59 (Mao)"};
    for (const char* hour : kHours) {
        for (const char* month : {"1", "6", "11"}) {
            SCOPED_TRACE(std::string(hour) + " month " + month);
            dlg.ControlAs<QComboBox>(kIdHour)->setEditText(hour);
            dlg.ControlAs<QComboBox>(kIdLunarMonth)->setEditText(month);
            dlg.OnOK();
            QApplication::processEvents();
            EXPECT_EQ(ScrollingLists(), std::vector<int>{});
        }
    }
    dlg.ControlAs<QLineEdit>(kIdPlace)->setText("Saigon");
    dlg.ControlAs<QLineEdit>(kIdBirthTime)->setText("07:30");
    dlg.ControlAs<QLineEdit>(kIdSolarDay)->setText("12");
    dlg.ControlAs<QLineEdit>(kIdSolarMonth)->setText("3");
    dlg.ControlAs<QLineEdit>(kIdSolarYear)->setText("1970");
    dlg.OnOneStep();
    QApplication::processEvents();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ScrollingLists(), std::vector<int>{});
    dlg.LettersAction()->setChecked(true);
    QApplication::processEvents();
    EXPECT_EQ(ScrollingLists(), std::vector<int>{});
    Shot("layers_1600x1000_letters.png");
    dlg.resize(dlg.ClassicSize());
    QApplication::processEvents();
    Shot("layers_classic_letters.png");
    EXPECT_EQ(dlg.Control(1057)->geometry(), dlg.BaseUnits().ToPixels(6, 6, 164, 104)) << "back to the template";
}

// Giap Ti, the initial chart: the Dan palace takes the stem Binh, the next ones Dinh,
// Mau...; Tu Vi in Dau is Binh (table 1A); in 2024 (Giap Thin) the year's Thai Tue
// stands in Thin.
TEST_F(WindowLayers, PalacesNameBranchAndStemAndCarryTheLayers) {
    SetViewingYear(2024);
    dlg.OnOK();
    struct Footer { int list; const char* text; };
    const Footer kFooters[] = {{1054, "Dan Binh"}, {1055, "Mao Dinh"}, {1056, "Thin Mau"}, {1066, "Ti Binh"},
                               {1067, "Suu Dinh"}};
    for (const Footer& f : kFooters) EXPECT_EQ(dlg.ControlAs<CPalaceList>(f.list)->Footer(), f.text) << f.list;

    auto* dau = dlg.ControlAs<QListWidget>(1061);
    QString tuViLevel;
    for (int i = 0; i < dau->count(); ++i) {
        if (dau->item(i)->text().trimmed() == "TU* VI") tuViLevel = dau->item(i)->data(kBrightnessRole).toString();
    }
    EXPECT_EQ(tuViLevel, "B");
    EXPECT_TRUE(YearLines(1056).contains("L. Tha'i Tue^'")) << YearLines(1056).toStdString();
    for (int i = 0; i < dlg.ControlAs<QListWidget>(1056)->count(); ++i) {
        const QListWidgetItem* item = dlg.ControlAs<QListWidget>(1056)->item(i);
        if (item->text().contains("L. Tha'i Tue^'")) {
            EXPECT_EQ(item->foreground().color(), FlowingColour());
        }
    }
    const QString centre = dlg.ControlAs<QPlainTextEdit>(kIdCentreText)->toPlainText();
    EXPECT_TRUE(centre.contains("Na(m xem: 2024 Giap Thin")) << centre.toStdString();

    // Another viewing year moves the year's stars and leaves the sheet as it was.
    const ChartSheet sheet = dlg.Sheet();
    SetViewingYear(2025);
    dlg.OnViewingYear();
    EXPECT_TRUE(YearLines(1057).contains("L. Tha'i Tue^'")) << "2025 is At Ty";
    EXPECT_FALSE(YearLines(1056).contains("L. Tha'i Tue^'"));
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
        const auto a = sheet.Palace(pos).Lines(), b = dlg.Sheet().Palace(pos).Lines();
        EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << pos;
    }
}

// The window places each palace where the shared layout does: the list that names a
// branch stands in that palace's cell of the 4 x 4 grid, at every size.
TEST_F(WindowLayers, EachPalaceStandsInItsLayoutCell) {
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.OnOK();
    for (const QSize size : {dlg.ClassicSize(), QSize(1600, 1000)}) {
        dlg.resize(size);
        QApplication::processEvents();
        for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
            const QString branch = QString::fromLatin1(Name(BranchAt(pos)).data());
            SCOPED_TRACE(branch.toStdString());
            int found = 0;
            for (int id : kLists) {
                if (dlg.ControlAs<CPalaceList>(id)->Footer().section(' ', 0, 0) != branch) continue;
                ++found;
                const QPoint middle = dlg.Control(id)->geometry().center();
                const draw::Cell cell = draw::CellOf(pos);
                EXPECT_EQ(middle.x() * draw::kGridSize / dlg.width(), cell.column);
                EXPECT_EQ(middle.y() * draw::kGridSize / dlg.height(), cell.row);
            }
            EXPECT_EQ(found, 1);
        }
    }
}

TEST_F(WindowLayers, BadViewingYearIsRefusedAndFocused) {
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    for (const char* typed : {"abc", "0", "10000"}) {
        SCOPED_TRACE(typed);
        messages.clear();
        dlg.ControlAs<QLineEdit>(kIdViewingYear)->setText(typed);
        dlg.OnOK();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(QApplication::focusWidget(), dlg.Control(kIdViewingYear));
        EXPECT_TRUE(dlg.Sheet().yinYangLabel.empty()) << "nothing charted";
    }
}

// The view spells the window's own texts; the toggle is a visible control.
TEST_F(WindowLayers, VietnameseLettersSpellTheWindow) {
    dlg.OnOK();
    auto* toggle = dlg.ControlAs<QCheckBox>(kIdLetters);
    ASSERT_NE(toggle, nullptr);
    toggle->click();
    EXPECT_TRUE(dlg.LettersAction()->isChecked());
    EXPECT_EQ(dlg.ControlAs<QPushButton>(kIdOk)->text(), QString::fromUtf8("Lấy số"));
    EXPECT_EQ(dlg.ControlAs<QComboBox>(kIdHour)->itemText(0), QString::fromUtf8("23:00 - 0:59 (Tý)"));
    EXPECT_EQ(dlg.ControlAs<QComboBox>(kIdYearBranch)->currentText(), QString::fromUtf8("Tý"));
    EXPECT_EQ(dlg.ControlAs<QComboBox>(kIdYearStem)->currentText(), QString::fromUtf8("Giáp"));
    EXPECT_EQ(dlg.ControlAs<QLineEdit>(kIdYinYangLabel)->text(), QString::fromUtf8("Dương Nam"));
    EXPECT_EQ(dlg.ControlAs<CPalaceList>(1054)->Footer(), QString::fromUtf8("Dần Bính"));
    QStringList titles;
    for (const QGroupBox* group : dlg.findChildren<QGroupBox*>()) titles.append(group->title());
    EXPECT_TRUE(titles.contains(QString::fromUtf8("Âm lịch"))) << titles.join('|').toStdString();
    QStringList menu;
    for (const QAction* action : dlg.ContextMenu()->actions()) menu.append(action->text());
    EXPECT_TRUE(menu.contains(QString::fromUtf8("&Giới thiệu Orvan 1.0"))) << menu.join('|').toStdString();

    // Charting in this view reads the items as the engine's names.
    dlg.OnOK();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(dlg.Input().yearBranch, "Ti");
    EXPECT_EQ(dlg.Input().hour, "23:00 - 0:59 (Ti)");

    CAboutDlg about(&dlg, true);
    QStringList buttons;
    for (const QPushButton* b : about.findChildren<QPushButton*>()) buttons.append(b->text());
    EXPECT_EQ(buttons, QStringList{QString::fromUtf8("Đồng ý")});

    toggle->click();
    EXPECT_EQ(dlg.ControlAs<QPushButton>(kIdOk)->text(), "La^'y So^'");
    EXPECT_EQ(dlg.ControlAs<QComboBox>(kIdYearBranch)->currentText(), "Ti");
}

// The first run opens at the classic size; the next opens as the last one was left.
TEST(WindowSettingsTest, ToggleSizeAndViewingYearAreRemembered) {
    {
        CChartDlg first;
        EXPECT_EQ(first.size(), first.ClassicSize());
        EXPECT_FALSE(first.VietnameseLetters());
        EXPECT_EQ(first.ControlAs<QLineEdit>(kIdViewingYear)->text(), QString::number(QDate::currentDate().year()));
        first.ControlAs<QCheckBox>(kIdLetters)->click();
        first.ControlAs<QLineEdit>(kIdViewingYear)->setText("2030");
        first.OnViewingYear();
        first.resize(1600, 1000);
        first.reject();
    }
    CChartDlg next;
    EXPECT_EQ(next.size(), QSize(1600, 1000));
    EXPECT_TRUE(next.VietnameseLetters());
    EXPECT_TRUE(next.ControlAs<QCheckBox>(kIdLetters)->isChecked());
    EXPECT_EQ(next.ControlAs<QLineEdit>(kIdViewingYear)->text(), "2030");
    EXPECT_EQ(next.ControlAs<QPushButton>(kIdOk)->text(), QString::fromUtf8("Lấy số"));
}

// A side panel keeps the chart at its size and takes the room on the right.
TEST_F(WindowLayers, SidePanelSitsBesideTheChart) {
    const QRect list = dlg.Control(1060)->geometry();
    auto* side = new QLabel("people");
    side->resize(200, 10);
    dlg.SetSidePanel(side);
    EXPECT_EQ(dlg.width(), dlg.BaseUnits().ToPixelsX(670) + 200);
    EXPECT_EQ(dlg.Control(1060)->geometry(), list);
    EXPECT_EQ(side->geometry(), QRect(dlg.width() - 200, 0, 200, dlg.height()));
}

// Pictures carry the layers: the same chart drawn without them differs.
TEST_F(WindowLayers, PicturesCarryTheLayers) {
    SetViewingYear(2024);
    dlg.OnOK();
    QTemporaryDir dir;
    const QString file = dir.filePath("chart.png");
    ASSERT_TRUE(dlg.SavePng(file));
    const QImage withLayers(file);
    const QImage without = RenderChartImage(dlg.Input(), dlg.Sheet(), nullptr);
    ASSERT_EQ(withLayers.size(), without.size());
    EXPECT_NE(withLayers, without);
    QDir().mkpath("screenshots");
    withLayers.save("screenshots/layers_picture.png");
}

}  // namespace
}  // namespace orvan
