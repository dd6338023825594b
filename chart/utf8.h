#pragma once
// The one strict UTF-8 check: every reader of outside text (JSON lines, the people book, the
// SVG painter) takes or refuses the same bytes.

#include <cstddef>
#include <string_view>

namespace orvan {

// Length (1 to 4) of the well-formed UTF-8 sequence that begins `text`; 0 when the bytes
// there are none: empty, a stray continuation byte, an overlong form, a surrogate, a value
// past U+10FFFF, or a sequence cut short.
std::size_t Utf8SequenceLength(std::string_view text);

// The whole text is well-formed UTF-8.
bool IsUtf8(std::string_view text);

}  // namespace orvan
