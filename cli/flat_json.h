#pragma once
// The quick JSON Lines reader lives in the casting core; convert reads its lines with it too.

#include "cast/flat_json.h"

namespace orvan::cli {

using cast::FlatMember;
using cast::kFlatMembers;
using cast::ReadFlatObject;

}  // namespace orvan::cli
