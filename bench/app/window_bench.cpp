// The program in a real window on a virtual X display (Xvfb), against bare SDL2 programs doing a
// part of its work (bench/reference), each measured in the same run:
//   - CPU seconds per wall second of the idle menu, against a loop that polls events 60 times
//     a second and draws nothing;
//   - the same of the answered call (the synthetic camera, the permission accepted), against a
//     program that shows each camera frame (30 a second) and polls events 60 times a second.
//     The app picks its renderer as it does by default; the reference is the cheaper of the
//     program with GL and with SDL's software renderer (both are reported);
//   - start to the first frame presented in a GL window (to the program's exit after it, an upper
//     bound), against a bare SDL2 GL window that presents one frame.
// A program that draws only what changed costs little more than the loop around it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/virtual_display.h"
#include "support/brief_run.h"

namespace {

using testing_support::Child;
using testing_support::VirtualDisplay;
using Clock = std::chrono::steady_clock;

const double kWarmUpSeconds = bench_support::benchSeconds(3.0);  // past start-up, and the call screen's reveal
const double kMeasuredSeconds = bench_support::benchSeconds(5.0);

// CPU seconds the process and its threads have run, from the scheduler's own counts (ns).
double cpuSeconds(pid_t pid) {
    double total = 0.0;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream in(task.path() / "schedstat");
        double ns = 0.0;
        if (in >> ns) total += ns * 1e-9;
    }
    return total;
}

// The display every benchmark here shares, started once.
const VirtualDisplay& display() {
    static const VirtualDisplay shared;
    return shared;
}

std::vector<std::string> environment() { return {"DISPLAY=" + display().name(), "SDL_AUDIODRIVER=dummy"}; }

bool haveDisplay(benchmark::State& state) {
    if (access("/usr/bin/Xvfb", X_OK) != 0) {
        state.SkipWithError("needs Xvfb (Debian's xvfb, in scripts/packages/test.txt)");
        return false;
    }
    if (display().name().empty()) {
        state.SkipWithError("Xvfb did not start a display");
        return false;
    }
    return true;
}

// CPU seconds per wall second of a program over kMeasuredSeconds after kWarmUpSeconds.
double cpuPerWallSecond(benchmark::State& state, const std::vector<std::string>& argv) {
    Child child(argv, environment());
    if (!child.started()) {
        state.SkipWithError(("cannot start " + argv[0]).c_str());
        return 0.0;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(kWarmUpSeconds));
    const double cpuBefore = cpuSeconds(child.pid());
    const auto wallBefore = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(kMeasuredSeconds));
    const double cpu = cpuSeconds(child.pid()) - cpuBefore;
    const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
    if (child.wait(std::chrono::seconds(30)) != 0) state.SkipWithError((argv[0] + " failed").c_str());
    return cpu / wall;
}

std::string seconds() { return std::to_string(kWarmUpSeconds + kMeasuredSeconds + 1.0); }

// The reference's CPU per wall second with either renderer, and the cheaper as the reference.
void measureReference(benchmark::State& state, const char* mode) {
    const double gl = cpuPerWallSecond(state, {FAKECALL_SDL_REFERENCE, mode, seconds(), "gl"});
    const double software = cpuPerWallSecond(state, {FAKECALL_SDL_REFERENCE, mode, seconds(), "software"});
    state.counters["reference_gl_cpu_per_second"] = gl;
    state.counters["reference_software_cpu_per_second"] = software;
    state.counters["cpu_per_second_reference"] = std::min(gl, software);
}

void BM_IdleMenuCpuInWindow(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    for (auto _ : state) {
        state.counters["cpu_per_second"] = cpuPerWallSecond(state, {FAKECALL_BINARY, "--seconds", seconds()});
        measureReference(state, "idle");
    }
}
BENCHMARK(BM_IdleMenuCpuInWindow)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_AnsweredCallCpuInWindow(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    const std::string script =
        (std::filesystem::temp_directory_path() / ("fakecall-window-bench-" + std::to_string(getpid()))).string();
    // Return accepts the permission dialog; then to the call screen, answered.
    std::ofstream(script) << "0.2 key Return\n0.4 press StartCall\n0.8 press AnswerButton\n";
    for (auto _ : state) {
        state.counters["cpu_per_second"] = cpuPerWallSecond(
            state, {FAKECALL_BINARY, "--camera", "synthetic", "--script", script, "--seconds", seconds()});
        measureReference(state, "camera");
    }
    std::filesystem::remove(script);
}
BENCHMARK(BM_AnsweredCallCpuInWindow)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Wall seconds from starting the program to its exit.
void timeToExit(benchmark::State& state, const std::vector<std::string>& argv) {
    if (!haveDisplay(state)) return;
    for (auto _ : state) {
        Child child(argv, environment());
        if (!child.started() || child.wait(std::chrono::seconds(30)) != 0) {
            state.SkipWithError((argv[0] + " failed").c_str());
            return;
        }
    }
}

void BM_StartToFirstPresentGl(benchmark::State& state) {
    timeToExit(state, {FAKECALL_BINARY, "--renderer", "gl", "--seconds", "0"});
}
BENCHMARK(BM_StartToFirstPresentGl)
    ->Iterations(bench_support::benchIterations(20))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_StartToFirstPresentGl_reference(benchmark::State& state) {
    timeToExit(state, {FAKECALL_SDL_REFERENCE, "first-present"});
}
BENCHMARK(BM_StartToFirstPresentGl_reference)
    ->Iterations(bench_support::benchIterations(20))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
