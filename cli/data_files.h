#pragma once
// Where orvan-cli finds its data files: the casting core's search, named here for the commands.

#include "cast/data_files.h"

namespace orvan::cli {

using cast::FindDataFile;

}  // namespace orvan::cli
