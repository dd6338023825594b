#pragma once
// The About box (dialog 100): the icon, the version line, two notices and OK.

#include <QDialog>

namespace orvan {

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace orvan
