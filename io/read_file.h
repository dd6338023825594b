#pragma once
// Reading a whole file that may be anything a name can point at: only a regular file is
// read, and nothing on the way can block (a pipe or a device is refused, not opened).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "io/atomic_file.h"

namespace orvan::io {

struct FileBytes {
    std::vector<std::uint8_t> bytes;
    IoResult status;  // "<path>: <reason>" when nothing was read
};

// At most `maxBytes` from the start of the file; a longer file is read that far.
FileBytes ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

// What tells one version of a file from the next: the file itself and its size, change and
// modification times (to the nanosecond).
struct FileVersion {
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = 0;
    std::int64_t changed = 0, modified = 0;  // nanoseconds
    friend bool operator==(const FileVersion&, const FileVersion&) = default;
};

// One stat: the version of a regular file, or nothing (no such file, not a regular file).
std::optional<FileVersion> RegularFileVersion(const std::filesystem::path& path);

}  // namespace orvan::io
