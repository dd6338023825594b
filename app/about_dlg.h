#pragma once
// The About box (dialog 100): the icon, the version line, two notices and OK.

#include <QDialog>

namespace orvan {

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    // `vietnamese`: its texts in Vietnamese letters, as the window's view has them.
    explicit CAboutDlg(QWidget* parent = nullptr, bool vietnamese = false);
};

}  // namespace orvan
