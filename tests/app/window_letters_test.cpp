// The Vietnamese-letters view as drawn: the marks over capitals are whole in the palace
// lists (a word's ink in the list is as tall as the word drawn freely), and the letters
// grow with the window while every palace still shows all its lines.
#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/chart_dlg.h"
#include "app/layers_panel.h"
#include "app/palace_list.h"

namespace orvan {
namespace {

constexpr int kLists[] = {1054, 1055, 1056, 1057, 1058, 1059, 1060, 1061, 1063, 1065, 1066, 1067};

// Rows of `area` in `image` with any pixel unlike `paper`.
int InkRows(const QImage& image, QRect area, QColor paper) {
    area = area.intersected(image.rect());
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) != paper) {
                ++count;
                break;
            }
        }
    }
    return count;
}

// The word drawn with nothing to cut it: its ink rows.
int FreeInkRows(const QFont& font, const QString& word) {
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(word) + 8, metrics.height() * 3, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(4, metrics.height() * 2), word);
    painter.end();
    return InkRows(image, image.rect(), Qt::white);
}

class LettersView : public ::testing::Test {
protected:
    void SetUp() override {
        dlg.SetMessageBox([this](QWidget*, const QString& text) { messages.push_back(text.toStdString()); });
        dlg.SetCalendarFile(std::filesystem::path(ORVAN_SOURCE_DIR) / "data" / "date.dat");
        dlg.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        dlg.LettersAction()->setChecked(true);
    }
    void Shot(const char* name) {
        QApplication::processEvents();
        QDir().mkpath("screenshots");
        EXPECT_TRUE(dlg.grab().save(QString("screenshots/") + name));
    }
    int LinePixels() const { return QFontInfo(dlg.ControlAs<QListWidget>(kLists[0])->font()).pixelSize(); }
    std::vector<int> ScrollingLists() const {
        std::vector<int> out;
        for (int id : kLists) {
            if (dlg.ControlAs<QListWidget>(id)->verticalScrollBar()->maximum() > 0) out.push_back(id);
        }
        return out;
    }

    CChartDlg dlg;
    std::vector<std::string> messages;
};

// Palace names and a star with marks over capitals, at the classic size and larger.
TEST_F(LettersView, MarksOverCapitalsAreWhole) {
    dlg.OnOK();
    Shot("letters_classic.png");
    for (const QSize size : {dlg.ClassicSize(), QSize(1600, 1000)}) {
        dlg.resize(size);
        QApplication::processEvents();
        for (const char* word : {"MỆNH", "ĐIỀN", "THÁI DƯƠNG"}) {
            const QString shown = QString::fromUtf8(word);
            SCOPED_TRACE(std::string(word) + " at " + std::to_string(size.width()));
            bool found = false;
            for (int id : kLists) {
                auto* list = dlg.ControlAs<QListWidget>(id);
                for (int i = 0; i < list->count() && !found; ++i) {
                    QListWidgetItem* line = list->item(i);
                    const qsizetype at = line->text().indexOf(shown);
                    if (at < 0) continue;
                    found = true;
                    list->scrollToItem(line);
                    QApplication::processEvents();
                    const QImage image = list->viewport()->grab().toImage();
                    const QRect rect = list->visualItemRect(line);
                    const QFontMetrics metrics(list->font());
                    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
                    const int left = rect.left() + margin + metrics.horizontalAdvance(line->text().left(at));
                    const QRect area(left, rect.top(), metrics.horizontalAdvance(shown), rect.height());
                    const QColor paper = list->palette().color(QPalette::Base);
                    EXPECT_EQ(InkRows(image, area, paper), FreeInkRows(list->font(), shown)) << "cut in list " << id;
                }
            }
            EXPECT_TRUE(found);
        }
    }
}

