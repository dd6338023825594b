#pragma once
// The chart window's own texts (labels, buttons, items, menus, the About box, messages) in
// Vietnamese letters, for its Vietnamese-letters view. Keyed by the text the window shows
// today; stem, branch and chart texts go through ToVietnamese instead.

#include <span>
#include <string_view>

namespace orvan::reading {

struct WindowTextRow {
    std::string_view shown;       // as the window writes it now (VIQR or English)
    std::string_view vietnamese;  // UTF-8; "%1", "%2" and "&" kept where the text has them
};
std::span<const WindowTextRow> WindowTextRows();
// The Vietnamese form of a window text, `shown` itself when the table has no row for it.
std::string_view WindowTextInVietnamese(std::string_view shown);

}  // namespace orvan::reading
