// The shared drawing of the chart on any device: the page is split into the layout's 4 x 4
// grid; each palace takes its cell with its lines, footer and layer lines as the layout
// gives them, and the centre shows the layout's rows with their captions. One font size
// serves all palaces: the largest at which the widest line and the longest palace still
// fit their cell.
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
#include "draw/chart_layout.h"
#include "io/atomic_file.h"

namespace orvan {

namespace {

QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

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

void PaintCentre(QPainter& painter, const QRectF& area, const draw::ChartDrawing& drawing, const QFont& font,
                 const PaletteSet& colours) {
    // One row per field; a blank row before the lunar date and before the sheet's texts.
    QStringList rows;
    for (const draw::CentreRow& row : drawing.centre) {
        if (row.field == draw::CentreField::LunarDate || row.field == draw::CentreField::Age) rows.append(QString());
        rows.append(row.value.empty() ? Utf8(row.caption) : Utf8(row.caption) + QStringLiteral(" ") + Utf8(row.value));
    }
    QStringList layerRows;
    for (const std::string& line : drawing.centreLayerLines) layerRows.append(Utf8(line));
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
                reading::TextConverter convert, const reading::ChartExtras* extras) {
    const draw::ChartDrawing drawing = draw::LayoutChart(sheet, input, convert, extras);
    const PaletteSet colours;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(page, Qt::white);

    const qreal margin = std::min(page.width(), page.height()) * 0.04;
    const QRectF chart = page.adjusted(margin, margin, -margin, -margin);
    const QSizeF cellSize(chart.width() / draw::kGridSize, chart.height() / draw::kGridSize);
    auto cellRect = [&](draw::Cell cell) {
        return QRectF(chart.left() + cell.column * cellSize.width(), chart.top() + cell.row * cellSize.height(),
                      cellSize.width(), cellSize.height());
    };
    const QRectF centre(cellRect({1, 1}).topLeft(), cellRect({2, 2}).bottomRight());
    painter.fillRect(centre, colours.centre);

    std::array<DrawnPalace, kPalaceCount> palaces;
    for (std::size_t p = 0; p < kPalaceCount; ++p) {
        const draw::PalaceDrawing& palace = drawing.palaces[p];
        for (const draw::DrawnLine& line : palace.lines) {
            palaces[p].append({QString(static_cast<qsizetype>(line.lead), QLatin1Char(' ')) + Utf8(line.text) +
                                   QString(static_cast<qsizetype>(line.trail), QLatin1Char(' ')),
                               Utf8(line.suffix), QColor()});
        }
        for (const reading::ExtraLine& extra : palace.moreLines)
            palaces[p].append({Utf8(extra.text), QString(), LayerLineColour(extra.kind)});
    }
    const QFont base = DialogFont();
    const qreal thin = std::max<qreal>(1, page.width() / 1500);
    const qreal pixels = PalaceFontPixels(base, painter.device(), cellSize, palaces);
    const QFont palaceFont = SizedFont(base, pixels);

    for (std::size_t p = 0; p < kPalaceCount; ++p) {
        const draw::PalaceDrawing& palace = drawing.palaces[p];
        QString branch = Utf8(palace.branch);
        if (!palace.heading.empty()) branch += QStringLiteral(" ") + Utf8(palace.heading);
        PaintPalace(painter, cellRect(palace.cell), palaces[p], branch, Utf8(palace.smallLimit), palaceFont, colours);
    }
    PaintCentre(painter, centre, drawing, SizedFont(base, pixels * 1.4), colours);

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

QImage RenderChartImage(const ChartInput& input, const ChartSheet& sheet, reading::TextConverter convert,
                        const reading::ChartExtras* extras) {
    QImage image(PictureSize(), QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(kPictureDpi / 0.0254 + 0.5);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    PaintChart(painter, QRectF(image.rect()), input, sheet, convert, extras);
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

bool WriteChartPng(const QString& file, const ChartInput& input, const ChartSheet& sheet, reading::TextConverter convert,
                   QString* error, const reading::ChartExtras* extras) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    const bool drawn = buffer.open(QIODevice::WriteOnly) && RenderChartImage(input, sheet, convert, extras).save(&buffer, "PNG");
    return SaveBytes(file, drawn, bytes, error);
}

bool WriteChartPdf(const QString& file, const ChartInput& input, const ChartSheet& sheet, reading::TextConverter convert,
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
            PaintChart(painter, QRectF(0, 0, writer.width(), writer.height()), input, sheet, convert, extras);
            drawn = painter.end();
        }
    }  // the writer finishes the document when it goes
    return SaveBytes(file, drawn, bytes, error);
}

bool PrintChart(QPrinter& printer, const ChartInput& input, const ChartSheet& sheet, reading::TextConverter convert,
                const reading::ChartExtras* extras) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    PaintChart(painter, QRectF(QPointF(0, 0), page.size()), input, sheet, convert, extras);
    return painter.end();
}

}  // namespace orvan
