#pragma once
// What the window keeps between runs and where: the people book, and the last input (what
// was typed, which person it is, the notes) with the input of the last chart, so that a
// closed window, Esc included, loses nothing. The last input goes into the window's own
// settings (OpenSettings), beside its size and view.

#include <QString>

#include <filesystem>
#include <optional>

#include "store/person.h"

class QSettings;

namespace orvan {

struct WindowStore {
    std::filesystem::path book;  // the people book; empty: no people list
    bool keepLastInput = true;   // in OpenSettings(), group kLastInputGroup; false: nothing kept
    QString oldSettingsFile;     // where earlier versions kept it, read while the settings hold none
};

inline constexpr const char* kLastInputGroup = "lastInput";

// The user's book (store::DefaultBookPath); the old place, $XDG_CONFIG_HOME/orvan/window.conf.
WindowStore DefaultWindowStore();

struct LastInput {
    store::Person typed;                    // the inputs as they stood, with the person's id (0: none) and notes
    std::optional<store::Person> charted;   // what the last chart was cast from
};

// In the settings' current group. Written through a temporary file, so a crash leaves the
// previous entry.
void WriteLastInput(QSettings& settings, const LastInput& last);
// From the settings' current group; nothing when no entry was written yet.
std::optional<LastInput> ReadLastInput(QSettings& settings);

}  // namespace orvan
