#pragma once
// The chart over time: which decade, month and day of the viewing year the chart shows as a
// layer. Nothing chosen leaves the chart as the viewing year alone.

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "reading/decade_layer.h"

class QComboBox;
class QLabel;

namespace orvan {

class CTimeStrip : public QWidget {
    Q_OBJECT
public:
    explicit CTimeStrip(QWidget* parent);

    // The chart's decades, each named by its number, ages and palace; the decade chosen stays
    // chosen while the chart has it.
    void SetDecades(const reading::DecadeList& decades, const std::function<QString(RingPos)>& palaceName);
    // Labels and the "none" items in the language of the view.
    void SetTexts(const std::function<QString(std::string_view)>& windowText);

    std::optional<int> Decade() const;  // 1 = the first
    std::optional<int> Month() const;   // 1..12
    std::optional<int> Day() const;     // 1..30, only with a month
    // Picks them as the user would; one Changed() at the end.
    void Choose(std::optional<int> decade, std::optional<int> month, std::optional<int> day);

    QComboBox* DecadeBox() const { return decade_; }
    QComboBox* MonthBox() const { return month_; }
    QComboBox* DayBox() const { return day_; }

Q_SIGNALS:
    void Changed();

private:
    static std::optional<int> Chosen(const QComboBox* box);
    void SetNoneText(QComboBox* box, const QString& text);

    QLabel* decadeLabel_;
    QLabel* monthLabel_;
    QLabel* dayLabel_;
    QComboBox* decade_;
    QComboBox* month_;
    QComboBox* day_;
};

}  // namespace orvan
