#pragma once
// The application object: names the program, turns off button icons in every style,
// and runs the chart window as a modal dialog until it closes.

#include <QApplication>
#include <QIcon>

#include <string_view>

namespace orvan {

// The version block, as the application's metadata.
struct VersionBlock {
    std::string_view fileVersion = "1, 0, 0, 1";
    std::string_view productVersion = "1, 0, 0, 1";
    std::string_view fileDescription = "OV1 MFC Application";
    std::string_view internalName = "OV1";
    std::string_view originalFilename = "OV1.EXE";
    std::string_view productName = "OV1 Application";
    int language = 0x0409;  // US English
    int codePage = 1200;    // Unicode
};
inline constexpr VersionBlock kVersionBlock{};
inline constexpr std::string_view kVersion = "1.0.0.1";
inline constexpr std::string_view kAppName = "Orvan";

// Icon 128: the 32 x 32 and 16 x 16 images. Needs a QGuiApplication.
QIcon AppIcon();

// Sets the name, version, version-block properties and the button-icon style on `app`;
// tests call it on their own QApplication.
void ConfigureApplication(QApplication& app);

class CChartApp : public QApplication {
    Q_OBJECT
public:
    CChartApp(int& argc, char** argv);

    // Runs the chart window; the application ends when it closes.
    int Run();
};

}  // namespace orvan
