// The ways of showing a chart beyond the window's VIQR: Vietnamese letters, a picture,
// a PDF page and print; none of them may change the sheet.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/chart_dlg.h"
#include "tests/app/list_lines.h"
#include "app/chart_picture.h"
#include "draw/chart_layout.h"
#include "chart/viqr_unicode.h"
#include "reading/spelling.h"

namespace orvan {
namespace {

// Sheets compared field by field, lines in their order.
void ExpectSameSheet(const ChartSheet& a, const ChartSheet& b) {
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
        SCOPED_TRACE(pos);
        const auto la = a.Palace(pos).Lines();
        const auto lb = b.Palace(pos).Lines();
        EXPECT_TRUE(std::equal(la.begin(), la.end(), lb.begin(), lb.end()));
        EXPECT_EQ(a.SmallLimit(pos), b.SmallLimit(pos));
    }
    EXPECT_EQ(a.yinYangLabel, b.yinYangLabel);
    EXPECT_EQ(a.destinyElement, b.destinyElement);
    EXPECT_EQ(a.bureau, b.bureau);
    EXPECT_EQ(a.lifePalacePos, b.lifePalacePos);
}

class ChartViews : public ::testing::Test {
protected:
    void SetUp() override {
        dlg.SetMessageBox([this](QWidget*, const QString& text) { messages.push_back(text.toStdString()); });
        dlg.OnOK();
    }
    QString Field(int id) const { return dlg.ControlAs<QLineEdit>(id)->text(); }
    QStringList ListLines(int id) const { return apptest::ListLines(dlg, id); }

    CChartDlg dlg;
    std::vector<std::string> messages;
};

constexpr int kLists[] = {1054, 1055, 1056, 1057, 1058, 1059, 1060, 1061, 1063, 1065, 1066, 1067};
constexpr Branch kListPalaces[] = {Branch::Dan, Branch::Mao,  Branch::Thin, Branch::Ty,  Branch::Ngo, Branch::Mui,
                                   Branch::Than, Branch::Dau, Branch::Tuat, Branch::Hoi, Branch::Ti,  Branch::Suu};

TEST_F(ChartViews, VietnameseLettersChangeOnlyWhatIsShown) {
    EXPECT_FALSE(dlg.LettersAction()->isChecked()) << "off at start";
    const ChartSheet before = dlg.Sheet();
    dlg.LettersAction()->setChecked(true);
    ExpectSameSheet(dlg.Sheet(), before);
    for (std::size_t i = 0; i < std::size(kLists); ++i) {
        SCOPED_TRACE(kLists[i]);
        QStringList expected;
        // Each text by the reviewed spelling, its spaces as they are.
        for (const PalaceLine& line : before.Palace(kListPalaces[i]).Lines()) {
            expected.append(QString(line.lead, ' ') + QString::fromStdString(reading::ToVietnamese(line.text)) +
                            QString(line.trail, ' '));
        }
        EXPECT_EQ(ListLines(kLists[i]), expected);
    }
    EXPECT_EQ(Field(1039), QString::fromUtf8("Kim Mệnh"));
    EXPECT_EQ(Field(1040), QString::fromUtf8("HỎA LỤC CỤC"));
    EXPECT_EQ(ListLines(1054).value(0), QString::fromUtf8("MỆNH"));
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QDir().mkpath("screenshots");
    dlg.grab().save("screenshots/chart_letters.png");

    // A run that sets no element (no stem) reads the shown fields back: the sheet keeps VIQR.
    dlg.ControlAs<QComboBox>(kIdYearStem)->setEditText("giap");
    dlg.OnOK();
    EXPECT_EQ(dlg.Sheet().destinyElement, "Kim Me^.nh");
    EXPECT_EQ(dlg.Sheet().bureau, before.bureau);
    const ChartSheet afterNoStem = dlg.Sheet();
    // A rejected run reads them back too, and changes nothing.
    dlg.ControlAs<QComboBox>(kIdYearStem)->setEditText("Giap");
    dlg.ControlAs<QComboBox>(kIdYearBranch)->setEditText("Suu");
    dlg.OnOK();
    EXPECT_EQ(messages, std::vector<std::string>{"Can Chi không hợp"}) << "the message in the view's letters";
    ExpectSameSheet(dlg.Sheet(), afterNoStem);

    dlg.LettersAction()->setChecked(false);
    for (std::size_t i = 0; i < std::size(kLists); ++i) {
        QStringList expected;
        for (const PalaceLine& line : afterNoStem.Palace(kListPalaces[i]).Lines()) {
            expected.append(QString::fromLatin1(line.Render()));
        }
        EXPECT_EQ(ListLines(kLists[i]), expected) << kLists[i];
    }
    EXPECT_EQ(Field(1039), "Kim Me^.nh");
    EXPECT_EQ(dlg.ControlAs<QComboBox>(kIdYearBranch)->currentText(), "Suu") << "typed input is left alone";
}

// Share of pixels that are not white: a drawn chart has text and lines, a blank page none.
double InkShare(const QImage& image) {
    qint64 ink = 0;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    return static_cast<double>(ink) / (static_cast<double>(image.width()) * image.height() / 16);
}

// A device that keeps the texts drawn on it, in drawing order.
class TextCapture : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine_; }
    const QStringList& Texts() const { return engine_.texts; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth: return 3508;
            case PdmHeight: return 2480;
            case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 300;
            case PdmDepth: return 32;
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
            default: return 1000;
        }
    }

