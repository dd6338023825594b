#pragma once
// What the window keeps between runs and where: the people book, and a small settings file
// with the last input (what was typed, which person it is, the notes) and the input of the
// last chart, so that a closed window, Esc included, loses nothing.

#include <QString>

#include <filesystem>
#include <optional>

#include "store/person.h"

class QSettings;

namespace orvan {

struct WindowStore {
    std::filesystem::path book;  // the people book; empty: no people list
    QString settingsFile;        // the last input; empty: nothing kept
};

// The user's book (store::DefaultBookPath) and $XDG_CONFIG_HOME/orvan/window.conf.
WindowStore DefaultWindowStore();

struct LastInput {
    store::Person typed;                    // the inputs as they stood, with the person's id (0: none) and notes
    std::optional<store::Person> charted;   // what the last chart was cast from
};

// Written through a temporary file, so a crash leaves the previous entry.
void WriteLastInput(QSettings& settings, const LastInput& last);
// Nothing when no entry was written yet.
std::optional<LastInput> ReadLastInput(QSettings& settings);

}  // namespace orvan
