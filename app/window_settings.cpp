#include "app/window_settings.h"

#include <QSettings>

namespace orvan {

namespace {
constexpr auto kSizeKey = "window/size";
constexpr auto kLettersKey = "window/vietnameseLetters";
constexpr auto kViewingYearKey = "window/viewingYear";
}  // namespace

std::unique_ptr<QSettings> OpenSettings() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Orvan"),
                                       QStringLiteral("orvan"));
}

WindowSettings LoadWindowSettings() {
    const std::unique_ptr<QSettings> settings = OpenSettings();
    WindowSettings out;
    const QSize size = settings->value(kSizeKey).toSize();
    if (size.isValid()) out.size = size;
    out.letters = settings->value(kLettersKey, false).toBool();
    bool ok = false;
    const int year = settings->value(kViewingYearKey).toInt(&ok);
    if (ok && year >= 1 && year <= 9999) out.viewingYear = year;
    return out;
}

void SaveWindowSize(const QSize& size) { OpenSettings()->setValue(kSizeKey, size); }
void SaveLetters(bool on) { OpenSettings()->setValue(kLettersKey, on); }
void SaveViewingYear(int year) { OpenSettings()->setValue(kViewingYearKey, year); }

}  // namespace orvan