// The classic size keeps the classic letters; 1920 x 1080 (a maximised window) draws them
// larger, at most by the window's scale, as large as every palace's lines allow (no palace
// of these charts scrolls there), and the centre's controls with them.
TEST_F(LettersView, LettersGrowWithTheWindow) {
    dlg.OnOK();
    const int classic = LinePixels();
    EXPECT_EQ(classic, QFontInfo(dlg.font()).pixelSize());
    dlg.resize(1920, 1080);
    QApplication::processEvents();
    const double scale = std::min(1920.0 / dlg.ClassicSize().width(), 1080.0 / dlg.ClassicSize().height());
    EXPECT_GT(LinePixels(), classic);
    EXPECT_LE(LinePixels(), static_cast<int>(classic * scale));
    EXPECT_EQ(ScrollingLists(), std::vector<int>{});
    Shot("letters_1920x1080.png");

    dlg.ControlAs<QLineEdit>(kIdPlace)->setText("Saigon");
    dlg.ControlAs<QLineEdit>(kIdBirthTime)->setText("07:30");
    dlg.ControlAs<QLineEdit>(kIdSolarDay)->setText("12");
    dlg.ControlAs<QLineEdit>(kIdSolarMonth)->setText("3");
    dlg.ControlAs<QLineEdit>(kIdSolarYear)->setText("1970");
    dlg.OnOneStep();
    QApplication::processEvents();
    ASSERT_TRUE(messages.empty()) << messages.front();
    EXPECT_GT(LinePixels(), classic);
    EXPECT_EQ(ScrollingLists(), std::vector<int>{});
    // The centre's controls grow with the letters: one size of letters in the window.
    EXPECT_EQ(QFontInfo(dlg.Control(kIdOk)->font()).pixelSize(), LinePixels());
    EXPECT_GT(dlg.Control(kIdOk)->height(), dlg.BaseUnits().ToPixelsY(14));
    Shot("letters_1920x1080_birth.png");
    dlg.resize(1600, 1000);
    Shot("letters_1600x1000_birth.png");
    dlg.resize(dlg.ClassicSize());
    QApplication::processEvents();
    EXPECT_EQ(LinePixels(), classic);
    EXPECT_EQ(dlg.Control(kIdOk)->geometry(), dlg.BaseUnits().ToPixels(354, 271, 50, 14)) << "back to the template";
    EXPECT_EQ(dlg.Control(kIdOk)->font(), dlg.font());
    Shot("letters_classic_birth.png");
}

// The centre's details of a birth chart show whole or not at all: at the classic size
// there is no room, and "Giai?" has them; from 1600 x 1000 they stand in the centre.
TEST_F(LettersView, CentreDetailsShowWholeOrNotAtAll) {
    dlg.ControlAs<QLineEdit>(kIdPlace)->setText("Saigon");
    dlg.ControlAs<QLineEdit>(kIdBirthTime)->setText("07:30");
    dlg.ControlAs<QLineEdit>(kIdSolarDay)->setText("12");
    dlg.ControlAs<QLineEdit>(kIdSolarMonth)->setText("3");
    dlg.ControlAs<QLineEdit>(kIdSolarYear)->setText("1970");
    dlg.OnOneStep();
    ASSERT_TRUE(messages.empty()) << messages.front();
    auto* centre = dlg.ControlAs<QPlainTextEdit>(kIdCentreText);
    struct Case { QSize size; bool shown; };
    const Case kCases[] = {{dlg.ClassicSize(), false}, {QSize(1200, 800), false}, {QSize(1600, 1000), true},
                           {QSize(1920, 1080), true}, {dlg.ClassicSize(), false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.size.width()) + "x" + std::to_string(c.size.height()));
        dlg.resize(c.size);
        QApplication::processEvents();
        if (c.shown) {
            EXPECT_TRUE(centre->isVisible());
            EXPECT_EQ(centre->verticalScrollBar()->maximum(), 0) << "all lines shown";
        } else {
            EXPECT_TRUE(centre->isHidden() || centre->verticalScrollBar()->maximum() == 0);
        }
    }
    EXPECT_TRUE(centre->isHidden()) << "no room at the classic size";
    dlg.OnSolve();
    const QString facts = dlg.LayersPanel()->findChild<QPlainTextEdit*>()->toPlainText();
    for (const QString& line : centre->toPlainText().split('\n')) {
        if (line.startsWith(QString::fromUtf8("Giờ DL"))) continue;  // the birth moment's own steps stand there
        EXPECT_TRUE(facts.contains(line)) << line.toStdString();
    }
    dlg.LayersPanel()->close();
}

}  // namespace
}  // namespace orvan
