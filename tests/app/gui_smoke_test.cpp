// fakecall in a real window on a virtual X display: xdotool clicks the permission dialog's Allow
// and the menu's start button, and the screen changes from the dialog to the call screen.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "run_program.h"
#include "runtime/widgets/picture.h"

namespace {

using testing_support::runProgram;

// A child process started by argv with extra environment entries; killed when still running at the end.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment,
          posix_spawn_file_actions_t* actions = nullptr) {
        std::vector<std::string> env(extraEnvironment);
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
    // The exit status, or -1 when it does not exit within the time.
    int wait(std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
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

bool executable(const char* path) { return access(path, X_OK) == 0; }

TEST(GuiSmoke, ClickingRealButtonsChangesTheScreen) {
#ifdef FAKECALL_EMULATED
    GTEST_SKIP() << "cannot run: under qemu-arm the window's GL renderer takes ten times its time limits";
#endif
    if (!executable("/usr/bin/Xvfb") || !executable("/usr/bin/xdotool"))
        GTEST_SKIP()
            << "cannot run: needs Xvfb and xdotool (Debian's xvfb and xdotool, listed in scripts/packages/test.txt)";
    VirtualDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "cannot run: Xvfb did not start a display";
    const std::string tmp = std::filesystem::temp_directory_path() / ("fakecall-gui-" + std::to_string(getpid()));
    std::filesystem::create_directories(tmp);
    const std::string env = "DISPLAY=" + display.name();
    // The window's X11 and D-Bus libraries keep allocations to the end of the process, which a
    // sanitizer build's leak check would blame on the program; the headless tests check its own.
    const char* asanOptions = std::getenv("ASAN_OPTIONS");
    const std::string noLeakCheck =
        std::string("ASAN_OPTIONS=") + (asanOptions ? std::string(asanOptions) + ":" : "") + "detect_leaks=0";

    Child app({FAKECALL_BINARY, "--seconds", "6", "--mute", "--log", tmp + "/log.txt", "--screenshot",
               tmp + "/dialog.png@0.5", "--screenshot", tmp + "/call.png@5"},
              {env, noLeakCheck});
    ASSERT_TRUE(app.started());
    auto xdotool = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"/usr/bin/env", env, "/usr/bin/xdotool"});
        return runProgram(args);
    };
    const auto found = xdotool({"search", "--sync", "--name", "^Fake Call$"});
    ASSERT_EQ(found.status, 0) << found.output;
    const std::string window = found.output.substr(0, found.output.find('\n'));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // In window coordinates of the 540x960 window: the dialog's Allow, then the menu's start button.
    EXPECT_EQ(xdotool({"mousemove", "--window", window, "380", "562", "click", "1"}).status, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_EQ(xdotool({"mousemove", "--window", window, "270", "403", "click", "1"}).status, 0);
    ASSERT_EQ(app.wait(std::chrono::seconds(20)), 0);

    std::ifstream in(tmp + "/log.txt");
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_NE(log.str().find("INFO permission dialog: android.permission.CAMERA allowed"), std::string::npos)
        << log.str();
    EXPECT_NE(log.str().find("INFO ShowInter"), std::string::npos) << "the start button loads the call screen\n"
                                                                   << log.str();

    auto rgb = [](const engine::Texture& t, int x, int y) {
        const auto p = t.pixels().subspan((static_cast<std::size_t>(y) * t.width() + x) * 4, 3);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const auto dialog = runtime::loadPicture(tmp + "/dialog.png");
    EXPECT_EQ(rgb(*dialog, 270, 600), (std::vector<int>{245, 245, 247})) << "the permission dialog's panel";
    const auto call = runtime::loadPicture(tmp + "/call.png");
    const auto endCall = rgb(*call, 151, 790);
    EXPECT_TRUE(endCall[0] > 200 && endCall[1] < 90 && endCall[2] < 90) << "the call screen's red end-call button";
    std::filesystem::remove_all(tmp);
}

}  // namespace
