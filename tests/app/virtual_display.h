// A child process, and Xvfb on a display of its own, for tests and benchmarks of the program in
// a real window.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testing_support {

// A child process started by argv with extra environment entries; killed when still running at the end.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment,
          posix_spawn_file_actions_t* actions = nullptr) {
        std::vector<std::string> env(extraEnvironment);
        env.emplace_back("XDG_DATA_HOME=/nonexistent/fakecall-test-data");  // no one's callers, as in runProgram
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        std::vector<char*> args, envp;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        args.push_back(nullptr);
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, args[0], actions, nullptr, args.data(), envp.data()) != 0) pid_ = 0;
    }
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // The exit status, or -1 when it does not exit within the time.
    int wait(std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the start benchmarks time the exit by it
        }
        return -1;
    }

private:
    pid_t pid_ = 0;
};

// Xvfb on a display number of its own choosing, which it reports on a pipe.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;  // the write end stays open in the server, under its own number
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        server_ =
            std::make_unique<Child>(std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]),
                                                             "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                                    std::vector<std::string>{}, &actions);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    // Empty when the server did not start.
    const std::string& name() const { return name_; }

private:
    std::unique_ptr<Child> server_;
    std::string name_;
};

}  // namespace testing_support
