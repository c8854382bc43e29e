// fakecall in a real window on a virtual X display: xdotool clicks the permission dialog's Allow,
// makes a caller by typing its name (SDL's text input), and clicks the menu's start button, and the
// screen changes from the dialog to the call screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "run_program.h"
#include "runtime/widgets/picture.h"
#include "virtual_display.h"

namespace {

using testing_support::Child;
using testing_support::runProgram;
using testing_support::VirtualDisplay;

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

    Child app({FAKECALL_BINARY, "--seconds", "12", "--mute", "--log", tmp + "/log.txt", "--screenshot",
               tmp + "/dialog.png@0.5", "--screenshot", tmp + "/call.png@11"},
              {env, noLeakCheck, "XDG_DATA_HOME=" + tmp + "/data"});
    ASSERT_TRUE(app.started());
    auto xdotool = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"/usr/bin/env", env, "/usr/bin/xdotool"});
        return runProgram(args);
    };
    const auto found = xdotool({"search", "--sync", "--name", "^Fake Call$"});
    ASSERT_EQ(found.status, 0) << found.output;
    const std::string window = found.output.substr(0, found.output.find('\n'));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // In window coordinates of the 540x960 window: the dialog's Allow; Callers, New caller, the
    // name's box, typing, Save, Back; then the menu's start button.
    auto click = [&](const char* x, const char* y) {
        EXPECT_EQ(xdotool({"mousemove", "--window", window, x, y, "click", "1"}).status, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    };
    click("380", "562");
    click("453", "48");
    click("175", "905");
    click("270", "265");
    EXPECT_EQ(xdotool({"type", "--window", window, "Sam Lee"}).status, 0);
    EXPECT_EQ(xdotool({"key", "--window", window, "BackSpace"}).status, 0);
    click("155", "905");
    click("415", "905");
    click("270", "520");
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
    if (log.str().find("no camera found: the synthetic pattern stands in") != std::string::npos) {
        const auto note = rgb(*call, 270, 129);  // the top of the note below the call's top bar
        EXPECT_TRUE(note[0] < 60 && note[1] < 60 && note[2] < 60) << "the note that no camera was found";
    }
    std::ifstream caller(tmp + "/data/fakecall/callers/1/caller.json");
    std::stringstream saved;
    saved << caller.rdbuf();
    EXPECT_NE(saved.str().find("\"name\": \"Sam Le\""), std::string::npos)
        << "typed, one character taken back: " << saved.str();
    std::filesystem::remove_all(tmp);
}

// On a machine without a GPU device the automatic renderer is the software one, chosen without
// making a GL context first: that would map Mesa's CPU rasteriser (some 50 MB) for good.
TEST(GuiSmoke, WithoutAGpuTheAutomaticRendererNeverLoadsACpuRasteriser) {
    std::error_code error;
    if (std::filesystem::exists("/dev/nvidiactl", error) || std::filesystem::exists("/dev/dri", error))
        GTEST_SKIP() << "cannot run: this machine has a GPU device";
    if (!executable("/usr/bin/Xvfb") || !executable("/usr/bin/xdotool"))
        GTEST_SKIP() << "cannot run: needs Xvfb and xdotool (scripts/packages/test.txt)";
    VirtualDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "cannot run: Xvfb did not start a display";
    const std::string env = "DISPLAY=" + display.name();
    Child app({FAKECALL_BINARY, "--seconds", "30", "--mute"}, {env, "XDG_DATA_HOME=/nonexistent"});
    ASSERT_TRUE(app.started());
    ASSERT_EQ(runProgram({"/usr/bin/env", env, "/usr/bin/xdotool", "search", "--sync", "--name", "^Fake Call$"}).status,
              0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // past the first frames
    std::ifstream maps("/proc/" + std::to_string(app.pid()) + "/maps");
    std::stringstream mapped;
    mapped << maps.rdbuf();
    EXPECT_EQ(mapped.str().find("_dri.so"), std::string::npos) << "a GL driver is mapped";
    EXPECT_EQ(mapped.str().find("libLLVM"), std::string::npos) << "the CPU rasteriser's compiler is mapped";
}

// A window checks the scenes besides the first once the first is shown: a broken one still ends
// the run with its message and the status of a refused input, as it does headless at start.
TEST(GuiSmoke, ABrokenSceneBesidesTheFirstEndsTheWindowedRun) {
    if (!executable("/usr/bin/Xvfb")) GTEST_SKIP() << "cannot run: needs Xvfb (scripts/packages/test.txt)";
    VirtualDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "cannot run: Xvfb did not start a display";
    const std::filesystem::path assets =
        std::filesystem::temp_directory_path() / ("fakecall-gui-broken-" + std::to_string(getpid()));
    std::filesystem::copy(std::filesystem::path(FAKECALL_SOURCE_DIR) / "assets", assets,
                          std::filesystem::copy_options::recursive);
    const std::string brokenCall = (assets / "scenes" / "call.json").string();
    std::ofstream(brokenCall) << R"({"objects": [{"name": "Call", "components": [{"class": "Txet"}]}]})";
    const auto result = runProgram({"/usr/bin/env", "DISPLAY=" + display.name(), "ASAN_OPTIONS=detect_leaks=0",
                                    FAKECALL_BINARY, "--mute", "--seconds", "0", "--assets", assets.string()});
    EXPECT_EQ(result.status, 2) << result.output;
    EXPECT_NE(result.output.find(brokenCall + ": /objects/0/components/0/class: unknown component class \"Txet\""),
              std::string::npos)
        << result.output;
    std::filesystem::remove_all(assets);
}

// Without a window system the program tries the screen itself (KMS/DRM); where that cannot be
// drawn on either (no such device here), it fails naming both.
TEST(GuiSmoke, WithoutAnyDisplayTheMessageNamesWhatWasTried) {
    const auto result = runProgram({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                                    "SDL_VIDEO_KMSDRM_DEVICE_INDEX=99", FAKECALL_BINARY, "--seconds", "0.1"});
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find("neither DISPLAY nor WAYLAND_DISPLAY is set"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("KMS/DRM"), std::string::npos) << result.output;
}

}  // namespace
