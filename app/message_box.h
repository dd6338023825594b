#pragma once
// The window's message box: one OK button, no icon, the application's name as caption.
// The window calls it through a function object, so tests can answer it.

#include <QString>

#include <functional>

class QWidget;

namespace orvan {

using MessageBoxFn = std::function<void(QWidget* parent, const QString& text)>;

// Shows the text modally over `parent` and returns when OK is pressed.
void ShowMessageBox(QWidget* parent, const QString& text);

}  // namespace orvan
