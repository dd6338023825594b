#include "app/chart_app.h"

#include <QPixmap>
#include <QProxyStyle>

#include "app/chart_dlg.h"
#include "app/resources/orvan_16.xpm"
#include "app/resources/orvan_32.xpm"

namespace orvan {

namespace {

QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Dialog buttons carry text only, whatever the desktop theme prefers.
class NoButtonIconsStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

QIcon AppIcon() {
    QIcon icon;
    icon.addPixmap(QPixmap(kOrvanIcon32));
    icon.addPixmap(QPixmap(kOrvanIcon16));
    return icon;
}

void ConfigureApplication(QApplication& app) {
    QApplication::setApplicationName(Latin1(kAppName));
    QApplication::setApplicationVersion(Latin1(kVersion));
    app.setProperty("fileVersion", Latin1(kVersionBlock.fileVersion));
    app.setProperty("productVersion", Latin1(kVersionBlock.productVersion));
    app.setProperty("fileDescription", Latin1(kVersionBlock.fileDescription));
    app.setProperty("internalName", Latin1(kVersionBlock.internalName));
    app.setProperty("originalFilename", Latin1(kVersionBlock.originalFilename));
    app.setProperty("productName", Latin1(kVersionBlock.productName));
    app.setProperty("language", kVersionBlock.language);
    app.setProperty("codePage", kVersionBlock.codePage);
    QApplication::setStyle(new NoButtonIconsStyle);
    QApplication::setWindowIcon(AppIcon());
}

CChartApp::CChartApp(int& argc, char** argv) : QApplication(argc, argv) { ConfigureApplication(*this); }

int CChartApp::Run() {
    CChartDlg dlg;
    dlg.UseStore(DefaultWindowStore());
    dlg.exec();
    return 0;
}

}  // namespace orvan
