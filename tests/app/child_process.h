// Runs a program by argv (no shell) in a child process with a time limit, optionally a limit on
// the size of the files it writes and a signal sent once it has written its first output or after
// a while; reports
// how it ended, what it wrote to standard output and error, its time and its peak memory.
#pragma once

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

struct ChildLimits {
    std::chrono::seconds time{30};  // killed after this: a hang
    long fileBytes = 0;             // > 0: writes past this size fail (EFBIG), as on a full disk
    int signalOnOutput = 0;         // > 0: sent once the first output arrives
    int signal = 0;                 // > 0: sent signalAfter after the start, output or not
    std::chrono::milliseconds signalAfter{0};
};

struct ChildResult {
    int status = -1;   // exit status, or -1 when it did not exit normally
    int killedBy = 0;  // the signal that ended it, if one did
    bool timedOut = false;
    std::string output;  // standard output and error, interleaved
    double seconds = 0.0;
    double peakMiB = 0.0;  // largest resident set size
};

inline ChildResult runChild(const std::vector<std::string>& argv, const ChildLimits& limits = {}) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {  // only async-signal-safe calls until exec
        if (limits.fileBytes > 0) {
            const rlimit size{static_cast<rlim_t>(limits.fileBytes), static_cast<rlim_t>(limits.fileBytes)};
            setrlimit(RLIMIT_FSIZE, &size);
            signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the program
        }
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        execv(args[0], args.data());
        _exit(127);
    }
    close(fds[1]);
    ChildResult result;
    const auto deadline = start + limits.time;
    bool signalled = false;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            kill(pid, SIGKILL);
            result.timedOut = true;
            break;
        }
        auto wait = left;
        if (limits.signal && !signalled) {
            const auto toSignal = std::chrono::duration_cast<std::chrono::milliseconds>(
                start + limits.signalAfter - std::chrono::steady_clock::now());
            if (toSignal.count() <= 0) {
                kill(pid, limits.signal);
                signalled = true;
            } else wait = std::min(wait, toSignal);
        }
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(wait.count())) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        result.output.append(buffer, static_cast<std::size_t>(n));
        if (limits.signalOnOutput && !signalled) {
            kill(pid, limits.signalOnOutput);
            signalled = true;
        }
    }
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.killedBy = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}

}  // namespace testing_support
