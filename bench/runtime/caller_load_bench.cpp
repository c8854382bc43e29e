// Loading a saved caller's picture, voice and ringtone (as the call scene does when it loads)
// against loading the project's own from the assets: the saved files are kept in the mixer's
// format so that a call with them starts as fast.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "runtime/callers/caller_files.h"
#include "runtime/widgets/picture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(FAKECALL_SOURCE_DIR) / "assets";

void projectCaller(benchmark::State& state) {
    for (auto _ : state) {
        auto picture = runtime::loadPicture(kAssets / "pictures" / "caller.png");
        auto voice = runtime::loadClip(kAssets / "sounds" / "voice.wav", 48000);
        auto ringtone = runtime::loadClip(kAssets / "sounds" / "ringtone.wav", 48000);
        benchmark::DoNotOptimize(picture);
        benchmark::DoNotOptimize(voice);
        benchmark::DoNotOptimize(ringtone);
    }
}

void savedCaller(benchmark::State& state) {
    const fs::path dir = testing_support::makeTempDir("fakecall-bench");
    runtime::CallerFiles files({.root = dir, .pictureSide = 460, .sampleRate = 48000, .sounds = {}, .changed = {}});
    const std::string saved = files.save("", {.name = "Sam",
                                              .message = {},
                                              .answer = {},
                                              .pictureFile = (kAssets / "pictures" / "caller.png").string(),
                                              .voiceFile = (kAssets / "sounds" / "voice.wav").string(),
                                              .ringtoneFile = (kAssets / "sounds" / "ringtone.wav").string(),
                                              .picture = {},
                                              .voice = {}});
    if (!saved.empty()) state.SkipWithError(saved.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(files.load("1"));
    fs::remove_all(dir);
}

BENCHMARK(projectCaller)->Name("CallerLoad/Project")->Unit(benchmark::kMillisecond);
BENCHMARK(savedCaller)->Name("CallerLoad/Saved")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
