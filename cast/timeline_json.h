#pragma once
// A whole life as one JSON object: {"decades":[...],"years":[...]}, stable ASCII keys and
// RingPos numbers only, as the layers write them.

#include <string>

#include "reading/timeline.h"

namespace orvan::cast {

// Appends the object, without a newline.
void AppendTimelineJson(std::string& out, const reading::Timeline& timeline);

}  // namespace orvan::cast
