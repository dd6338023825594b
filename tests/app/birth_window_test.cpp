// The one-step chart as a user drives it: a solar date, a clock time and a place give the
// lunar fields, the hour item and the chart at once; each bad birth field is refused with
// a sentence and the focus on it; the options reach the resolver.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QCompleter>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/chart_dlg.h"

namespace orvan {
namespace {

const std::filesystem::path kDateFile = std::filesystem::path(ORVAN_SOURCE_DIR) / "data" / "date.dat";

class BirthWindow : public ::testing::Test {
protected:
    void SetUp() override {
        dlg.SetMessageBox([this](QWidget*, const QString& text) { messages.push_back(text.toStdString()); });
        dlg.SetCalendarFile(kDateFile);
    }
    void Set(int id, const QString& text) { dlg.ControlAs<QLineEdit>(id)->setText(text); }
    QString Combo(int id) const { return dlg.ControlAs<QComboBox>(id)->currentText(); }
    // Date, time and place typed, then the one-step command.
    void Moment(int year, int month, int day, const char* time, const char* place) {
        Set(kIdSolarDay, QString::number(day));
        Set(kIdSolarMonth, QString::number(month));
        Set(kIdSolarYear, QString::number(year));
        Set(kIdBirthTime, time);
        Set(kIdPlace, QString::fromUtf8(place));
        dlg.ControlAs<QPushButton>(kIdOneStep)->click();
    }
    // Picks the option item with this word, as the options menu does.
    void PickOption(const char* word) {
        for (QAction* sub : dlg.BirthOptionsMenu()->actions()) {
            for (QAction* item : sub->menu()->actions()) {
                if (item->data().toString() == word) item->trigger();
            }
        }
    }

