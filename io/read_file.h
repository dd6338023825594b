#pragma once
// Reading a whole file that may be anything a name can point at: only a regular file is
// read, and nothing on the way can block (a pipe or a device is refused, not opened).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "io/atomic_file.h"

namespace orvan::io {

struct FileBytes {
    std::vector<std::uint8_t> bytes;
    IoResult status;  // "<path>: <reason>" when nothing was read
};

// At most `maxBytes` from the start of the file; a longer file is read that far.
FileBytes ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace orvan::io
