#pragma once
// Where a saved chart picture goes by default: the user's pictures folder, under the name
// of the person and the solar birth date ("Nguyen Thi Lan - 1990-05-17.png").

#include <QString>

#include "chart/chart_sheet.h"

namespace orvan {

// "Nguyen Thi Lan - 1990-05-17.png": the name in plain letters (marks dropped, "Đ" as "D"),
// without the characters file names cannot carry, then the date when there is one;
// "chart" stands for a missing name. `extension` without its dot.
QString PictureFileName(const ChartInput& input, const QString& extension);

// The file name in the user's pictures folder, which is made when missing; in the home
// folder when it cannot be.
QString DefaultPicturePath(const ChartInput& input, const QString& extension);

}  // namespace orvan
