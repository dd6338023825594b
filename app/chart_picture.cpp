// One layout for every device: the page is split into a 4 x 4 grid; the palaces take the
// ring of outer cells in their chart positions and the centre holds the birth data. One
// font size serves all palaces: the largest at which the widest line and the longest
// palace still fit their cell.
#include "app/chart_picture.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <array>

#include "app/dialog_template.h"
#include "app/palace_list.h"
#include "io/atomic_file.h"

namespace orvan {

namespace {

// Grid cell (row, column) of each RingPos, row 0 at the top.
struct Cell { int row, column; };
// clang-format off
constexpr std::array<Cell, kPalaceCount> kCells{{
    // RingPos 1 Dan .. 12 Suu
    {3, 0}, {2, 0}, {1, 0}, {0, 0}, {0, 1}, {0, 2},
    {0, 3}, {1, 3}, {2, 3}, {3, 3}, {3, 2}, {3, 1},
}};
// clang-format on

QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

struct PaletteSet {
    QColor ink{0x20, 0x20, 0x28};
    QColor grid{0x1F, 0x2A, 0x5A};
    QColor faint{0x6B, 0x5B, 0x95};
    QColor centre{0xFB, 0xF7, 0xEE};
};

QFont SizedFont(const QFont& base, qreal pixels) {
    QFont font = base;
    font.setPixelSize(std::max(1, static_cast<int>(pixels)));
    return font;
}

// Padding inside a cell, in average character widths of the palace font.
constexpr qreal kPad = 0.6;

// The largest pixel size at which every palace, with its padding and footer, fits a cell.
// One line of a palace as drawn: the text, a brightness letter after it, its colour.
struct DrawnLine {
    QString text;
    QString suffix;
    QColor colour;
};
using DrawnPalace = QList<DrawnLine>;

qreal PalaceFontPixels(const QFont& base, QPaintDevice* device, const QSizeF& cell,
                       const std::array<DrawnPalace, kPalaceCount>& palaces) {
    constexpr qreal kProbe = 100;
    const QFontMetricsF metrics(SizedFont(base, kProbe), device);
    qreal widest = metrics.horizontalAdvance(QStringLiteral("M"));
    qsizetype tallest = 1;
    for (const DrawnPalace& lines : palaces) {
        for (const DrawnLine& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line.text + line.suffix));
        tallest = std::max(tallest, lines.size());
    }
    const qreal pad = kPad * metrics.averageCharWidth();
    const qreal rows = static_cast<qreal>(tallest) + 1.5;  // the footer with branch and small limit
    const qreal byWidth = kProbe * cell.width() / (widest + 2 * pad);
    const qreal byHeight = kProbe * cell.height() / (rows * metrics.lineSpacing() + pad);
    const qreal cap = cell.height() / 16;  // short charts do not get giant letters
    return std::min({byWidth, byHeight, cap});
}

void PaintPalace(QPainter& painter, const QRectF& cell, const DrawnPalace& lines, const QString& branch,
                 const QString& smallLimit, const QFont& font, const PaletteSet& colours) {
    const QFontMetricsF metrics(font, painter.device());
    const qreal pad = metrics.averageCharWidth() * kPad;
    const QRectF inner = cell.adjusted(pad, pad * 0.5, -pad, -pad * 0.5);
    painter.setFont(font);
    painter.setPen(colours.ink);
    qreal y = inner.top() + metrics.ascent();
    for (const DrawnLine& line : lines) {
        painter.setPen(line.colour.isValid() ? line.colour : colours.ink);
        painter.drawText(QPointF(inner.left(), y), line.text);
        if (!line.suffix.isEmpty()) {
            QString shown = line.text;
            while (shown.endsWith(QLatin1Char(' '))) shown.chop(1);
            painter.setPen(BrightnessColour());
            painter.drawText(QPointF(inner.left() + metrics.horizontalAdvance(shown), y), line.suffix);
        }
        y += metrics.lineSpacing();
    }
    QFont footer = font;
    footer.setBold(true);
    painter.setFont(footer);
    painter.setPen(colours.faint);
    const qreal base = inner.bottom() - metrics.descent();
    painter.drawText(QPointF(inner.left(), base), branch);
    const QFontMetricsF footerMetrics(footer, painter.device());
    painter.drawText(QPointF(inner.right() - footerMetrics.horizontalAdvance(smallLimit), base), smallLimit);
}

void PaintCentre(QPainter& painter, const QRectF& area, const ChartInput& input, const ChartSheet& sheet,
                 const DisplayFn& display, const QFont& font, const PaletteSet& colours,
                 const reading::ChartExtras* extras) {
    auto show = [&display](std::string_view text) { return display(text); };
    const QString lunarDate = show("Nga`y: ") + display(input.lunarDay) + show("   Tha'ng: ") +
                              display(input.lunarMonth) + show("   Na(m: ") + display(input.yearStem) +
                              QStringLiteral(" ") + display(input.yearBranch);
    const QStringList rows = {
        show("Name: ") + display(input.name),
        show("Sex: ") + display(input.sex),
        QString(),
        show("A^m Lich"),
        lunarDate,
        show("Gio*`: ") + display(input.hour),
        QString(),
        show("Tuoi: ") + display(sheet.yinYangLabel),
        show("Menh: ") + display(sheet.destinyElement),
        show("Cuc: ") + display(sheet.bureau),
    };
    QStringList layerRows;
    if (extras != nullptr) {
        for (const std::string& line : extras->centreLines) layerRows.append(QString::fromStdString(line));
    }
    const QFontMetricsF metrics(font, painter.device());
    QFont layerFont = font;
    layerFont.setPixelSize(std::max(1, font.pixelSize() * 3 / 4));
    const QFontMetricsF layerMetrics(layerFont, painter.device());
    const qreal height = static_cast<qreal>(rows.size()) * metrics.lineSpacing() +
                         static_cast<qreal>(layerRows.size()) * layerMetrics.lineSpacing() +
                         (layerRows.isEmpty() ? 0 : metrics.lineSpacing() / 2);
    const qreal left = area.left() + area.width() * 0.12;
    qreal y = area.center().y() - height / 2 + metrics.ascent();
    painter.setFont(font);
    painter.setPen(colours.ink);
    for (const QString& row : rows) {
        painter.drawText(QPointF(left, y), row);
        y += metrics.lineSpacing();
    }
    if (!layerRows.isEmpty()) {
        y += metrics.lineSpacing() / 2 - metrics.ascent() + layerMetrics.ascent();
        painter.setFont(layerFont);
        for (const QString& row : layerRows) {
            painter.drawText(QPointF(left, y), row);
            y += layerMetrics.lineSpacing();
        }
    }
    QFont caption = font;
    caption.setPixelSize(std::max(1, font.pixelSize() * 3 / 4));
    painter.setFont(caption);
    painter.setPen(colours.faint);
    const QFontMetricsF captionMetrics(caption, painter.device());
    const QString title = Latin1(kWindowCaption);
    painter.drawText(QPointF(area.right() - captionMetrics.horizontalAdvance(title) - captionMetrics.averageCharWidth(),
                             area.bottom() - captionMetrics.descent() - captionMetrics.averageCharWidth() * 0.5),
                     title);
}

}  // namespace