    CChartDlg dlg;
    std::vector<std::string> messages;
};

// Tet Mau Than: 29 Jan 1968 in the North, 30 Jan in the South; a Saigon birth of 1970 on
// UTC+8 clocks falls an hour earlier on standard time (Mao, not Thin).
struct OneStepCase {
    int year, month, day;
    const char* time;
    const char* place;
    const char* lunarDay;
    const char* lunarMonth;
    const char* stem;
    const char* branch;
    const char* hour;
    const char* offset;
};
const OneStepCase kOneStep[] = {
    {1968, 1, 29, "12:00", "Hà Nội", "1", "1", "Mau", "Than", "11:00 - 12:59 (Ngo)", "+07:00"},
    {1968, 1, 30, "12:00", "Sai Gon", "1", "1", "Mau", "Than", "11:00 - 12:59 (Ngo)", "+08:00"},
    {1970, 3, 12, "07:30", "saigon", nullptr, nullptr, "Canh", "Tuat", "05:00 - 06:59 (Mao)", "+08:00"},
    {2000, 1, 1, "23:30", "Hanoi", "26", "11", "Ky", "Mao", "23:00 - 0:59 (Ti)", "+07:00"},  // late Ti: next day
};

TEST_F(BirthWindow, OneStepFillsTheLunarFieldsAndCharts) {
    for (const OneStepCase& c : kOneStep) {
        SCOPED_TRACE(std::string(c.place) + " " + c.time);
        messages.clear();
        Moment(c.year, c.month, c.day, c.time, c.place);
        ASSERT_TRUE(messages.empty()) << messages.front();
        if (c.lunarDay != nullptr) {
            EXPECT_EQ(Combo(kIdLunarDay), c.lunarDay);
            EXPECT_EQ(Combo(kIdLunarMonth), c.lunarMonth);
        }
        EXPECT_EQ(Combo(kIdYearStem), c.stem);
        EXPECT_EQ(Combo(kIdYearBranch), c.branch);
        EXPECT_EQ(Combo(kIdHour), c.hour);
        EXPECT_EQ(dlg.ControlAs<QLineEdit>(kIdUtcOffset)->text(), c.offset) << "filled from the database";
        EXPECT_FALSE(dlg.Sheet().yinYangLabel.empty()) << "charted";
        ASSERT_TRUE(dlg.Birth().has_value());
        EXPECT_FALSE(dlg.Control(kIdOneStep)->toolTip().isEmpty()) << "the steps are explained";
    }
    const QString centre = dlg.ControlAs<QPlainTextEdit>(kIdCentreText)->toPlainText();
    EXPECT_TRUE(centre.contains("2000-01-01 23:30")) << centre.toStdString();
    EXPECT_TRUE(centre.contains("UTC+7")) << centre.toStdString();
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QDir().mkpath("screenshots");
    EXPECT_TRUE(dlg.grab().save("screenshots/one_step.png"));
}

TEST_F(BirthWindow, LeapMonthAndCalendarShowInTheCentre) {
    Moment(2020, 6, 1, "08:00", "Hanoi");  // day 10 of the leap fourth month
    ASSERT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(Combo(kIdLunarDay), "10");
    EXPECT_EQ(Combo(kIdLunarMonth), "4");
    const QString centre = dlg.ControlAs<QPlainTextEdit>(kIdCentreText)->toPlainText();
    EXPECT_TRUE(centre.contains("nhua^.n")) << centre.toStdString();
    EXPECT_TRUE(centre.contains("UTC+7")) << centre.toStdString();
}

// Each option reaches the resolver: the hour on the clock, late Ti on its own day, the
// Chinese calendar, and back to the defaults through the input round trip.
TEST_F(BirthWindow, OptionsChangeTheMoment) {
    PickOption("clock");
    Moment(1970, 3, 12, "07:30", "Saigon");
    EXPECT_EQ(Combo(kIdHour), "07:00 - 08:59 (Thin)");
    PickOption("same-day");
    Moment(2000, 1, 1, "23:30", "Hanoi");
    EXPECT_EQ(Combo(kIdLunarDay), "25");
    PickOption("cn");
    Moment(1968, 1, 29, "12:00", "Hanoi");
    EXPECT_NE(Combo(kIdLunarDay), "1") << "Tet fell a day later on UTC+8";
    EXPECT_TRUE(messages.empty());

    const WindowInput in = dlg.ReadInputs();
    EXPECT_EQ(in.birth.hourBasis, "clock");
    EXPECT_EQ(in.birth.lateTi, "same-day");
    EXPECT_EQ(in.birth.calendar, "cn");
    EXPECT_EQ(in.birth.leap, "same");
    EXPECT_EQ(in.birth.place, "Hanoi");
    EXPECT_EQ(in.chart.solarYear, 1968);
    CChartDlg other;
    other.WriteInputs(in);
    const WindowInput back = other.ReadInputs();
    EXPECT_EQ(back.birth.hourBasis, "clock");
    EXPECT_EQ(back.birth.time, "12:00");
    EXPECT_EQ(back.chart.lunarDay, in.chart.lunarDay);
    EXPECT_EQ(back.chart.solarDay, 29);
}

// A clock the database does not know: the typed offset is used, and stays until cleared.
TEST_F(BirthWindow, TypedUtcOffsetWins) {
    dlg.ControlAs<QLineEdit>(kIdUtcOffset)->setFocus();
    QTest::keyClicks(dlg.ControlAs<QLineEdit>(kIdUtcOffset), "+09:00");
    Moment(1970, 3, 12, "07:30", "Saigon");
    ASSERT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(dlg.ControlAs<QLineEdit>(kIdUtcOffset)->text(), "+09:00");
    EXPECT_EQ(Combo(kIdHour), "05:00 - 06:59 (Mao)") << "07:30 at +09:00 is 05:30 standard";
    EXPECT_EQ(dlg.ReadInputs().birth.utcOffset, "+09:00");
}

// One row per bad birth field: one sentence, the focus on that field, nothing charted.
struct RefusedMoment {
    int year, month, day;
    const char* time;
    const char* place;
    const char* offset;
    int control;
    const char* message;  // the message begins with this
};
const RefusedMoment kRefusedMoments[] = {
    {1970, 3, 12, "", "Saigon", "", kIdBirthTime, "Type the clock time of the birth, such as 07:30."},
    {1970, 3, 12, "25:10", "Saigon", "", kIdBirthTime, "Birth time \"25:10\": not a clock time such as 07:30."},
    {1970, 3, 12, "07:30", "", "", kIdPlace, "Type the place of birth, such as Ha Noi."},
    {1970, 3, 12, "07:30", "Hanoii", "", kIdPlace, "Unknown place \"Hanoii\"; closest: "},
    {1970, 3, 12, "07:30", "Saigon", "+8 hours", kIdUtcOffset, "UTC offset \"+8 hours\": not an offset such as +07:00."},
    {2023, 2, 31, "07:30", "Saigon", "", kIdSolarDay, "2023-02-31 is not a date."},
    {1959, 12, 31, "23:30", "Saigon", "", kIdBirthTime, "23:30 on 31 Dec 1959 never happened in Thành phố Hồ Chí Minh"},
    {1970, 3, 12, "07:30", "Saigon", "", kIdSex, "Sex \"x\": not Nam or Nu."},
    {1970, 13, 1, "07:30", "Saigon", "", kIdSolarMonth, "Please enter an integer between 1 and 12."},
};

TEST(BirthWindowRefusal, EachBadBirthFieldIsRefusedAndFocused) {
    for (const RefusedMoment& c : kRefusedMoments) {
        SCOPED_TRACE(c.message);
        CChartDlg window;
        std::vector<std::string> seen;
        window.SetMessageBox([&seen](QWidget*, const QString& text) { seen.push_back(text.toStdString()); });
        window.SetCalendarFile(kDateFile);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        const ChartInput before = window.Input();
        window.ControlAs<QLineEdit>(kIdSolarDay)->setText(QString::number(c.day));
        window.ControlAs<QLineEdit>(kIdSolarMonth)->setText(QString::number(c.month));
        window.ControlAs<QLineEdit>(kIdSolarYear)->setText(QString::number(c.year));
        window.ControlAs<QLineEdit>(kIdBirthTime)->setText(c.time);
        window.ControlAs<QLineEdit>(kIdPlace)->setText(c.place);
        if (c.control == kIdSex) window.ControlAs<QComboBox>(kIdSex)->setEditText("x");
        auto* offset = window.ControlAs<QLineEdit>(kIdUtcOffset);
        offset->setFocus();
        QTest::keyClicks(offset, c.offset);
        window.ControlAs<QPushButton>(kIdOneStep)->click();

        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].rfind(c.message, 0), 0u) << seen[0];
        EXPECT_EQ(QApplication::focusWidget(), window.Control(c.control));
        EXPECT_EQ(window.Input().solarYear, before.solarYear) << "nothing read";
        EXPECT_TRUE(window.Sheet().yinYangLabel.empty()) << "nothing charted";
        EXPECT_FALSE(window.Birth().has_value());
    }
}

