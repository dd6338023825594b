#pragma once
// A scratch folder per test, a book in it with a clock the test sets, and helpers for
// running a step in a child process (the other program, a killed writer, a smaller world).

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "store/people_book.h"

namespace orvan::store::storetest {

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvan-store-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Opens `file` with a clock that ticks one second per reading from 1 Jan 2025.
inline std::unique_ptr<PeopleBook> OpenBook(const std::filesystem::path& file, BookStatus* status = nullptr,
                                            int busyTimeoutMs = 3000) {
    auto ticks = std::make_shared<Millis>(1735689600000);
    BookOptions options;
    options.busyTimeoutMs = busyTimeoutMs;
    options.clock = [ticks] { return *ticks += 1000; };
    std::unique_ptr<PeopleBook> book;
    const BookStatus opened = PeopleBook::Open(file, book, options);
    if (status != nullptr) *status = opened;
    return book;
}

inline Person Named(std::string name, std::vector<std::string> tags = {}, std::string date = {}) {
    Person p;
    p.name = std::move(name);
    p.tags = std::move(tags);
    p.date = std::move(date);
    return p;
}

// Runs `body` in a child process; its return value is the child's exit status.
inline int InChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace orvan::store::storetest
