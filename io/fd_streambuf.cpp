#include "io/fd_streambuf.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <utility>

namespace orvan::io {

StreamError::StreamError(const std::string& name, int errnum)
    : std::runtime_error(name + ": " + std::strerror(errnum)), errno_(errnum) {}

FdOutBuf::FdOutBuf(int fd, std::string name, std::size_t bufferBytes, std::size_t growTo)
    : fd_(fd), name_(std::move(name)), buffer_(bufferBytes == 0 ? 1 : bufferBytes), growTo_(growTo) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

FdOutBuf::~FdOutBuf() { Drain(false); }

std::string FdOutBuf::ErrorText() const { return name_ + ": " + std::strerror(errno_); }

bool FdOutBuf::WriteAll(const char* data, std::size_t size) {
    // After one failure nothing more goes out: the output would have a hole.
    if (errno_ != 0) return false;
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            errno_ = n == 0 ? EIO : errno;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool FdOutBuf::Drain(bool outOfRoom) {
    const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
    const bool written = size == 0 ? errno_ == 0 : WriteAll(buffer_.data(), size);
    // Emptied, so the larger buffer needs nothing copied into it.
    if (outOfRoom && buffer_.size() < growTo_) buffer_ = RawBuffer(std::min(buffer_.size() * 4, growTo_));
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return written;
}

FdOutBuf::int_type FdOutBuf::overflow(int_type c) {
    if (!Drain(true)) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize FdOutBuf::xsputn(const char* data, std::streamsize size) {
    const auto n = static_cast<std::size_t>(size);
    if (n <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), data, n);
        pbump(static_cast<int>(n));
        return size;
    }
    // Too big for what is left: what is buffered first, then the block itself.
    if (!Drain(true)) return 0;
    if (n < buffer_.size()) {
        std::memcpy(pptr(), data, n);
        pbump(static_cast<int>(n));
        return size;
    }
    return WriteAll(data, n) ? size : 0;
}

bool FdOutBuf::PutLineAfterDrain(std::string_view text) {
    const auto size = static_cast<std::streamsize>(text.size());
    return xsputn(text.data(), size) == size && !traits_type::eq_int_type(sputc('\n'), traits_type::eof());
}

int FdOutBuf::sync() { return Drain(false) ? 0 : -1; }

FdInBuf::FdInBuf(int fd, std::string name, int wakeFd, std::size_t growTo)
    : fd_(fd), name_(std::move(name)), wakeFd_(wakeFd), buffer_(kBufferBytes), growTo_(growTo) {
    setg(buffer_.data(), buffer_.data(), buffer_.data());
}

FdInBuf::int_type FdInBuf::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    // The last read filled the buffer, all of it now taken: a larger one copies nothing.
    if (static_cast<std::size_t>(egptr() - eback()) == buffer_.size() && buffer_.size() < growTo_) {
        buffer_ = RawBuffer(std::min(buffer_.size() * 4, growTo_));
        setg(buffer_.data(), buffer_.data(), buffer_.data());
    }
    for (;;) {
        if (woken_) return traits_type::eof();
        if (wakeFd_ >= 0) {
            pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                throw StreamError(name_, errno);
            }
            if (fds[1].revents != 0) {
                woken_ = true;
                continue;
            }
        }
        const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            // A non-blocking descriptor with nothing yet: wait for it.
            pollfd fds[1] = {{fd_, POLLIN, 0}};
            ::poll(fds, 1, -1);
            continue;
        }
        if (n < 0) throw StreamError(name_, errno);
        if (n == 0) return traits_type::eof();
        ++reads_;
        setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
        return traits_type::to_int_type(*gptr());
    }
}

std::streamsize FdInBuf::showmanyc() {
    pollfd fds[1] = {{fd_, POLLIN, 0}};
    if (::poll(fds, 1, 0) <= 0) return 0;
    return (fds[0].revents & (POLLIN | POLLHUP)) != 0 ? 1 : 0;
}

}  // namespace orvan::io
