// Template order is also tab order; the window creates its controls row by row.
#include "app/dialog_template.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>

#include "chart/vocabulary.h"

namespace orvan {

QString ControlRow::Text() const {
    QString out = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    out.append(QString(trail, QLatin1Char(' ')));
    return out;
}

using enum ControlKind;

// clang-format off
const std::array<ControlRow, kChartControlCount> kChartTemplate{{
    // id      kind            text             trail  x    y    w    h
    {kIdOk,    DefaultButton,  "La^'y So^'",     0,   354, 271,  50,  14},
    {kIdSolve, DisabledButton, "Giai?",          0,   410, 271,  50,  14},
    {1000,     Label,          "Name:",          0,   204, 131,  28,  11},
    {1001,     Edit,           "",               0,   233, 129,  83,  13},
    {1002,     Label,          "Sex:",           0,   334, 132,  15,   8},
    {1004,     DropDown,       "",               0,   356, 129,  48,  44},
    {1025,     Label,          "Nga`y:",         0,   212, 199,  22,   8},
    {1026,     DropDown,       "",               0,   239, 197,  48,  46},
    {kIdStatic, Label,         "Tha'ng:",        0,   306, 199,  25,   8},
    {1028,     DropDown,       "",               0,   334, 197,  48,  44},
    {kIdStatic, Label,         "Na(m:",          0,   212, 215,  20,   8},
    {1029,     DropDown,       "",               0,   240, 213,  56,  47},
    {1030,     DropDown,       "",               0,   308, 212,  57,  46},
    {kIdStatic, GroupBox,      "A^m Lich",       0,   203, 188, 200,  57},
    {kIdStatic, Label,         "Gio*`:",         0,   211, 231,  18,   8},
    {1031,     DropDown,       "",               0,   240, 228,  98,  52},
    {kIdStatic, GroupBox,      "Du*o*ng Lich",   1,   204, 147, 200,  38},
    {kIdStatic, Label,         "Nga`y",          0,   217, 156,  20,   8},
    {kIdStatic, Label,         "Tha'ng",         0,   279, 155,  23,   8},
    {kIdStatic, Label,         "Na(m",           0,   343, 155,  18,   8},
    {1035,     Edit,           "",               0,   217, 167,  40,  14},
    {1036,     Edit,           "",               0,   279, 167,  40,  14},
    {1037,     Edit,           "",               0,   344, 167,  40,  14},
    {kIdStatic, Label,         "Tuoi:",          0,   205, 251,  17,   8},
    {kIdStatic, Label,         "Menh:",          0,   205, 269,  21,   8},
    {kIdStatic, Label,         "Cuc:",           0,   205, 285,  16,   8},
    {1038,     ReadOnly,       "",               0,   236, 251,  95,  14},
    {1039,     ReadOnly,       "",               0,   236, 269,  95,  14},
    {1040,     ReadOnly,       "",               0,   236, 285,  95,  14},
    {kIdConvert, Button,       "DL --> AL",      0,   408, 160,  50,  14},
    {1042,     ReadOnly,       "",               0,   174, 304,  26,  14},
    {1043,     ReadOnly,       "",               0,   237, 304,  31,  14},
    {1044,     ReadOnly,       "",               0,   386, 304,  31,  14},
    {1045,     ReadOnly,       "",               0,   474, 304,  21,  12},
    {1046,     ReadOnly,       "",               0,   476, 250,  18,  14},
    {1047,     ReadOnly,       "",               0,   476, 169,  16,  14},
    {1048,     ReadOnly,       "",               0,   474, 111,  21,  14},
    {1049,     ReadOnly,       "",               0,   173, 258,  27,  14},
    {1050,     ReadOnly,       "",               0,   174, 165,  26,  14},
    {1051,     ReadOnly,       "",               0,   173, 111,  23,  14},
    {1052,     ReadOnly,       "",               0,   237, 111,  31,  14},
    {1053,     ReadOnly,       "",               0,   389, 111,  31,  14},
    {1054,     PalaceList,     "",               0,     6, 319, 165, 104},  // Dan
    {1055,     PalaceList,     "",               0,     6, 215, 164, 104},  // Mao
    {1056,     PalaceList,     "",               0,     6, 111, 164, 104},  // Thin
    {1057,     PalaceList,     "",               0,     6,   6, 164, 104},  // Ty
    {1058,     PalaceList,     "",               0,   170,   6, 164, 104},  // Ngo
    {1059,     PalaceList,     "",               0,   334,   6, 164, 104},  // Mui
    {1060,     PalaceList,     "",               0,   498,   6, 164, 104},  // Than
    {1061,     PalaceList,     "",               0,   497, 110, 164, 104},  // Dau
    {1063,     PalaceList,     "",               0,   497, 214, 164, 104},  // Tuat
    {1065,     PalaceList,     "",               0,   498, 319, 164, 104},  // Hoi
    {1066,     PalaceList,     "",               0,   335, 319, 162, 104},  // Ti
    {1067,     PalaceList,     "",               0,   171, 319, 164, 104},  // Suu
}};

// Inside the centre, clear of the small-limit fields at any window size (x 203..472,
// y 129..299), in the room the template leaves right of and below its own controls.
const std::array<ControlRow, kExtraControlCount> kExtraTemplate{{
    // id             kind         text                   trail  x    y    w    h
    {kIdStatic,       Label,       "Gio*`",                 0,   408, 131,  18,   8},
    {kIdBirthTime,    Edit,        "",                      0,   426, 129,  44,  13},
    {kIdStatic,       Label,       "UTC",                   0,   408, 147,  18,   8},
    {kIdUtcOffset,    Edit,        "",                      0,   426, 145,  44,  13},
    {kIdOneStep,      Button,      "DL --> So^'",           0,   408, 177,  50,  14},
    {kIdNow,          Button,      "Ba^y gio*`",            0,   408, 193,  50,  14},
    {kIdBirthOptions, Button,      "Tu`y cho.n...",         0,   408, 209,  50,  14},
    {kIdCentreText,   TextPanel,   "",                      0,   408, 226,  64,  18},
    {kIdStatic,       Label,       "No*i sinh:",            0,   336, 248,  34,   8},
    {kIdPlace,        Edit,        "",                      0,   370, 246, 100,  13},
    {kIdLetters,      CheckBox,    "&Vietnamese letters",   0,   334, 288,  80,  10},
    {kIdStatic,       Label,       "Na(m xem",              0,   414, 290,  31,   8},
    {kIdViewingYear,  Edit,        "",                      0,   445, 287,  27,  13},
}};

// Dialog 100. The two notice paragraphs are the About box's own text.
const std::array<ControlRow, 5> kAboutTemplate{{
    // id       kind           text                                   trail  x    y    w    h
    {kIdStatic, Icon,          "",                                      0,   11,  17,   0,   0},
    {kIdStatic, Label,         "Orvan Version 1.0",                     1,   40,  10, 119,   8},
    {kIdOk,     DefaultButton, "OK",                                    0,  332,   7,  32,  14},
    {kIdStatic, Label,         "Casts the Purple Star birth chart from the lunar birth day, "
                               "month, year and hour, or from a solar date through the "
                               "lunar calendar in date.dat.",           0,   40,  49, 277,  27},
    {kIdStatic, Label,         "Chart texts are written in VIQR, plain ASCII Vietnamese.",
                                                                        0,   40,  79, 271,  18},
}};

namespace {

// Lunar day and month items are the decimal numbers 1..30 and 1..12.
constexpr std::array<std::string_view, 2> kSexItems{"Nam", "Nu"};
constexpr std::array<std::string_view, 30> kDayItems{
    "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13", "14", "15",
    "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30"};
}  // namespace
// clang-format on

std::span<const std::string_view> DropDownItems(int id) {
    switch (id) {
        case kIdSex: return kSexItems;
        case kIdLunarDay: return kDayItems;
        case kIdLunarMonth: return std::span(kDayItems).first(12);
        case kIdYearStem: return kStemNames;
        case kIdYearBranch: return kBranchNames;
        case kIdHour: return kHourItems;
        default: return {};
    }
}

DialogBaseUnits DialogBaseUnits::Of(const QFont& font) {
    const QFontMetrics metrics(font);
    // The classic average: the 52 letters' width over 26, halved with rounding.
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return DialogBaseUnits{(letters / 26 + 1) / 2, metrics.height()};
}

// Rounded like the platform's multiply-then-divide.
int DialogBaseUnits::ToPixelsX(int dialogUnits) const { return (dialogUnits * x + 2) / 4; }
int DialogBaseUnits::ToPixelsY(int dialogUnits) const { return (dialogUnits * y + 4) / 8; }

QRect DialogBaseUnits::ToPixels(int left, int top, int width, int height) const {
    return QRect(ToPixelsX(left), ToPixelsY(top), ToPixelsX(width), ToPixelsY(height));
}

QFont DialogFont() {
    const QString family = QStringLiteral("Liberation Sans");
    if (!QFontDatabase::families().contains(family)) return QGuiApplication::font();
    QFont font(family);
    font.setPointSize(8);
    return font;
}

}  // namespace orvan
