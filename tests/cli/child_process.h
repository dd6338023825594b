#pragma once
// Runs orvan-cli as a real process with its standard descriptors set up as a test needs
// (a pipe, a file, a closed descriptor), and talks to it with timeouts, so that a hang
// fails the test instead of stopping it.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace orvan::cli::clitest {

inline constexpr int kPipe = -2;    // a pipe to the test
inline constexpr int kClosed = -1;  // closed in the child

struct ChildSpec {
    std::vector<std::string> args;  // after the program name
    int in = kClosed;               // kPipe, kClosed or a descriptor the child gets as is
    int out = kPipe;
    std::string cwd;                // empty: the test's own
    bool ignoreSigpipe = false;
    std::vector<std::pair<std::string, std::string>> env;  // set in the child's environment
};

class Child {
public:
    explicit Child(const ChildSpec& spec) {
        int inPipe[2] = {-1, -1}, outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1};
        if (spec.in == kPipe && ::pipe2(inPipe, O_CLOEXEC) != 0) return;
        if (spec.out == kPipe && ::pipe2(outPipe, O_CLOEXEC) != 0) return;
        if (::pipe2(errPipe, O_CLOEXEC) != 0) return;
        std::vector<std::string> argv{ORVAN_CLI_PROGRAM};
        argv.insert(argv.end(), spec.args.begin(), spec.args.end());
        std::vector<char*> cargv;
        for (std::string& a : argv) cargv.push_back(a.data());
        cargv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            SetUp(spec.in, inPipe[0], STDIN_FILENO);
            SetUp(spec.out, outPipe[1], STDOUT_FILENO);
            ::dup2(errPipe[1], STDERR_FILENO);
            if (!spec.cwd.empty() && ::chdir(spec.cwd.c_str()) != 0) ::_exit(127);
            for (const auto& [name, value] : spec.env) ::setenv(name.c_str(), value.c_str(), 1);
            ::signal(SIGPIPE, spec.ignoreSigpipe ? SIG_IGN : SIG_DFL);
            ::execv(cargv[0], cargv.data());
            ::_exit(127);
        }
        if (inPipe[0] >= 0) ::close(inPipe[0]);
        if (outPipe[1] >= 0) ::close(outPipe[1]);
        ::close(errPipe[1]);
        in_ = inPipe[1];
        out_ = outPipe[0];
        err_ = errPipe[0];
    }
    ~Child() {
        for (int fd : {in_, out_, err_})
            if (fd >= 0) ::close(fd);
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t Pid() const { return pid_; }
    void Write(const std::string& text) {
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t n = ::write(in_, text.data() + done, text.size() - done);
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }
    void CloseInput() { CloseFd(in_); }
    void CloseOutput() { CloseFd(out_); }

    // One line of stdout (without its newline), or nothing within `seconds`.
    bool ReadLine(std::string& line, int seconds = 10) {
        line.clear();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            if (const std::size_t nl = pending_.find('\n'); nl != std::string::npos) {
                line = pending_.substr(0, nl);
                pending_.erase(0, nl + 1);
                return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !ReadSome(out_, pending_, static_cast<int>(left.count()))) return false;
        }
    }

    // Reads stdout and stderr to their end and reaps the child; false on a timeout.
    bool Finish(int seconds = 20) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        out += pending_;
        pending_.clear();
        while (out_ >= 0 || err_ >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
            if (::poll(fds, 2, static_cast<int>(left.count())) <= 0) continue;
            if (fds[0].revents != 0 && !ReadSome(out_, out, 0)) CloseFd(out_);
            if (fds[1].revents != 0 && !ReadSome(err_, err, 0)) CloseFd(err_);
        }
        while (std::chrono::steady_clock::now() < end) {
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                return true;
            }
            ::usleep(10000);
        }
        return false;
    }

    std::string out;  // after Finish
    std::string err;
    int status = -1;  // as waitpid gives it

private:
    static void SetUp(int wanted, int pipeEnd, int target) {
        if (wanted == kPipe) {
            ::dup2(pipeEnd, target);
        } else if (wanted == kClosed) {
            ::close(target);
        } else {
            ::dup2(wanted, target);
        }
    }
    static void CloseFd(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    // Appends what the descriptor has; false at its end (or on a timeout when waiting).
    static bool ReadSome(int fd, std::string& to, int waitMs) {
        if (fd < 0) return false;
        if (waitMs > 0) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, waitMs) <= 0) return false;
        }
        char buffer[65536];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        to.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    bool reaped_ = false;
    std::string pending_;
};

inline int ExitStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
inline int KilledBy(int status) { return WIFSIGNALED(status) ? WTERMSIG(status) : 0; }

}  // namespace orvan::cli::clitest
