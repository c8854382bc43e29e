// Runs a program by argv (no shell) and collects what it wrote to standard output and error.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace testing_support {

struct ProgramResult {
    int status = -1;     // exit status, or -1 when it did not exit normally
    std::string output;  // standard output and error, interleaved
};

// The program's environment: this process's, with XDG_DATA_HOME set to dataHome so that no run
// reads or writes the callers of whoever runs the tests (by default a folder that is not there).
inline std::vector<std::string> programEnvironment(const std::string& dataHome) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).substr(0, 14) != "XDG_DATA_HOME=") environment.emplace_back(*e);
    environment.push_back("XDG_DATA_HOME=" + dataHome);
    return environment;
}

inline ProgramResult runProgram(const std::vector<std::string>& argv,
                                const std::string& dataHome = "/nonexistent/fakecall-test-data") {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> environment = programEnvironment(dataHome);
    std::vector<char*> env;
    for (std::string& e : environment) env.push_back(e.data());
    env.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    ProgramResult result;
    if (rc != 0) {
        close(pipeFds[0]);
        throw std::runtime_error("cannot start " + argv[0]);
    }
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        result.output.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace testing_support
