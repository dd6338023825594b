#pragma once
// SIGINT and SIGTERM as a request to stop, for commands that work through a stream of
// lines: the line in progress is finished, what is written is flushed, and the process
// then ends of the same signal, so its parent sees the status it expects. A second
// signal ends the process at once. Signals are process-wide, so this state is too.

namespace orvan::cli {

// Becomes readable when a stop signal is caught; an input that also waits on it stops
// waiting. The same descriptor for the whole process.
int StopWakeFd();

// Catches the stop signals while it lives (a signal the process ignores stays ignored).
class CatchStopSignals {
public:
    CatchStopSignals();
    ~CatchStopSignals();
    CatchStopSignals(const CatchStopSignals&) = delete;
    CatchStopSignals& operator=(const CatchStopSignals&) = delete;
};

// The stop signal caught, or 0.
int CaughtStopSignal();

// Ends the process of `signal` with its default action.
[[noreturn]] void DieOfSignal(int signal);

}  // namespace orvan::cli
