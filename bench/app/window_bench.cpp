// The program in a real window on a virtual X display (Xvfb), against bare SDL2 programs doing a
// part of its work (bench/reference), each measured in the same run:
//   - CPU seconds per wall second of the idle menu, against a loop that polls events 60 times
//     a second and draws nothing;
//   - the same of the answered call (the synthetic camera, the permission accepted) with GL and
//     with SDL's software renderer, each against a program that shows each camera frame (30 a
//     second) and polls events 60 times a second with the same renderer;
//   - the same of the ringing screen (the caller's picture pulsing), against the answered call
//     with the renderer the app picks by default;
//     these three as the medians of interleaved pairs of runs;
//   - the peak resident memory of the idle menu, against the smaller of the idle loop's;
//   - start to the first frame presented in a GL window (the medians of interleaved runs), against
//     a bare SDL2 GL window that presents one cleared frame; and the same to each one's exit.
// A program that draws only what changed costs little more than the loop around it.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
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

// The peak resident memory of a running process in megabytes (VmHWM), or 0.
double peakMegabytes(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string field;
    double kilobytes = 0.0;
    while (in >> field)
        if (field == "VmHWM:" && in >> kilobytes) break;
    return kilobytes / 1024.0;
}

// CPU seconds per wall second of a program over kMeasuredSeconds after kWarmUpSeconds; its peak
// memory at the end of them in *peak when asked.
double cpuPerWallSecond(benchmark::State& state, const std::vector<std::string>& argv, double* peak = nullptr) {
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
    if (peak) *peak = peakMegabytes(child.pid());
    if (child.wait(std::chrono::seconds(30)) != 0) state.SkipWithError((argv[0] + " failed").c_str());
    return cpu / wall;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The medians of cpuPerWallSecond for a program and its reference over pairs of runs, which goes
// first alternating: one run of each leaves their ratio to the load of that moment.
struct CpuPair {
    double cpu = 0.0;
    double reference = 0.0;
};

CpuPair interleavedCpuPerWallSecond(benchmark::State& state, const std::vector<std::string>& app,
                                    const std::vector<std::string>& reference) {
    const int pairs = bench_support::benchIterations(5);
    std::vector<double> cpu, referenceCpu;
    for (int i = 0; i < pairs; ++i) {
        if (i % 2 == 0) cpu.push_back(cpuPerWallSecond(state, app));
        referenceCpu.push_back(cpuPerWallSecond(state, reference));
        if (i % 2 == 1) cpu.push_back(cpuPerWallSecond(state, app));
    }
    return {median(cpu), median(referenceCpu)};
}

std::string seconds() { return std::to_string(kWarmUpSeconds + kMeasuredSeconds + 1.0); }

void BM_IdleMenuCpuInWindow(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    for (auto _ : state) {
        double peak = 0.0, glPeak = 0.0, softwarePeak = 0.0;
        state.counters["cpu_per_second"] = cpuPerWallSecond(state, {FAKECALL_BINARY, "--seconds", seconds()}, &peak);
        // The cheaper of the idle loop with GL and with the software renderer.
        const double gl = cpuPerWallSecond(state, {FAKECALL_SDL_REFERENCE, "idle", seconds(), "gl"}, &glPeak);
        const double software =
            cpuPerWallSecond(state, {FAKECALL_SDL_REFERENCE, "idle", seconds(), "software"}, &softwarePeak);
        state.counters["cpu_per_second_reference"] = std::min(gl, software);
        state.counters["peak_mb"] = peak;
        state.counters["peak_mb_reference"] = std::min(glPeak, softwarePeak);
    }
}
BENCHMARK(BM_IdleMenuCpuInWindow)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A replay script in the temporary folder, removed with this.
class Script {
public:
    Script(const char* name, const char* text)
        : path_(std::filesystem::temp_directory_path() /
                ("fakecall-window-bench-" + std::to_string(getpid()) + "-" + name)) {
        std::ofstream(path_) << text;
    }
    ~Script() { std::filesystem::remove(path_); }
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};
// Return accepts the permission dialog; then to the call screen, ringing, and answered.
constexpr const char* kRinging = "0.2 key Return\n0.4 press StartCall\n";
constexpr const char* kAnswered = "0.2 key Return\n0.4 press StartCall\n0.8 press AnswerButton\n";

std::vector<std::string> callArguments(const Script& script, const char* renderer) {
    return {FAKECALL_BINARY, "--camera",    "synthetic", "--renderer", renderer,
            "--script",      script.path(), "--seconds", seconds()};
}

void BM_AnsweredCallCpuInWindow(benchmark::State& state, const char* renderer) {
    if (!haveDisplay(state)) return;
    const Script script("answered", kAnswered);
    for (auto _ : state) {
        const CpuPair measured = interleavedCpuPerWallSecond(state, callArguments(script, renderer),
                                                             {FAKECALL_SDL_REFERENCE, "camera", seconds(), renderer});
        state.counters["cpu_per_second"] = measured.cpu;
        state.counters["cpu_per_second_reference"] = measured.reference;
    }
}
BENCHMARK_CAPTURE(BM_AnsweredCallCpuInWindow, Gl, "gl")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_AnsweredCallCpuInWindow, Software, "software")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

