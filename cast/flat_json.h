#pragma once
// A quick reader for the common JSON Lines object: one flat object of plain strings and
// numbers. It answers only when it is sure; any other line (escapes, nesting, bad UTF-8,
// anything odd) goes to the full parser, which gives the reasons.

#include <cstddef>
#include <string_view>

namespace orvan::cast {

struct FlatMember {
    std::string_view key;
    std::string_view value;  // a string's bytes without quotes, or a number's text
    bool isString;
};

inline constexpr std::size_t kFlatMembers = 16;

// The members of `line` in order, views into it; false when the line is not such an object
// (or has more than kFlatMembers members), whatever a full parser would make of it.
bool ReadFlatObject(std::string_view line, FlatMember (&members)[kFlatMembers], std::size_t& count);

}  // namespace orvan::cast
