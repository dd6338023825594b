// The birth moment in the Vietnamese-letters view: a refused moment is told in Vietnamese,
// a good one's steps and warnings read in Vietnamese in the tooltip and the layers panel,
// and the VIQR view keeps the English of the command line.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/chart_dlg.h"
#include "app/layers_panel.h"

namespace orvan {
namespace {

const std::filesystem::path kDateFile = std::filesystem::path(ORVAN_SOURCE_DIR) / "data" / "date.dat";

class BirthLetters : public ::testing::Test {
protected:
    void SetUp() override {
        dlg.SetMessageBox([this](QWidget*, const QString& text) { messages.push_back(text.toStdString()); });
        dlg.SetCalendarFile(kDateFile);
        dlg.LettersAction()->setChecked(true);
    }
    void Moment(int year, int month, int day, const char* time, const char* place) {
        dlg.ControlAs<QLineEdit>(kIdSolarDay)->setText(QString::number(day));
        dlg.ControlAs<QLineEdit>(kIdSolarMonth)->setText(QString::number(month));
        dlg.ControlAs<QLineEdit>(kIdSolarYear)->setText(QString::number(year));
        dlg.ControlAs<QLineEdit>(kIdBirthTime)->setText(time);
        dlg.ControlAs<QLineEdit>(kIdPlace)->setText(QString::fromUtf8(place));
        dlg.ControlAs<QPushButton>(kIdOneStep)->click();
    }
    std::string Tooltip() const { return dlg.ControlAs<QPlainTextEdit>(kIdCentreText)->toolTip().toStdString(); }

    CChartDlg dlg;
    std::vector<std::string> messages;
};

struct RefusalCase {
    int year, month, day;
    const char* time;
    const char* place;
    const char* message;
};
const RefusalCase kRefusals[] = {
    {2023, 2, 30, "07:30", "Saigon", "Ngày 30/2/2023 không có thật."},
    {1959, 12, 31, "23:30", "Saigon",
     "Giờ 23:30 ngày 31/12/1959 không có ở Thành phố Hồ Chí Minh: đồng hồ nhảy từ UTC+7 lên UTC+8."},
    {1970, 3, 12, "07:30", "Hanoy", "Không tìm thấy nơi sinh \"Hanoy\"; tên gần nhất: Hà Nội"},
    {1970, 3, 12, "", "Saigon", "Xin nhập giờ sinh theo đồng hồ, ví dụ 07:30."},  // the window's own
};

TEST_F(BirthLetters, RefusalsAreToldInVietnamese) {
    for (const RefusalCase& c : kRefusals) {
        SCOPED_TRACE(c.message);
        messages.clear();
        Moment(c.year, c.month, c.day, c.time, c.place);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind(c.message, 0), 0u) << messages[0];
        EXPECT_FALSE(dlg.Birth().has_value());
    }
    // The VIQR view keeps the birth code's English.
    dlg.LettersAction()->setChecked(false);
    messages.clear();
    Moment(2023, 2, 30, "07:30", "Saigon");
    EXPECT_EQ(messages, std::vector<std::string>{"2023-02-30 is not a date."});
}

// Paris, 27 Oct 1996, 02:30: daylight saving, the hour the clocks went back, and three
// times in two hours: every kind of line at once.
TEST_F(BirthLetters, StepsAndWarningsReadInVietnamese) {
    Moment(1996, 10, 27, "02:30", "Paris");
    ASSERT_TRUE(messages.empty()) << messages.front();
    const std::string tip = Tooltip();
    for (const char* line : {"đồng hồ ở Paris ngày 27/10/1996: UTC+2 (giờ mùa hè) (lần thứ nhất trong hai lần: "
                             "đồng hồ lùi lại)",
                             "giờ chuẩn 01:30: giờ Sửu", "lịch in ở Việt Nam: UTC+7",
                             "! giờ 02:30 có hai lần trong đêm đó ở Paris (đồng hồ lùi lại); đã lấy lần thứ nhất"})
        EXPECT_NE(tip.find(line), std::string::npos) << line << "\n in: " << tip;
    EXPECT_EQ(tip.find("clocks"), std::string::npos) << tip;
    EXPECT_EQ(dlg.Control(kIdOneStep)->toolTip().toStdString(), tip);

    // The layers panel behind "Giải" lists the same lines.
    dlg.ControlAs<QPushButton>(kIdSolve)->click();
    ASSERT_NE(dlg.LayersPanel(), nullptr);
    const std::string panel = dlg.LayersPanel()->Text().toStdString();
    EXPECT_NE(panel.find("  âm lịch: ngày 16 tháng 9 năm Bính Tý"), std::string::npos) << panel;
    EXPECT_NE(panel.find("  ! giờ đồng hồ (02:30, Sửu), giờ chuẩn (01:30, Sửu) và giờ mặt trời"), std::string::npos)
        << panel;

    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QWidget* centre = dlg.Control(kIdCentreText);
    QToolTip::showText(centre->mapToGlobal(QPoint(10, 10)), QString::fromStdString(tip), centre);
    QTest::qWait(200);
    QDir().mkpath("screenshots");
    EXPECT_TRUE(dlg.LayersPanel()->grab().save("screenshots/birth_letters_panel.png"));
    EXPECT_TRUE(dlg.screen()->grabWindow(0).save("screenshots/birth_letters_tooltip.png"));
    dlg.LayersPanel()->hide();

    // Back in the VIQR view, the English lines as the command line writes them.
    dlg.LettersAction()->setChecked(false);
    EXPECT_NE(Tooltip().find("standard time 01:30: the Suu hour"), std::string::npos) << Tooltip();
}

}  // namespace
}  // namespace orvan
