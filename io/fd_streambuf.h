#pragma once
// Stream buffers over file descriptors that keep the reason of a failure: an output
// buffer that remembers the first failed write, and an input buffer that throws
// StreamError on a failed read (as the standard streams report badbit) and can be woken
// up by a second descriptor, so that a signal ends a blocked read.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>

namespace orvan::io {

// The bytes of a stream buffer, left unset: a page is touched only once data reaches it,
// so a command that writes a little or reads nothing does not fault in the whole buffer.
class RawBuffer {
public:
    // new char[] without an initialiser, as make_unique_for_overwrite does (the page's
    // library lacks that one).
    explicit RawBuffer(std::size_t size) : data_(new char[size]), size_(size) {}
    char* data() const { return data_.get(); }
    std::size_t size() const { return size_; }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_;
};

// "<name>: <reason>" of a failed read.
class StreamError : public std::runtime_error {
public:
    StreamError(const std::string& name, int errnum);
    int Errno() const { return errno_; }

private:
    int errno_;
};

class FdOutBuf : public std::streambuf {
public:
    static constexpr std::size_t kDefaultBuffer = 64 * 1024;
    // The buffer starts at `bufferBytes` and, each time it fills up, grows fourfold up to
    // `growTo`: a command that writes a little keeps a small buffer, a long batch ends
    // with few large writes.
    FdOutBuf(int fd, std::string name, std::size_t bufferBytes = kDefaultBuffer, std::size_t growTo = 0);
    ~FdOutBuf() override;  // flushes what is left, ignoring failure (check Error first)

    // `text` and a newline, copied in place when they fit; false once the output failed.
    bool PutLine(std::string_view text) {
        if (text.size() < static_cast<std::size_t>(epptr() - pptr())) {
            std::memcpy(pptr(), text.data(), text.size());
            pptr()[text.size()] = '\n';
            pbump(static_cast<int>(text.size() + 1));
            return true;
        }
        return PutLineAfterDrain(text);
    }

    int Error() const { return errno_; }        // errno of the first failed write, 0 if none
    const std::string& Name() const { return name_; }
    std::string ErrorText() const;              // "<name>: <reason>"

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize size) override;
    int sync() override;

private:
    bool PutLineAfterDrain(std::string_view text);
    bool Drain(bool outOfRoom);  // outOfRoom: the buffer filled up, and may grow
    bool WriteAll(const char* data, std::size_t size);

    int fd_;
    std::string name_;
    RawBuffer buffer_;
    std::size_t growTo_;
    int errno_ = 0;
};

class FdInBuf : public std::streambuf {
public:
    static constexpr std::size_t kBufferBytes = 64 * 1024;
    // A readable `wakeFd` (-1: none) ends the input: reads return end of file from then on.
    // The buffer grows fourfold, up to `growTo`, after each read that fills it: a file or a
    // busy pipe is read in fewer calls, a program sending a line at a time never grows it.
    FdInBuf(int fd, std::string name, int wakeFd = -1, std::size_t growTo = 0);

    bool Woken() const { return woken_; }

    // The bytes read but not yet taken, for a reader that scans them in place; Take(n)
    // consumes the first n of them.
    std::string_view Buffered() const { return {gptr(), static_cast<std::size_t>(egptr() - gptr())}; }
    void Take(std::size_t n) { gbump(static_cast<int>(n)); }
    // How many reads have returned bytes: whatever was buffered at some moment had all
    // been sent before that moment.
    std::uint64_t Reads() const { return reads_; }

protected:
    int_type underflow() override;
    // 1 when a read would not block, else 0: a caller that is about to wait for more
    // input can first hand on what it holds.
    std::streamsize showmanyc() override;

private:
    int fd_;
    std::string name_;
    int wakeFd_;
    bool woken_ = false;
    std::uint64_t reads_ = 0;
    RawBuffer buffer_;
    std::size_t growTo_;
};

}  // namespace orvan::io