private:
    struct Engine : QPaintEngine {
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        QStringList texts;
        bool begin(QPaintDevice*) override { return true; }
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override { texts.append(item.text()); }
        Type type() const override { return QPaintEngine::User; }
    };
    mutable Engine engine_;
};

// The picture shows what the shared layout gives, in both views: every palace's lines,
// footers and small limits, and the centre's rows with their captions.
TEST_F(ChartViews, PicturesDrawTheSharedLayout) {
    for (const reading::TextConverter convert : {reading::TextConverter{nullptr}, &reading::ToVietnamese}) {
        SCOPED_TRACE(convert == nullptr ? "VIQR" : "letters");
        TextCapture device;
        QPainter painter(&device);
        PaintChart(painter, QRectF(0, 0, 3508, 2480), dlg.Input(), dlg.Sheet(), convert);
        painter.end();
        const QStringList& drawn = device.Texts();
        const draw::ChartDrawing layout = draw::LayoutChart(dlg.Sheet(), dlg.Input(), convert);
        for (const draw::CentreRow& row : layout.centre) {
            const QString caption = QString::fromStdString(row.caption);
            EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const QString& t) { return t.startsWith(caption); }))
                << row.caption;
        }
        for (const draw::PalaceDrawing& palace : layout.palaces) {
            EXPECT_TRUE(drawn.contains(QString::fromStdString(palace.branch))) << palace.branch;
            for (const draw::DrawnLine& line : palace.lines)
                EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const QString& t) {
                    return t.trimmed() == QString::fromStdString(line.text);
                })) << line.text;
        }
    }
}

TEST_F(ChartViews, PngIsA4LandscapeAtPrintResolution) {
    QTemporaryDir dir;
    for (const bool letters : {false, true}) {
        SCOPED_TRACE(letters);
        dlg.LettersAction()->setChecked(letters);
        const QString file = dir.filePath(letters ? "letters.png" : "viqr.png");
        ASSERT_TRUE(dlg.SavePng(file));
        QImage image(file);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(3508, 2480));
        EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 300, 1);
        EXPECT_GT(InkShare(image), 0.003);
        if (letters) {
            QDir().mkpath("screenshots");
            image.save("screenshots/chart_picture.png");
        }
    }
    const ChartSheet sheet = dlg.Sheet();
    EXPECT_EQ(sheet.Palace(Branch::Dan).Lines().front().text, "ME^NH");
    EXPECT_FALSE(dlg.SavePng(dir.filePath("no-such-dir/chart.png")));
}

// A save that fails leaves the earlier picture as it was and says why.
TEST_F(ChartViews, AFailedSaveKeepsTheOldFileAndSaysWhy) {
    QTemporaryDir dir;
    const QString good = dir.filePath("chart.png");
    ASSERT_TRUE(dlg.SavePng(good));
    QFile before(good);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();
    before.close();
    struct FailCase { QString file; bool pdf; QString error; };
    const FailCase kCases[] = {
        {QStringLiteral("/dev/full"), true, QStringLiteral("/dev/full: not a regular file")},
        {QStringLiteral("/dev/full"), false, QStringLiteral("/dev/full: not a regular file")},
        {dir.path(), false, dir.path() + QStringLiteral(": not a regular file")},
        {dir.filePath("gone/chart.pdf"), true, dir.filePath("gone/chart.pdf") + QStringLiteral(": No such file or directory")},
    };
    for (const FailCase& c : kCases) {
        SCOPED_TRACE(c.file.toStdString());
        QString error;
        EXPECT_FALSE(c.pdf ? dlg.SavePdf(c.file, &error) : dlg.SavePng(c.file, &error));
        EXPECT_EQ(error, c.error);
    }
    QFile after(good);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "a temporary file was left";
    // Replacing it works and leaves one file.
    ASSERT_TRUE(dlg.SavePdf(good));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// Page boxes of a PDF, in points.
QList<QSizeF> PageSizes(const QByteArray& pdf) {
    QList<QSizeF> sizes;
    static const QRegularExpression box(QStringLiteral(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])"));
    for (const auto& m : box.globalMatch(QString::fromLatin1(pdf))) {
        sizes.append(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()));
    }
    return sizes;
}

TEST_F(ChartViews, PdfAndPrintWriteOneA4LandscapePage) {
    QTemporaryDir dir;
    const QString saved = dir.filePath("chart.pdf");
    ASSERT_TRUE(dlg.SavePdf(saved));

    const QString printed = dir.filePath("printed.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    ASSERT_TRUE(dlg.Print(printer));

    for (const QString& path : {saved, printed}) {
        SCOPED_TRACE(path.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith("%PDF-"));
        EXPECT_GT(bytes.size(), 4000);
        const QList<QSizeF> pages = PageSizes(bytes);
        ASSERT_EQ(pages.size(), 1);
        EXPECT_NEAR(pages[0].width(), 841.9, 1);
        EXPECT_NEAR(pages[0].height(), 595.3, 1);
    }
}

}  // namespace
}  // namespace orvan
