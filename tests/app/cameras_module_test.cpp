// GStreamer's cameras come from a module beside the program, loaded when a camera is first asked
// for: a headless run with the synthetic camera loads none of GStreamer's libraries, and a
// program without its module says which file it lacks.
#include <gtest/gtest.h>

#include <filesystem>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;
using testing_support::runProgram;

// LD_DEBUG=files has the dynamic loader name each library it loads, on the standard error.
testing_support::ProgramResult runNamingLibraries(std::vector<std::string> args) {
    args.insert(args.begin(), {"/usr/bin/env", "LD_DEBUG=files", FAKECALL_BINARY});
    return runProgram(args);
}

TEST(CamerasModule, LoadedOnlyWhenACameraIsAskedFor) {
    const auto headless = runNamingLibraries({"--headless", "--camera", "synthetic", "--seconds", "0.5"});
    EXPECT_EQ(headless.status, 0) << headless.output;
    EXPECT_NE(headless.output.find("libSDL2"), std::string::npos) << "the loader named no library:\n"
                                                                  << headless.output;
    EXPECT_EQ(headless.output.find("libgst"), std::string::npos) << headless.output;

    const auto listed = runNamingLibraries({"--list-cameras"});
    EXPECT_EQ(listed.status, 0) << listed.output;
    EXPECT_NE(listed.output.find("lib/fakecall/modules/gstreamer-cameras.so"), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find("test\tGStreamer's test source"), std::string::npos) << listed.output;
}

TEST(CamerasModule, AProgramWithoutItsModuleNamesTheFile) {
#ifdef FAKECALL_EMULATED
    GTEST_SKIP() << "cannot run: the emulated program starts from a script that names where it lies";
#endif
    std::string pattern = (fs::temp_directory_path() / "fakecall-module-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const fs::path root = pattern;
    fs::create_directories(root / "bin");
    fs::copy_file(FAKECALL_BINARY, root / "bin" / "fakecall");
    fs::create_directories(root / "share");
    fs::create_directory_symlink(fs::path(FAKECALL_BINARY).parent_path().parent_path() / "share" / "fakecall",
                                 root / "share" / "fakecall");
    const std::string missing = "cameras: " + (root / "lib/fakecall/modules/gstreamer-cameras.so").string() +
                                ": cannot open shared object file";
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"--list-cameras"}, 0},                                    // the synthetic camera only
        {{"--headless", "--camera", "test", "--seconds", "0"}, 1},  // a camera it cannot have
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv{(root / "bin" / "fakecall").string()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const auto result = runProgram(argv);
        EXPECT_EQ(result.status, c.status) << c.args[0] << ": " << result.output;
        EXPECT_NE(result.output.find(missing), std::string::npos) << c.args[0] << ": " << result.output;
    }
    fs::remove_all(root);
}

}  // namespace
