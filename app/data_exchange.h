#pragma once
// Moves values between the chart window's controls and its ChartInput and ChartSheet,
// in one fixed order, both directions, with the validations applied when reading.

#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "chart/chart_sheet.h"

class QWidget;

namespace orvan {

// What a binding moves: a palace list, a small-limit text, an input text or integer,
// or a sheet text.
struct Member {
    enum class Kind : std::uint8_t { Palace, SmallLimit, InputText, InputInt, SheetText };
    Kind kind;
    RingPos pos = kNoPos;                          // Palace, SmallLimit
    std::string ChartInput::* inputText = nullptr;  // InputText
    int ChartInput::* inputInt = nullptr;           // InputInt
    std::string ChartSheet::* sheetText = nullptr;  // SheetText
};

// The check applied when a control is read into its member.
struct Check {
    enum class Kind : std::uint8_t { None, MaxChars, IntRange };
    Kind kind = Kind::None;
    int low = 0;   // MaxChars: the limit
    int high = 0;
};

struct Binding {
    int order;
    int control;
    Member member;
    Check check;
};

inline constexpr std::size_t kBindingCount = 37;
extern const std::array<Binding, kBindingCount> kBindings;

using ControlMap = QHash<int, QWidget*>;

// How a sheet text or palace line is shown: VIQR as it is, or converted for reading.
using DisplayFn = std::function<QString(std::string_view)>;
QString ShowAsIs(std::string_view text);

// A failed validation: the control to give the focus to and the message to show.
struct ReadFailure {
    int control;
    QString message;
};

// Reads every control into its member in binding order and stops at the first failed
// check. A text too long, or an integer out of range, is stored before the check fails;
// a text that is not an integer leaves its member as it was. Read-only fields that still
// show `display` of their sheet text leave that text untouched.
std::optional<ReadFailure> ReadControls(const ControlMap& controls, ChartInput& input, ChartSheet& sheet,
                                        const DisplayFn& display = ShowAsIs);

// Writes every member into its control in binding order. A drop-down list selects the
// first item that begins with the text, ignoring case, else shows the text in its edit part.
void ShowMembers(const ControlMap& controls, const ChartInput& input, const ChartSheet& sheet,
                 const DisplayFn& display = ShowAsIs);

// Writes only the sheet's members (palace lists, small limits, centre texts), as when
// the way they are shown changes; the input controls keep whatever the user typed.
void ShowSheet(const ControlMap& controls, const ChartSheet& sheet, const DisplayFn& display);

// The standard validation messages.
QString TooLongMessage(int limit);
QString NotAnIntegerMessage();
QString OutOfRangeMessage(int low, int high);

// Reads every input control into its member without a check and without a message, as
// when the window closes: a number field that holds no integer keeps its member's value.
void ReadInputsUnchecked(const ControlMap& controls, ChartInput& input);

}  // namespace orvan
