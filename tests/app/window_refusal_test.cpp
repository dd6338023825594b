// The casting core refuses and the window only translates: each refusal's field goes to
// the control it is typed in, whether the chart came from the lunar fields, a birth moment
// or a person's coordinates and zone, and nothing of the chart shown changes.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/chart_dlg.h"

namespace orvan {
namespace {

// A person as the people list hands it over: the lunar fields, and a birth moment whose
// place came with coordinates and a zone.
struct CoreRefusal {
    const char* lunarDay;
    const char* place;
    const char* longitude;
    const char* latitude;
    const char* zone;
    int command;    // the button clicked
    int control;    // where the focus goes
    const char* message;  // the message begins with this
};
const CoreRefusal kCoreRefusals[] = {
    {"31", "", "", "", "", kIdOk, kIdLunarDay, "Lunar day \"31\""},
    {"5", "Saigon", "east", "10.8", "Asia/Ho_Chi_Minh", kIdOneStep, kIdPlace, "\"longitude\" must be degrees east, got 'east'"},
    {"5", "Saigon", "", "", "Mars/Olympus", kIdOneStep, kIdPlace, "Unknown time zone 'Mars/Olympus'."},
    {"5", "Saigon", "", "", "Mars/Olympus", kIdNow, kIdPlace, "Unknown time zone 'Mars/Olympus'."},
};

TEST(WindowCoreRefusal, EachRefusalFocusesItsControl) {
    for (const CoreRefusal& c : kCoreRefusals) {
        SCOPED_TRACE(std::string(c.lunarDay) + " " + c.longitude + " " + c.zone + " " + std::to_string(c.command));
        CChartDlg window;
        std::vector<std::string> seen;
        window.SetMessageBox([&seen](QWidget*, const QString& text) { seen.push_back(text.toStdString()); });
        window.SetCalendarFile(std::filesystem::path(ORVAN_SOURCE_DIR) / "data" / "date.dat");
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        WindowInput in = window.ReadInputs();
        in.chart.lunarDay = c.lunarDay;
        in.chart.solarDay = 12;
        in.chart.solarMonth = 3;
        in.chart.solarYear = 1970;
        in.birth.time = "07:30";
        in.birth.place = c.place;
        in.birth.longitude = c.longitude;
        in.birth.latitude = c.latitude;
        in.birth.zone = c.zone;
        window.WriteInputs(in);
        window.Control(kIdName)->setFocus();
        const ChartInput before = window.Input();
        window.ControlAs<QPushButton>(c.command)->click();

        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].rfind(c.message, 0), 0u) << seen[0];
        EXPECT_EQ(QApplication::focusWidget(), window.Control(c.control)) << seen[0];
        EXPECT_EQ(window.Input().lunarDay, before.lunarDay) << "nothing read";
        EXPECT_TRUE(window.Sheet().yinYangLabel.empty()) << "nothing charted";
        EXPECT_FALSE(window.Birth().has_value());
    }
}

}  // namespace
}  // namespace orvan
