#include "app/layers_panel.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "reading/brightness.h"
#include "reading/palace_relations.h"

namespace orvan {

namespace {

QString Trimmed(const QString& text) { return text.trimmed(); }

}  // namespace

QString LayerFactsText(const reading::Layers& layers, const reading::ChartExtras& extras, const ChartSheet& sheet,
                       const BirthResult* birth, const DisplayFn& display, const WindowTextFn& windowText) {
    QStringList out;
    if (birth != nullptr) {
        out.append(windowText("Birth moment"));
        for (const std::string& step : birth->steps) out.append(QStringLiteral("  ") + windowText(step));
        for (const std::string& warning : birth->warnings) out.append(QStringLiteral("  ! ") + windowText(warning));
        out.append(QString());
    }
    for (const std::string& line : extras.centreLines) out.append(QString::fromStdString(line));
    out.append(QString());
    out.append(windowText("Palaces"));
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
        const std::size_t p = static_cast<std::size_t>(pos - 1);
        const auto lines = sheet.Palace(pos).Lines();
        QString row = QStringLiteral("  ") + display(Name(BranchAt(pos)));
        if (!extras.palaces[p].heading.empty()) row += QStringLiteral(" ") + QString::fromStdString(extras.palaces[p].heading);
        if (!lines.empty()) row += QStringLiteral(": ") + Trimmed(display(lines.front().text));
        QStringList rated;
        for (const reading::RatedLine& r : layers.brightness[p]) {
            if (r.line >= lines.size()) continue;
            rated.append(Trimmed(display(lines[r.line].text)) + QStringLiteral(" (") +
                         display(reading::LevelText(r.level)) + QStringLiteral(")"));
        }
        if (!rated.isEmpty()) row += QStringLiteral(" - ") + rated.join(QStringLiteral(", "));
        out.append(row);
    }
    out.append(QString());
    out.append(windowText("Viewing year"));
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
        for (const reading::ExtraLine& more : extras.palaces[static_cast<std::size_t>(pos - 1)].moreLines) {
            if (more.kind != "flowing" && more.kind != "mark") continue;  // the chosen layer's are shown on the chart
            out.append(QStringLiteral("  ") + QString::fromStdString(more.text) + QStringLiteral(": ") +
                       display(Name(BranchAt(pos))));
        }
    }
    return out.join(QLatin1Char('\n'));
}

QString PalaceSidesText(const reading::PalaceRelations& r, const ChartSheet& sheet, const DisplayFn& display,
                        const WindowTextFn& windowText) {
    struct Side {
        RingPos pos;
        std::string_view role;
    };
    const Side sides[] = {{r.trines[0], "trine"},   {r.trines[1], "trine"}, {r.opposite, "opposite"},
                          {r.flanks[0], "flank"},   {r.flanks[1], "flank"}, {r.secretHarmony, "secret harmony"}};
    auto held = [&](RingPos pos) {
        QStringList lines;
        for (const auto& line : sheet.Palace(pos).Lines()) {
            const QString text = Trimmed(display(line.text));
            if (!text.isEmpty()) lines.append(text);
        }
        return lines.join(QStringLiteral(", "));
    };
    QStringList out{windowText("Palace %1 and its sides").arg(display(Name(BranchAt(r.pos))))};
    out.append(QStringLiteral("  ") + display(Name(BranchAt(r.pos))) + QStringLiteral(": ") + held(r.pos));
    for (const Side& side : sides) {
        if (side.pos == kNoPos) continue;
        out.append(QStringLiteral("  ") + display(Name(BranchAt(side.pos))) + QStringLiteral(" (") + windowText(side.role) +
                   QStringLiteral("): ") + held(side.pos));
    }
    return out.join(QLatin1Char('\n'));
}

CLayersPanel::CLayersPanel(QWidget* parent) : QDialog(parent), text_(new QPlainTextEdit(this)) {
    text_->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    resize(560, 620);
}

void CLayersPanel::SetText(const QString& title, const QString& text) {
    setWindowTitle(title);
    text_->setPlainText(text);
}

QString CLayersPanel::Text() const { return text_->toPlainText(); }

}  // namespace orvan
