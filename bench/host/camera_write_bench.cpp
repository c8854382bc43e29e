// Writing a camera frame (540x960 RGBA) into its texture, as the software renderer does for each
// new frame: mirrored (a front camera) and in the window's word order, against a plain copy of the
// same bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "host/sdl_ui/texture_cache.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;

void BM_CameraWrite(benchmark::State& state) {
    const std::vector<std::uint8_t> frame(static_cast<std::size_t>(kWidth) * kHeight * 4, 77);
    std::vector<std::uint8_t> texture(frame.size());
    const bool swapRedBlue = state.range(0) != 0;
    for (auto _ : state) {
        host::writeOriented(frame.data(), kWidth, kHeight, {.flipX = true}, texture.data(), kWidth * 4, swapRedBlue);
        benchmark::DoNotOptimize(texture.data());
    }
}
BENCHMARK(BM_CameraWrite)->ArgName("window_format")->Arg(0)->Arg(1);

void BM_CameraWrite_reference(benchmark::State& state) {
    const std::vector<std::uint8_t> frame(static_cast<std::size_t>(kWidth) * kHeight * 4, 77);
    std::vector<std::uint8_t> texture(frame.size());
    for (auto _ : state) {
        std::memcpy(texture.data(), frame.data(), frame.size());
        benchmark::DoNotOptimize(texture.data());
    }
}
BENCHMARK(BM_CameraWrite_reference)->ArgName("window_format")->Arg(0)->Arg(1);

}  // namespace
