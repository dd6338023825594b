#pragma once
// What a palace list of the window shows, line by line.

#include <QListWidget>
#include <QStringList>

#include "app/chart_dlg.h"

namespace orvan::apptest {

inline QStringList ListLines(const CChartDlg& dlg, int id) {
    QStringList lines;
    const auto* list = dlg.ControlAs<QListWidget>(id);
    for (int i = 0; i < list->count(); ++i) lines.append(list->item(i)->text());
    return lines;
}

}  // namespace orvan::apptest
