#pragma once
// A palace list of the chart window: the sheet's lines as they are, a brightness letter
// painted beside a rated star without changing its line, the viewing year's lines after
// them in their own colour, and a label naming the palace's branch and stem.

#include <QListWidget>

class QLabel;

namespace orvan {

// Item roles: the letter painted after a line; set on the layers' own lines.
inline constexpr int kBrightnessRole = Qt::UserRole + 1;
inline constexpr int kLayerLineRole = Qt::UserRole + 2;
inline constexpr int kLayerKindRole = Qt::UserRole + 3;

class CPalaceList : public QListWidget {
    Q_OBJECT
public:
    explicit CPalaceList(QWidget* parent);

    void SetFooter(const QString& text);
    QString Footer() const;
    // Removes the layers' lines and letters, leaving the sheet's lines.
    void ClearLayers();
    // Appends one of the layers' texts; `kind` is "flowing" or "mark". Texts of a kind go
    // on one line, comma-separated.
    void AppendLayerLine(const QString& text, std::string_view kind);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* footer_;
};

// The colours of the layers' lines, shared with the pictures.
QColor FlowingColour();
QColor MarkColour();
QColor BrightnessColour();

}  // namespace orvan
