#include "io/file_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvan::io {

int FileCalls::Open(const char* path, int flags, mode_t mode) const { return ::open(path, flags, mode); }
ssize_t FileCalls::Write(int fd, const void* data, std::size_t size) const { return ::write(fd, data, size); }
int FileCalls::Fchmod(int fd, mode_t mode) const { return ::fchmod(fd, mode); }
int FileCalls::Fsync(int fd) const { return ::fsync(fd); }
int FileCalls::Close(int fd) const { return ::close(fd); }
int FileCalls::Rename(const char* from, const char* to) const { return ::rename(from, to); }
int FileCalls::Unlink(const char* path) const { return ::unlink(path); }

const FileCalls& SystemCalls() {
    static const FileCalls calls;
    return calls;
}

}  // namespace orvan::io
