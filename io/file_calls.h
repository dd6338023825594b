#pragma once
// The system calls a file save makes, behind one interface, so that a test can make any
// one of them fail and check what is left on disk.

#include <sys/types.h>

#include <cstddef>

namespace orvan::io {

// Each call returns what its POSIX namesake returns and leaves the reason in errno.
class FileCalls {
public:
    virtual ~FileCalls() = default;
    virtual int Open(const char* path, int flags, mode_t mode) const;
    virtual ssize_t Write(int fd, const void* data, std::size_t size) const;
    virtual int Fchmod(int fd, mode_t mode) const;
    virtual int Fsync(int fd) const;
    virtual int Close(int fd) const;
    virtual int Rename(const char* from, const char* to) const;
    virtual int Unlink(const char* path) const;
};

// The plain system calls.
const FileCalls& SystemCalls();

}  // namespace orvan::io