QSize PictureSize() {
    // From millimetres, rounded once: 297 x 210 mm at 300 dpi is 3508 x 2480.
    const QSizeF mm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter).transposed();
    return QSize(qRound(mm.width() / 25.4 * kPictureDpi), qRound(mm.height() / 25.4 * kPictureDpi));
}

void PaintChart(QPainter& painter, const QRectF& page, const ChartInput& input, const ChartSheet& sheet,
                const DisplayFn& display, const reading::ChartExtras* extras) {
    const PaletteSet colours;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(page, Qt::white);

    const qreal margin = std::min(page.width(), page.height()) * 0.04;
    const QRectF chart = page.adjusted(margin, margin, -margin, -margin);
    const QSizeF cellSize(chart.width() / 4, chart.height() / 4);
    auto cellRect = [&](int row, int column) {
        return QRectF(chart.left() + column * cellSize.width(), chart.top() + row * cellSize.height(),
                      cellSize.width(), cellSize.height());
    };
    const QRectF centre(cellRect(1, 1).topLeft(), cellRect(2, 2).bottomRight());
    painter.fillRect(centre, colours.centre);

    std::array<DrawnPalace, kPalaceCount> palaces;
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
        const std::size_t p = static_cast<std::size_t>(pos - 1);
        DrawnPalace& lines = palaces[p];
        const reading::PalaceExtras* more = extras != nullptr ? &extras->palaces[p] : nullptr;
        std::size_t i = 0;
        for (const PalaceLine& line : sheet.Palace(pos).Lines()) {
            DrawnLine drawn{display(line.Render()), QString(), QColor()};
            if (more != nullptr && i < more->lineSuffixes.size()) drawn.suffix = QString::fromStdString(more->lineSuffixes[i]);
            lines.append(drawn);
            ++i;
        }
        if (more == nullptr) continue;
        for (const reading::ExtraLine& extra : more->moreLines)
            lines.append({QString::fromStdString(extra.text), QString(), extra.kind == "flowing" ? FlowingColour() : MarkColour()});
    }
    const QFont base = DialogFont();
    const qreal thin = std::max<qreal>(1, page.width() / 1500);
    const qreal pixels = PalaceFontPixels(base, painter.device(), cellSize, palaces);
    const QFont palaceFont = SizedFont(base, pixels);

    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
        const Cell cell = kCells[static_cast<std::size_t>(pos - 1)];
        const std::size_t p = static_cast<std::size_t>(pos - 1);
        QString branch = display(Name(BranchAt(pos)));
        if (extras != nullptr && !extras->palaces[p].heading.empty())
            branch += QStringLiteral(" ") + QString::fromStdString(extras->palaces[p].heading);
        PaintPalace(painter, cellRect(cell.row, cell.column), palaces[p], branch, display(sheet.SmallLimit(pos)),
                    palaceFont, colours);
    }
    PaintCentre(painter, centre, input, sheet, display, SizedFont(base, pixels * 1.4), colours, extras);

    painter.setPen(QPen(colours.grid, thin * 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(chart);
    painter.setPen(QPen(colours.grid, thin));
    for (int i = 1; i < 4; ++i) {
        const qreal x = chart.left() + i * cellSize.width();
        const qreal y = chart.top() + i * cellSize.height();
        // The centre is one field: its inner lines are not drawn.
        if (i == 2) {
            painter.drawLine(QPointF(x, chart.top()), QPointF(x, centre.top()));
            painter.drawLine(QPointF(x, centre.bottom()), QPointF(x, chart.bottom()));
            painter.drawLine(QPointF(chart.left(), y), QPointF(centre.left(), y));
            painter.drawLine(QPointF(centre.right(), y), QPointF(chart.right(), y));
        } else {
            painter.drawLine(QPointF(x, chart.top()), QPointF(x, chart.bottom()));
            painter.drawLine(QPointF(chart.left(), y), QPointF(chart.right(), y));
        }
    }
    painter.restore();
}

QImage RenderChartImage(const ChartInput& input, const ChartSheet& sheet, const DisplayFn& display,
                        const reading::ChartExtras* extras) {
    QImage image(PictureSize(), QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(kPictureDpi / 0.0254 + 0.5);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    PaintChart(painter, QRectF(image.rect()), input, sheet, display, extras);
    return image;
}

namespace {

// The picture is made in memory first, so a failure on the way never reaches the file.
bool SaveBytes(const QString& file, bool drawn, const QByteArray& bytes, QString* error) {
    QString reason;
    if (!drawn) {
        reason = file + QStringLiteral(": the chart could not be drawn");
    } else {
        const io::IoResult saved = io::WriteFileAtomically(
            QFile::encodeName(file).toStdString(), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        if (saved.Ok()) return true;
        reason = QString::fromLocal8Bit(saved.error.data(), static_cast<qsizetype>(saved.error.size()));
    }
    if (error != nullptr) *error = reason;
    return false;
}

}  // namespace

bool WriteChartPng(const QString& file, const ChartInput& input, const ChartSheet& sheet, const DisplayFn& display,
                   QString* error, const reading::ChartExtras* extras) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    const bool drawn = buffer.open(QIODevice::WriteOnly) && RenderChartImage(input, sheet, display, extras).save(&buffer, "PNG");
    return SaveBytes(file, drawn, bytes, error);
}

bool WriteChartPdf(const QString& file, const ChartInput& input, const ChartSheet& sheet, const DisplayFn& display,
                   QString* error, const reading::ChartExtras* extras) {
    QByteArray bytes;
    bool drawn = false;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(kPictureDpi);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        writer.setTitle(Latin1(kWindowCaption));
        QPainter painter;
        if (painter.begin(&writer)) {
            PaintChart(painter, QRectF(0, 0, writer.width(), writer.height()), input, sheet, display, extras);
            drawn = painter.end();
        }
    }  // the writer finishes the document when it goes
    return SaveBytes(file, drawn, bytes, error);
}

bool PrintChart(QPrinter& printer, const ChartInput& input, const ChartSheet& sheet, const DisplayFn& display,
                const reading::ChartExtras* extras) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    PaintChart(painter, QRectF(QPointF(0, 0), page.size()), input, sheet, display, extras);
    return painter.end();
}

}  // namespace orvan
