#pragma once
// Saving a file so that it is either the old one or the complete new one: the bytes go to
// a temporary file in the same folder, are synced, and replace the old file by rename.

#include <filesystem>
#include <string>
#include <string_view>

#include "io/file_calls.h"

namespace orvan::io {

// The outcome of a file operation: empty on success, else "<path>: <reason>".
struct IoResult {
    std::string error;
    bool Ok() const { return error.empty(); }
};

// "<path>: <strerror(errnum)>"
IoResult ErrnoFailure(const std::filesystem::path& path, int errnum);

// One save in progress. Until Commit succeeds the file at `path` is not touched; a save
// that is dropped or fails leaves no temporary file behind. The first failure sticks:
// later calls return it and do nothing.
class AtomicFile {
public:
    explicit AtomicFile(std::filesystem::path path, const FileCalls& calls = SystemCalls());
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const IoResult& Write(std::string_view bytes);
    // Sync, close, rename over `path`, sync the folder. A failure of the last step is
    // reported although the new contents are then already in place.
    const IoResult& Commit();
    const IoResult& Status() const { return status_; }

private:
    void Fail(const std::filesystem::path& where, int errnum);
    void Discard();

    std::filesystem::path path_;
    std::filesystem::path temp_;
    const FileCalls& calls_;
    int fd_ = -1;
    bool committed_ = false;
    IoResult status_;
};

// The whole file in one call.
IoResult WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                             const FileCalls& calls = SystemCalls());

}  // namespace orvan::io
