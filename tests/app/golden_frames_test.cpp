// fakecall headless at other shapes than the reference one: the menu, the ringing and the
// answered call, the callers' list and a caller's page drawn as the golden frames in golden/
// (4:3, 20:9, 22:9 and a landscape window), pixel for pixel. FAKECALL_UPDATE_GOLDEN=1 writes
// them anew, for a change that is meant.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "run_program.h"
#include "runtime/widgets/picture.h"
#include "support/temp_dir.h"

namespace {

using testing_support::runProgram;

// Runs the program once for each script and window size, takes several screenshots in that run and
// compares each with the stored picture of the same name. The runs share one temporary folder,
// where frames are kept apart by names such as menu-270x360.png. Those names also serve in the
// golden folder, so a screen name must not be used by two scripts.
TEST(GoldenFrames, EveryShapeDrawsItsGoldenFramesOfEachScreen) {
    const std::filesystem::path golden = std::filesystem::path(FAKECALL_SOURCE_DIR) / "tests" / "app" / "golden";
    // Only the variable's presence counts: an empty value or 0 also turns updating on.
    const bool update = std::getenv("FAKECALL_UPDATE_GOLDEN") != nullptr;
    const std::filesystem::path dir = testing_support::makeTempDir("fakecall-golden");
    struct Run {
        const char* script;
        const char* seconds;
        std::vector<std::pair<std::string, const char*>> frames;  // name, at seconds
    };
    // Each run lasts a little longer than its latest screenshot, 4.6 s for one at 4.5 s, and the
    // ringing shot at 1.5 s falls between the presses at 1 s and 2 s.
    const Run runs[] = {
        {"1 press StartCall\n2 press AnswerButton\n",
         "4.6",
         {{"menu", "0.5"}, {"ringing", "1.5"}, {"answered", "4.5"}}},
        {"0.5 press CallersButton\n1 press NewCaller\n", "1.4", {{"callers", "0.8"}, {"caller", "1.3"}}},
    };
    for (const Run& run : runs) {
        const std::string script = (dir / "script.txt").string();
        // The temporary stream closes at the end of this statement, so the script is fully written
        // before the program reads it.
        std::ofstream(script) << run.script;
        for (const char* shape : {"270x360", "270x600", "270x660", "480x270"}) {
            std::vector<std::string> args = {FAKECALL_BINARY, "--headless", "--size",   shape,
                                             "--seconds",     run.seconds,  "--script", script};
            for (const auto& [screen, seconds] : run.frames) {
                args.push_back("--screenshot");
                args.push_back((dir / (screen + "-" + shape + ".png")).string() + "@" + seconds);
            }
            const auto result = runProgram(args);
            ASSERT_EQ(result.status, 0) << result.output;
            for (const auto& [screen, seconds] : run.frames) {
                const std::string name = screen + "-" + shape + ".png";
                // Copied before loading, so an updating run compares the new frame with itself and
                // passes.
                if (update)
                    std::filesystem::copy_file(dir / name, golden / name,
                                               std::filesystem::copy_options::overwrite_existing);
                const auto want = runtime::loadPicture(golden / name);
                const auto got = runtime::loadPicture(dir / name);
                ASSERT_TRUE(want && got) << name;
                EXPECT_EQ(got->width(), want->width()) << name;
                EXPECT_EQ(got->height(), want->height()) << name;
                // Sizes are checked separately above, because two shapes with the same number of
                // pixels could hold equal data.
                EXPECT_TRUE(std::ranges::equal(got->pixels(), want->pixels()))
                    << name << " differs from its golden frame";
            }
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
