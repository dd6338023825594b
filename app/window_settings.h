#pragma once
// What the window remembers from one run to the next: its size, the Vietnamese-letters
// view and the viewing year. Kept with QSettings in the user's configuration (INI format),
// under the organisation and application "Orvan"; a test points QSettings elsewhere.

#include <QSize>

#include <memory>
#include <optional>

class QSettings;

namespace orvan {

std::unique_ptr<QSettings> OpenSettings();

struct WindowSettings {
    std::optional<QSize> size;  // nothing the first time: the classic size
    bool letters = false;
    std::optional<int> viewingYear;
};

WindowSettings LoadWindowSettings();
void SaveWindowSize(const QSize& size);
void SaveLetters(bool on);
void SaveViewingYear(int year);

}  // namespace orvan
