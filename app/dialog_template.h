#pragma once
// The two dialog templates (chart window 102, About box 100) as tables of controls in
// dialog units, and the conversion of dialog units to pixels from the font in use.

#include <QFont>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace orvan {

// Control ids; kIdStatic marks the labels and group boxes that have none.
inline constexpr int kIdStatic = -1;
inline constexpr int kIdOk = 1;
inline constexpr int kIdName = 1001;
inline constexpr int kIdSex = 1004;
inline constexpr int kIdLunarDay = 1026;
inline constexpr int kIdLunarMonth = 1028;
inline constexpr int kIdYearStem = 1029;
inline constexpr int kIdYearBranch = 1030;
inline constexpr int kIdHour = 1031;
inline constexpr int kIdSolarDay = 1035;
inline constexpr int kIdSolarMonth = 1036;
inline constexpr int kIdSolarYear = 1037;
inline constexpr int kIdYinYangLabel = 1038;
inline constexpr int kIdDestinyElement = 1039;
inline constexpr int kIdBureau = 1040;
inline constexpr int kIdConvert = 1041;
inline constexpr int kIdSolve = 1062;  // "Giai?": the panel of the layer facts

// Controls beyond the classic template: the birth moment, the viewing year, the letters
// toggle and the centre's text.
inline constexpr int kIdBirthTime = 2001;
inline constexpr int kIdUtcOffset = 2002;
inline constexpr int kIdPlace = 2003;
inline constexpr int kIdOneStep = 2004;  // "DL --> So^'": solar moment to chart
inline constexpr int kIdNow = 2005;
inline constexpr int kIdBirthOptions = 2006;
inline constexpr int kIdLetters = 2007;
inline constexpr int kIdViewingYear = 2008;
inline constexpr int kIdCentreText = 2009;

// The About command of the window menu, and the string that names it.
inline constexpr int kIdmAboutBox = 0x0010;
inline constexpr std::string_view kAboutItemText = "&About Orvan 1.0";  // string 101

inline constexpr std::string_view kWindowCaption = "Orvan 1.0";

enum class ControlKind : std::uint8_t {
    DefaultButton,
    Button,
    DisabledButton,
    Label,
    Edit,
    DropDown,  // editable drop-down list
    GroupBox,
    ReadOnly,  // read-only field without border
    PalaceList,
    Icon,
    CheckBox,
    TextPanel,  // read-only text of several lines
};

// One control of a template; `trail` spaces follow the text.
struct ControlRow {
    int id;
    ControlKind kind;
    std::string_view text;
    int trail;
    int x, y, width, height;  // dialog units

    QString Text() const;
};

inline constexpr int kChartControlCount = 54;
inline constexpr int kChartWidth = 670;  // dialog units
inline constexpr int kChartHeight = 430;
inline constexpr int kAboutWidth = 371;
inline constexpr int kAboutHeight = 113;

extern const std::array<ControlRow, kChartControlCount> kChartTemplate;
extern const std::array<ControlRow, 5> kAboutTemplate;

// The controls the window adds to the classic template, inside the centre where the
// template leaves room, in their tab order.
inline constexpr int kExtraControlCount = 13;
extern const std::array<ControlRow, kExtraControlCount> kExtraTemplate;

// Items of a drop-down list in list order; empty for any other control.
std::span<const std::string_view> DropDownItems(int id);

// Dialog base units of a font: average character width and character height in pixels.
struct DialogBaseUnits {
    int x = 0;
    int y = 0;

    static DialogBaseUnits Of(const QFont& font);
    int ToPixelsX(int dialogUnits) const;
    int ToPixelsY(int dialogUnits) const;
    QRect ToPixels(int x, int y, int width, int height) const;
    QRect ToPixels(const ControlRow& row) const { return ToPixels(row.x, row.y, row.width, row.height); }
};

// Liberation Sans 8 pt when it is installed (the closest to the template's font),
// else the application's default font.
QFont DialogFont();

}  // namespace orvan
