#include "app/palace_list.h"

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QStyledItemDelegate>

namespace orvan {

QColor FlowingColour() { return {0x0B, 0x6E, 0x4F}; }
QColor MarkColour() { return {0xB0, 0x3A, 0x2E}; }
QColor BrightnessColour() { return {0x1F, 0x4E, 0xA8}; }

namespace {

// Paints the line as usual, then its brightness letter just after the text.
class BrightnessDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Lines a pixel closer than the font asks: a full palace then fits a 1000-pixel-high
    // window, and the descenders lose at most their last row.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(1, QFontMetrics(option.font).height() - 1));
        return size;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        const QString letter = index.data(kBrightnessRole).toString();
        if (letter.isEmpty()) return;
        const QString text = index.data(Qt::DisplayRole).toString();
        const QFontMetrics metrics(option.font);
        const int margin = option.widget != nullptr
                               ? option.widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1
                               : 3;
        QString shown = text;
        while (shown.endsWith(QLatin1Char(' '))) shown.chop(1);  // the letter follows the star's name
        const int x = option.rect.left() + margin + metrics.horizontalAdvance(shown) + metrics.horizontalAdvance(QLatin1Char(' '));
        painter->save();
        painter->setPen(BrightnessColour());
        painter->drawText(QRect(x, option.rect.top(), option.rect.right() - x, option.rect.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, letter);
        painter->restore();
    }

};

}  // namespace

CPalaceList::CPalaceList(QWidget* parent) : QListWidget(parent), footer_(new QLabel(this)) {
    setItemDelegate(new BrightnessDelegate(this));
    footer_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette palette = footer_->palette();
    palette.setColor(QPalette::WindowText, QColor(0x6B, 0x5B, 0x95));
    footer_->setPalette(palette);
    QFont bold = font();
    bold.setBold(true);
    footer_->setFont(bold);
    // Over the first line, whose one text (the palace's name) stands at the left: the
    // footer costs no line of the palace.
    footer_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CPalaceList::SetFooter(const QString& text) { footer_->setText(text); }
QString CPalaceList::Footer() const { return footer_->text(); }

void CPalaceList::ClearLayers() {
    for (int i = count() - 1; i >= 0; --i) {
        QListWidgetItem* line = item(i);
        if (line->data(kLayerLineRole).toBool()) {
            delete takeItem(i);
        } else {
            line->setData(kBrightnessRole, QVariant());
        }
    }
}

void CPalaceList::AppendLayerLine(const QString& text, std::string_view kind) {
    // The year's lines of one kind share a line, so the palace needs at most two more.
    for (int i = count() - 1; i >= 0 && item(i)->data(kLayerLineRole).toBool(); --i) {
        QListWidgetItem* line = item(i);
        if (line->data(kLayerKindRole).toString() == QLatin1String(kind.data(), static_cast<qsizetype>(kind.size()))) {
            line->setText(line->text() + QStringLiteral(", ") + text);
            return;
        }
    }
    auto* line = new QListWidgetItem(text, this);
    line->setData(kLayerKindRole, QLatin1String(kind.data(), static_cast<qsizetype>(kind.size())));
    line->setData(kLayerLineRole, true);
    line->setForeground(kind == "flowing" ? FlowingColour() : MarkColour());
}

void CPalaceList::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    const QRect area = viewport()->geometry();
    const int height = footer_->fontMetrics().height();
    footer_->setGeometry(area.left() + area.width() / 2, area.top(), area.width() / 2 - 3, height);
}

}  // namespace orvan
