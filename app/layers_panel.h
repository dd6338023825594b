#pragma once
// The panel behind "Giai?": the layer facts of the chart shown, as a list to read: the
// birth moment's steps, the pillars, lords and relations, each palace with its stem and
// rated stars, and the viewing year's palaces, stars and marks.

#include <QDialog>
#include <QString>

#include <functional>
#include <string_view>

#include "app/data_exchange.h"
#include "birth/birth_moment.h"
#include "reading/layer_texts.h"
#include "reading/layers.h"

class QPlainTextEdit;

namespace orvan {

// A window text (a heading, a birth step) in the language of the view.
using WindowTextFn = std::function<QString(std::string_view)>;

QString LayerFactsText(const reading::Layers& layers, const reading::ChartExtras& extras, const ChartSheet& sheet,
                       const BirthResult* birth, const DisplayFn& display, const WindowTextFn& windowText);

// What the palace of `r` and those around it hold: itself, its trines and opposite, its
// flanks and its secret-harmony palace, each with the sheet's lines.
QString PalaceSidesText(const reading::PalaceRelations& r, const ChartSheet& sheet, const DisplayFn& display,
                        const WindowTextFn& windowText);

class CLayersPanel : public QDialog {
    Q_OBJECT
public:
    explicit CLayersPanel(QWidget* parent);
    void SetText(const QString& title, const QString& text);
    QString Text() const;

private:
    QPlainTextEdit* text_;
};

}  // namespace orvan
