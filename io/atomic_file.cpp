#include "io/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

namespace orvan::io {

namespace {

constexpr int kNameAttempts = 64;

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// A name no one else uses: the process, the clock and the attempt.
std::filesystem::path TempName(const std::filesystem::path& path, int attempt) {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    std::string name = "." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                       std::to_string(ticks % 1000000007) + "-" + std::to_string(attempt);
    return FolderOf(path) / name;
}

// Filesystems that cannot sync a folder say so; that is not a failed save.
bool FolderSyncUnsupported(int errnum) { return errnum == EINVAL || errnum == ENOTSUP || errnum == EROFS; }

}  // namespace

IoResult ErrnoFailure(const std::filesystem::path& path, int errnum) {
    return {path.string() + ": " + std::strerror(errnum)};
}

AtomicFile::AtomicFile(std::filesystem::path path, const FileCalls& calls) : path_(std::move(path)), calls_(calls) {
    // Only a regular file is replaced: renaming over a device or a folder's entry for a
    // pipe would change what the name is, not what it holds.
    mode_t mode = 0666;
    bool keepMode = false;
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            status_ = {path_.string() + ": not a regular file"};
            return;
        }
        mode = st.st_mode & 07777;
        keepMode = true;
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temp_ = TempName(path_, attempt);
        fd_ = calls_.Open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0 || errno != EEXIST) break;
    }
    if (fd_ < 0) {
        const int errnum = errno;
        temp_.clear();
        Fail(path_, errnum);
        return;
    }
    // The new file gets the old one's permissions; a new name gets the umask's.
    if (keepMode && calls_.Fchmod(fd_, mode) != 0) Fail(path_, errno);
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Fail(const std::filesystem::path& where, int errnum) {
    if (status_.Ok()) status_ = ErrnoFailure(where, errnum);
    Discard();
}

void AtomicFile::Discard() {
    if (fd_ >= 0) calls_.Close(fd_);
    fd_ = -1;
    if (!committed_ && !temp_.empty()) calls_.Unlink(temp_.c_str());
    temp_.clear();
}

const IoResult& AtomicFile::Write(std::string_view bytes) {
    while (status_.Ok() && !bytes.empty()) {
        const ssize_t n = calls_.Write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Fail(path_, n == 0 ? ENOSPC : errno);
            break;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return status_;
}

const IoResult& AtomicFile::Commit() {
    if (!status_.Ok() || committed_) return status_;
    if (calls_.Fsync(fd_) != 0) {
        Fail(path_, errno);
        return status_;
    }
    const int fd = std::exchange(fd_, -1);
    if (calls_.Close(fd) != 0) {
        Fail(path_, errno);
        return status_;
    }
    if (calls_.Rename(temp_.c_str(), path_.c_str()) != 0) {
        Fail(path_, errno);
        return status_;
    }
    committed_ = true;
    temp_.clear();
    // The rename itself is durable only once the folder is synced.
    const std::filesystem::path folder = FolderOf(path_);
    const int dir = calls_.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir < 0) {
        Fail(folder, errno);
        return status_;
    }
    if (calls_.Fsync(dir) != 0 && !FolderSyncUnsupported(errno)) {
        const int errnum = errno;
        calls_.Close(dir);
        Fail(folder, errnum);
        return status_;
    }
    calls_.Close(dir);
    return status_;
}

IoResult WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, const FileCalls& calls) {
    AtomicFile file(path, calls);
    file.Write(bytes);
    return file.Commit();
}

}  // namespace orvan::io
