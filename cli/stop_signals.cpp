#include "cli/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

namespace orvan::cli {

namespace {

constexpr std::array<int, 2> kStopSignals{SIGINT, SIGTERM};

volatile sig_atomic_t caughtSignal = 0;
int wakePipe[2] = {-1, -1};
std::array<struct sigaction, kStopSignals.size()> previous{};
std::array<bool, kStopSignals.size()> installed{};

extern "C" void OnStopSignal(int signal) {
    if (caughtSignal != 0) {
        // Asked twice: no more waiting for the line in progress.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    caughtSignal = signal;
    if (wakePipe[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
    }
}

}  // namespace

int StopWakeFd() {
    if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
    return wakePipe[0];
}

CatchStopSignals::CatchStopSignals() {
    StopWakeFd();
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        struct sigaction old {};
        if (::sigaction(kStopSignals[i], nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no SA_RESTART: a blocked read or write returns
        if (::sigaction(kStopSignals[i], &action, &previous[i]) == 0) installed[i] = true;
    }
}

CatchStopSignals::~CatchStopSignals() {
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        if (installed[i]) ::sigaction(kStopSignals[i], &previous[i], nullptr);
        installed[i] = false;
    }
}

int CaughtStopSignal() { return caughtSignal; }

void DieOfSignal(int signal) {
    ::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
    std::_Exit(128 + signal);
}

}  // namespace orvan::cli
