#include <cstdio>
#include <cstring>

#include "app/chart_app.h"

namespace {

constexpr const char* kUsage =
    "Usage: orvan [Qt options]\n"
    "\n"
    "Opens the Orvan chart window. Type or pick the lunar birth data and press Enter to cast\n"
    "the chart; \"DL --> AL\" converts the solar date with the calendar file \"date.dat\",\n"
    "which is read from the current directory. Right-click the window for the About box,\n"
    "Vietnamese letters, saving the chart as PNG or PDF, and printing.\n"
    "\n"
    "The people list beside the chart keeps people with their birth data and notes in the\n"
    "people book, $XDG_DATA_HOME/orvan/people.sqlite (or ~/.local/share/orvan/people.sqlite),\n"
    "which orvan-cli people also reads and writes. The last input and chart come back at the\n"
    "next start, however the window was closed; they are kept with the window's size and view\n"
    "in $XDG_CONFIG_HOME/Orvan/orvan.ini (or ~/.config/Orvan/orvan.ini).\n"
    "\n"
    "Options:\n"
    "  --help, -h     show this help and exit\n"
    "  --version      show the version and exit\n"
    "  Qt's own options (-platform NAME, -display DISPLAY, ...) are accepted as usual.\n"
    "\n"
    "For charts in a terminal or a script, use orvan-cli.\n";

}  // namespace

int main(int argc, char** argv) {
    // Answered before Qt starts, so they work without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("Orvan 1.0.0.1");
            return 0;
        }
    }
    orvan::CChartApp app(argc, argv);
    return app.Run();
}
