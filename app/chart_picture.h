#pragma once
// The chart as a picture: the twelve palaces with their small-limit texts around the
// centre with the person's data, drawn on any paint device (image, PDF, printer).

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include "app/data_exchange.h"
#include "chart/chart_sheet.h"
#include "reading/layer_texts.h"

class QPainter;
class QPrinter;

namespace orvan {

// Pictures and PDF pages are A4 landscape; images at print resolution.
inline constexpr int kPictureDpi = 300;
QSize PictureSize();  // pixels at kPictureDpi

// Fills `page` (device coordinates) with the square chart as the shared layout draws it:
// `convert` nullptr shows the engine's VIQR, a converter the Vietnamese-letters view; the
// layers' texts (`extras`, when given) are drawn with it: stems after the branches,
// brightness letters, the viewing year's lines in their colours and the centre's lines.
void PaintChart(QPainter& painter, const QRectF& page, const ChartInput& input, const ChartSheet& sheet,
                reading::TextConverter convert, const reading::ChartExtras* extras = nullptr);

QImage RenderChartImage(const ChartInput& input, const ChartSheet& sheet, reading::TextConverter convert,
                        const reading::ChartExtras* extras = nullptr);
// The file is replaced only by a complete picture; on failure the old file is left as it
// was and `error` (if given) says "<file>: <reason>".
bool WriteChartPng(const QString& file, const ChartInput& input, const ChartSheet& sheet, reading::TextConverter convert,
                   QString* error = nullptr, const reading::ChartExtras* extras = nullptr);
bool WriteChartPdf(const QString& file, const ChartInput& input, const ChartSheet& sheet, reading::TextConverter convert,
                   QString* error = nullptr, const reading::ChartExtras* extras = nullptr);
bool PrintChart(QPrinter& printer, const ChartInput& input, const ChartSheet& sheet, reading::TextConverter convert,
                const reading::ChartExtras* extras = nullptr);

}  // namespace orvan
