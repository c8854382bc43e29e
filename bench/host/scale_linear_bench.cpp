// Smooth scaling of a still picture, as the software renderer does for a pulsing one each frame:
// our integer scaler (the same pixels on every processor) against SDL's own linear stretch.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "host/sdl_ui/scale_linear.h"

namespace {

constexpr int kSource = 512;  // the caller's picture

std::vector<std::uint8_t> picture() {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSource) * kSource * 4);
    std::uint32_t state = 1;
    for (auto& p : pixels) p = static_cast<std::uint8_t>((state = state * 1103515245u + 12345u) >> 16);
    return pixels;
}

// Arg: the side of the output, in pixels.
void BM_ScaleLinear(benchmark::State& state) {
    const auto side = static_cast<int>(state.range(0));
    const auto source = picture();
    std::vector<std::uint8_t> out(static_cast<std::size_t>(side) * side * 4);
    for (auto _ : state) {
        host::scaleLinear(source.data(), kSource, kSource, kSource * 4, out.data(), side, side, side * 4);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ScaleLinear)->Arg(128)->Arg(360);

void BM_ScaleLinear_reference(benchmark::State& state) {
    const auto side = static_cast<int>(state.range(0));
    auto source = picture();
    SDL_Surface* from =
        SDL_CreateRGBSurfaceWithFormatFrom(source.data(), kSource, kSource, 32, kSource * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    for (auto _ : state) {
        SDL_SoftStretchLinear(from, nullptr, to, nullptr);
        benchmark::DoNotOptimize(to->pixels);
    }
    SDL_FreeSurface(to);
    SDL_FreeSurface(from);
}
BENCHMARK(BM_ScaleLinear_reference)->Arg(128)->Arg(360);

}  // namespace
