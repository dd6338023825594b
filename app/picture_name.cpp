// Picture names are made for every file system and archive a picture may travel through:
// plain letters, no path or shell characters, no leading dot.
#include "app/picture_name.h"

#include <QDir>
#include <QStandardPaths>
#include <QStringList>

#include "app/person_input.h"

namespace orvan {

namespace {

// "Nguyễn Thị Lan" -> "Nguyen Thi Lan"; letters of other scripts stay as they are.
QString PlainLetters(const QString& text) {
    QString plain;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.isMark()) continue;
        if (c == QChar(0x0110)) plain += QLatin1Char('D');       // Đ
        else if (c == QChar(0x0111)) plain += QLatin1Char('d');  // đ
        else plain += c;
    }
    return plain;
}

QString FileNamePart(const QString& text) {
    static const QString kRefused = QStringLiteral("/\\:*?\"<>|");
    QString part;
    for (const QChar c : PlainLetters(text)) part += (c.category() == QChar::Other_Control || kRefused.contains(c)) ? QLatin1Char(' ') : c;
    part = part.simplified();
    while (part.startsWith(QLatin1Char('.')) || part.startsWith(QLatin1Char(' '))) part.remove(0, 1);
    return part;
}

}  // namespace

QString PictureFileName(const ChartInput& input, const QString& extension) {
    QString name = FileNamePart(QString::fromStdString(input.name));
    if (name.isEmpty()) name = QStringLiteral("chart");
    const std::string date = SolarDateText(input);
    if (!date.empty()) name += QStringLiteral(" - ") + QString::fromStdString(date);
    return name + QLatin1Char('.') + extension;
}

QString DefaultPicturePath(const ChartInput& input, const QString& extension) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder)) folder = QDir::homePath();
    return QDir(folder).filePath(PictureFileName(input, extension));
}

}  // namespace orvan