void BM_RingingCpuInWindow(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    const Script ringing("ringing", kRinging);
    const Script answered("answered", kAnswered);
    for (auto _ : state) {
        const CpuPair measured =
            interleavedCpuPerWallSecond(state, callArguments(ringing, "auto"), callArguments(answered, "auto"));
        state.counters["cpu_per_second"] = measured.cpu;
        state.counters["cpu_per_second_reference"] = measured.reference;
    }
}
BENCHMARK(BM_RingingCpuInWindow)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Milliseconds from spawning a program to its first SDL_RenderPresent's return, told by the
// preloaded present_signal library on a pipe and timed here on arrival, and to its exit; both
// NaN when the program failed.
struct StartTimes {
    double presentMs = std::numeric_limits<double>::quiet_NaN();
    double exitMs = std::numeric_limits<double>::quiet_NaN();
};

StartTimes startTimes(const std::vector<std::string>& argv) {
    StartTimes times;
    int fds[2];
    if (pipe(fds) != 0) return times;
    posix_spawn_file_actions_t actions;  // the write end stays open in the child, under its own number
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> env = environment();
    env.push_back("LD_PRELOAD=" FAKECALL_PRESENT_SIGNAL);
    env.push_back("FAKECALL_PRESENT_FD=" + std::to_string(fds[1]));
    const auto start = Clock::now();
    Child child(argv, env, &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);  // a child that ends without presenting closes the last write end: read sees the end
    const auto ms = [&start] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
    pollfd signal{.fd = fds[0], .events = POLLIN, .revents = 0};
    char c = 0;
    const bool presented = child.started() && poll(&signal, 1, 30000) == 1 && read(fds[0], &c, 1) == 1;
    const double presentMs = ms();
    close(fds[0]);
    if (presented && child.wait(std::chrono::seconds(30)) == 0) times = {presentMs, ms()};
    return times;
}

// The app's start to its first frame presented in a GL window, against a bare SDL2 GL window's
// to its one cleared frame: runs of the two interleaved (which goes first alternating), the
// median of each. The same to each program's exit: the app's comes after its check of the
// scenes besides the first and its teardown.
void BM_StartToFirstPresentGl(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    const int pairs = bench_support::benchIterations(40);  // fewer leave the medians to the load of the moment
    const std::vector<std::string> app = {FAKECALL_BINARY, "--renderer", "gl", "--seconds", "0"};
    const std::vector<std::string> reference = {FAKECALL_SDL_REFERENCE, "first-present"};
    for (auto _ : state) {
        std::vector<double> present, presentReference, exit, exitReference;
        for (int i = 0; i < pairs; ++i) {
            const bool appFirst = i % 2 == 0;
            const StartTimes first = startTimes(appFirst ? app : reference);
            const StartTimes second = startTimes(appFirst ? reference : app);
            const StartTimes& a = appFirst ? first : second;
            const StartTimes& r = appFirst ? second : first;
            if (std::isnan(a.exitMs) || std::isnan(r.exitMs)) {
                state.SkipWithError(std::isnan(a.exitMs) ? "the app failed" : "the reference failed");
                return;
            }
            present.push_back(a.presentMs);
            presentReference.push_back(r.presentMs);
            exit.push_back(a.exitMs);
            exitReference.push_back(r.exitMs);
        }
        state.counters["first_present_ms"] = median(present);
        state.counters["first_present_ms_reference"] = median(presentReference);
        state.counters["exit_ms"] = median(exit);
        state.counters["exit_ms_reference"] = median(exitReference);
    }
}
BENCHMARK(BM_StartToFirstPresentGl)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