// The moment stays with the chart only while its lunar fields do.
TEST_F(BirthWindow, RetypedLunarFieldsDropTheMoment) {
    Moment(1970, 3, 12, "07:30", "Saigon");
    ASSERT_TRUE(dlg.Birth().has_value());
    dlg.OnOK();
    EXPECT_TRUE(dlg.Birth().has_value()) << "the same fields charted again";
    dlg.ControlAs<QComboBox>(kIdLunarDay)->setEditText("9");
    dlg.OnOK();
    EXPECT_FALSE(dlg.Birth().has_value());
    EXPECT_FALSE(dlg.ControlAs<QPlainTextEdit>(kIdCentreText)->toPlainText().contains("Gio*` DL"));
}

TEST_F(BirthWindow, NowChartsTodayAtThePlace) {
    Set(kIdPlace, "Hanoi");
    dlg.ControlAs<QPushButton>(kIdNow)->click();
    ASSERT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(dlg.Input().solarYear, QDate::currentDate().year());
    EXPECT_FALSE(dlg.ControlAs<QLineEdit>(kIdBirthTime)->text().isEmpty());
    EXPECT_FALSE(dlg.Sheet().yinYangLabel.empty());
}

TEST_F(BirthWindow, PlaceCompletionOffersNames) {
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    auto* place = dlg.ControlAs<QLineEdit>(kIdPlace);
    place->setFocus();
    QTest::keyClicks(place, "sai g");
    QAbstractItemModel* model = place->completer()->model();
    ASSERT_GT(model->rowCount(), 0);
    EXPECT_EQ(model->index(0, 0).data().toString().left(3), QString::fromUtf8("Sài"));
}

}  // namespace
}  // namespace orvan
