#include "app/about_dlg.h"

#include <QLabel>
#include <QPushButton>

#include "app/chart_app.h"
#include "app/dialog_template.h"
#include "reading/window_texts.h"

namespace orvan {

CAboutDlg::CAboutDlg(QWidget* parent, bool vietnamese) : QDialog(parent) {
    auto text = [vietnamese](const ControlRow& row) {
        return vietnamese ? QString::fromUtf8(reading::WindowTextInVietnamese(row.text).data()) : row.Text();
    };
    setWindowTitle(QString::fromLatin1(kWindowCaption.data(), static_cast<qsizetype>(kWindowCaption.size())));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    const QFont font = DialogFont();
    setFont(font);
    const DialogBaseUnits units = DialogBaseUnits::Of(font);
    for (const ControlRow& row : kAboutTemplate) {
        const QRect rect = units.ToPixels(row);
        switch (row.kind) {
            case ControlKind::Icon: {
                auto* icon = new QLabel(this);
                const QPixmap pixmap = AppIcon().pixmap(32, 32);
                icon->setPixmap(pixmap);
                icon->setGeometry(QRect(rect.topLeft(), pixmap.size()));
                break;
            }
            case ControlKind::DefaultButton: {
                auto* ok = new QPushButton(text(row), this);
                ok->setGeometry(rect);
                ok->setDefault(true);
                connect(ok, &QPushButton::clicked, this, &QDialog::accept);
                break;
            }
            default: {
                auto* label = new QLabel(text(row), this);
                label->setWordWrap(true);
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                label->setGeometry(rect);
                break;
            }
        }
    }
    setFixedSize(units.ToPixelsX(kAboutWidth), units.ToPixelsY(kAboutHeight));
}

}  // namespace orvan
