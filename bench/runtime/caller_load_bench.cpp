// Loading a saved caller's picture, voice and ringtone (as the call scene does when it loads)
// against loading the project's own from the assets: the saved files are kept as the project's
// are (16-bit WAV at the mixer's rate, a PNG of unfiltered rows), so that a call with them starts
// as fast. Also a caller kept by an earlier version, whose sounds are stereo floats.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "runtime/callers/caller_files.h"
#include "runtime/widgets/picture.h"
#include "support/sound_file.h"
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

// Rewrites a kept sound as an earlier version kept it: stereo 32-bit floats.
bool keptAsFloats(const fs::path& file) {
    const auto clip = std::dynamic_pointer_cast<runtime::SoundClip>(runtime::loadClip(file, 48000));
    return testing_support::writeSoundFile(file, clip->stereo(), 2, 48000, SF_FORMAT_FLOAT);
}

void savedCaller(benchmark::State& state, bool floatSounds) {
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
    if (floatSounds)
        for (const auto& entry : fs::directory_iterator(dir / "callers" / "1"))
            if (entry.path().extension() == ".wav" && !keptAsFloats(entry.path()))
                state.SkipWithError("cannot rewrite the kept sounds as floats");
    for (auto _ : state) benchmark::DoNotOptimize(files.load("1"));
    fs::remove_all(dir);
}

BENCHMARK(projectCaller)->Name("CallerLoad_reference")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(savedCaller, saved, false)->Name("CallerLoad")->Unit(benchmark::kMillisecond);
BENCHMARK(projectCaller)->Name("CallerLoadKeptFloats_reference")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(savedCaller, keptFloats, true)->Name("CallerLoadKeptFloats")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
