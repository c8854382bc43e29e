// Smooth scaling of a still picture, as the software renderer does for a pulsing one each frame
// and for a backdrop once, at the screen's size: our integer scaler (the same pixels on every
// processor) against SDL's own linear stretch.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "host/sdl_ui/scale_linear.h"

namespace {

constexpr int kSource = 512;  // the caller's picture

std::vector<std::uint8_t> picture(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    std::uint32_t state = 1;
    for (auto& p : pixels) p = static_cast<std::uint8_t>((state = state * 1103515245u + 12345u) >> 16);
    return pixels;
}

// A width x height picture scaled to outWidth x outHeight, by our scaler or by SDL's.
void scaleOurs(benchmark::State& state, int width, int height, int outWidth, int outHeight) {
    const auto source = picture(width, height);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(outWidth) * outHeight * 4);
    for (auto _ : state) {
        host::scaleLinear(source.data(), width, height, width * 4, out.data(), outWidth, outHeight, outWidth * 4);
        benchmark::DoNotOptimize(out.data());
    }
}

void scaleSdl(benchmark::State& state, int width, int height, int outWidth, int outHeight) {
    auto source = picture(width, height);
    SDL_Surface* from =
        SDL_CreateRGBSurfaceWithFormatFrom(source.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, outWidth, outHeight, 32, SDL_PIXELFORMAT_RGBA32);
    for (auto _ : state) {
        SDL_SoftStretchLinear(from, nullptr, to, nullptr);
        benchmark::DoNotOptimize(to->pixels);
    }
    SDL_FreeSurface(to);
    SDL_FreeSurface(from);
}

// Arg: the side of the output, in pixels.
void BM_ScaleLinear(benchmark::State& state) {
    const auto side = static_cast<int>(state.range(0));
    scaleOurs(state, kSource, kSource, side, side);
}
BENCHMARK(BM_ScaleLinear)->Arg(128)->Arg(360);

void BM_ScaleLinear_reference(benchmark::State& state) {
    const auto side = static_cast<int>(state.range(0));
    scaleSdl(state, kSource, kSource, side, side);
}
BENCHMARK(BM_ScaleLinear_reference)->Arg(128)->Arg(360);

// The menu's 90 x 160 backdrop enlarged to a phone's 810 x 1440 screen, as its first frame draws it.
void BM_ScaleLinearBackdrop(benchmark::State& state) { scaleOurs(state, 90, 160, 810, 1440); }
BENCHMARK(BM_ScaleLinearBackdrop);

void BM_ScaleLinearBackdrop_reference(benchmark::State& state) { scaleSdl(state, 90, 160, 810, 1440); }
BENCHMARK(BM_ScaleLinearBackdrop_reference);

}  // namespace
