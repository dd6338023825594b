#include "io/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

namespace orvan::io {

namespace {

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

FileBytes ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    FileBytes result;
    // O_NONBLOCK: opening a pipe without a writer, or a device, returns at once, so that
    // fstat can look at it; a regular file reads the same with or without it.
    const Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) {
        result.status = ErrnoFailure(path, errno);
        return result;
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) {
        result.status = ErrnoFailure(path, errno);
        return result;
    }
    if (S_ISDIR(st.st_mode)) {
        result.status = ErrnoFailure(path, EISDIR);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.status = {path.string() + ": not a regular file"};
        return result;
    }
    const std::size_t want = std::min(static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)), maxBytes);
    try {
        result.bytes.resize(want);
    } catch (const std::bad_alloc&) {
        result.status = ErrnoFailure(path, ENOMEM);
        return result;
    }
    std::size_t got = 0;
    while (got < want) {
        const ssize_t n = ::read(fd.Get(), result.bytes.data() + got, want - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.status = ErrnoFailure(path, errno);
            result.bytes.clear();
            return result;
        }
        if (n == 0) break;  // the file shrank meanwhile: what is there is the file
        got += static_cast<std::size_t>(n);
    }
    result.bytes.resize(got);
    return result;
}

std::optional<FileVersion> RegularFileVersion(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    constexpr std::int64_t kNano = 1000000000;
    FileVersion v;
    v.device = static_cast<std::uint64_t>(st.st_dev);
    v.inode = static_cast<std::uint64_t>(st.st_ino);
    v.size = static_cast<std::int64_t>(st.st_size);
    v.changed = static_cast<std::int64_t>(st.st_ctim.tv_sec) * kNano + st.st_ctim.tv_nsec;
    v.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * kNano + st.st_mtim.tv_nsec;
    return v;
}

}  // namespace orvan::io
