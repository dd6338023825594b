#pragma once
// What a palace list of the window shows, line by line: the sheet's lines, or the lines the
// layers add after them.

#include <QListWidget>
#include <QStringList>

#include "app/chart_dlg.h"
#include "app/palace_list.h"

namespace orvan::apptest {

inline QStringList ListLines(const CChartDlg& dlg, int id) {
    QStringList lines;
    const auto* list = dlg.ControlAs<QListWidget>(id);
    for (int i = 0; i < list->count(); ++i) {
        if (!list->item(i)->data(kLayerLineRole).toBool()) lines.append(list->item(i)->text());
    }
    return lines;
}

inline QStringList LayerLines(const CChartDlg& dlg, int id) {
    QStringList lines;
    const auto* list = dlg.ControlAs<QListWidget>(id);
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->data(kLayerLineRole).toBool()) lines.append(list->item(i)->text());
    }
    return lines;
}

}  // namespace orvan::apptest
