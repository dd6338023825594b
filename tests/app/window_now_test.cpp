// "Ba^y gio*`" charts the present instant as the place's clocks read it, whatever zone the
// machine runs on (ctest runs these again under TZ=UTC and TZ=America/New_York); a place
// the clocks cannot be read for is refused like the one-step command refuses it.
#include <QLineEdit>
#include <QComboBox>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/chart_dlg.h"

namespace orvan {
namespace {

using std::chrono::sys_days;
using namespace std::chrono_literals;

std::chrono::system_clock::time_point Utc(std::chrono::year_month_day date, std::chrono::minutes time) {
    return sys_days{date} + time;
}

class PlaceClockNow : public ::testing::Test {
protected:
    void SetUp() override {
        dlg.SetMessageBox([this](QWidget*, const QString& text) { messages.push_back(text.toStdString()); });
        dlg.SetCalendarFile(std::filesystem::path(ORVAN_SOURCE_DIR) / "data" / "date.dat");
    }
    QString Text(int id) const { return dlg.ControlAs<QLineEdit>(id)->text(); }
    QString Combo(int id) const { return dlg.ControlAs<QComboBox>(id)->currentText(); }

    CChartDlg dlg;
    std::vector<std::string> messages;
};

// Expected readings from the zones' published offsets; the lunar fields as orvan-cli birth
// gives them for the local time.
struct NowCase {
    const char* place;
    const char* typedOffset;  // "" lets the database decide
    std::chrono::system_clock::time_point utc;
    const char* day;
    const char* month;
    const char* year;
    const char* time;
    const char* offset;
    const char* lunarDay;
    const char* hour;
};
const NowCase kNowCases[] = {
    // 21:29 UTC on 25 Dec is 04:29 on the 26th in Ha Noi: 18/11, the Dan hour.
    {"Hà Nội", "", Utc(2026y / 12 / 25, 21h + 29min), "26", "12", "2026", "04:29", "+07:00", "18", "03:00 - 04:59 (Dan)"},
    // Summer time, and the evening before in New York.
    {"New York", "", Utc(2026y / 7 / 4, 3h + 30min), "3", "7", "2026", "23:30", "-04:00", "19", "21:00 - 22:59 (Hoi)"},
    {"New York", "", Utc(2026y / 1 / 15, 12h), "15", "1", "2026", "07:00", "-05:00", "27", "07:00 - 08:59 (Thin)"},
    // A typed offset is the clock the user means; the hour still comes from standard time.
    {"Saigon", "+09:00", Utc(2026y / 12 / 25, 21h + 29min), "26", "12", "2026", "06:29", "+09:00", "18", "03:00 - 04:59 (Dan)"},
};

TEST_F(PlaceClockNow, ReadsThePlacesClocksAtTheInstant) {
    for (const NowCase& c : kNowCases) {
        SCOPED_TRACE(std::string(c.place) + " " + c.time);
        messages.clear();
        dlg.SetClock([&c] { return c.utc; });
        dlg.ControlAs<QLineEdit>(kIdPlace)->setText(QString::fromUtf8(c.place));
        auto* offset = dlg.ControlAs<QLineEdit>(kIdUtcOffset);
        offset->clear();
        QTest::keyClicks(offset, c.typedOffset);
        dlg.ControlAs<QPushButton>(kIdNow)->click();
        ASSERT_TRUE(messages.empty()) << messages.front();
        EXPECT_EQ(Text(kIdSolarDay), c.day);
        EXPECT_EQ(Text(kIdSolarMonth), c.month);
        EXPECT_EQ(Text(kIdSolarYear), c.year);
        EXPECT_EQ(Text(kIdBirthTime), c.time);
        EXPECT_EQ(Text(kIdUtcOffset), c.offset);
        EXPECT_EQ(Combo(kIdLunarDay), c.lunarDay);
        EXPECT_EQ(Combo(kIdHour), c.hour);
        EXPECT_FALSE(dlg.Sheet().yinYangLabel.empty()) << "charted";
    }
}

// Nothing to read the clocks by: the refusal of the place or the offset, the focus on it,
// the fields as typed.
TEST_F(PlaceClockNow, UnknownOrMissingPlaceIsRefused) {
    dlg.SetClock([] { return Utc(2026y / 12 / 25, 21h + 29min); });
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    struct Case { const char* place; const char* offset; int control; const char* message; };
    const Case kCases[] = {{"Hanoii", "", kIdPlace, "Unknown place \"Hanoii\"; closest: "},
                           {"", "", kIdPlace, "Type the place of birth, such as Ha Noi."},
                           {"Saigon", "+8 hours", kIdUtcOffset, "UTC offset \"+8 hours\": not an offset such as +07:00."}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.place);
        messages.clear();
        dlg.ControlAs<QLineEdit>(kIdSolarDay)->setText("3");
        dlg.ControlAs<QLineEdit>(kIdPlace)->setText(c.place);
        auto* offset = dlg.ControlAs<QLineEdit>(kIdUtcOffset);
        offset->clear();
        offset->setFocus();
        QTest::keyClicks(offset, c.offset);
        dlg.ControlAs<QPushButton>(kIdNow)->click();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind(c.message, 0), 0u) << messages[0];
        EXPECT_EQ(QApplication::focusWidget(), dlg.Control(c.control));
        EXPECT_EQ(Text(kIdSolarDay), "3");
        EXPECT_TRUE(Text(kIdBirthTime).isEmpty());
        EXPECT_TRUE(dlg.Sheet().yinYangLabel.empty()) << "nothing charted";
    }
}

}  // namespace
}  // namespace orvan
