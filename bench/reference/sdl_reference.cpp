// The references of the window benchmarks: bare SDL2 programs doing a part of the app's work.
//   sdl_reference idle SECONDS [gl|software]    a 540x960 window with a renderer (GL unless
//                                               software is asked for), presented once, then
//                                               events polled 60 times a second, nothing drawn
//   sdl_reference camera SECONDS [gl|software]  the same, and each new frame of the synthetic
//                                               camera (540x960, 30 a second) written into a
//                                               texture, copied without blending and presented
//   sdl_reference first-present                 a GL window, one cleared frame presented, and out
// Exits 0, or 1 with SDL's message when the window or renderer cannot be made.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "runtime/camera/synthetic_cameras.h"
#include "runtime/log.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;

int fail(const char* what) {
    std::fprintf(stderr, "sdl_reference: %s: %s\n", what, SDL_GetError());
    return 1;
}

// Polls events 60 times a second until the time is up; onTick runs after each poll.
template <class OnTick>
void loop(double seconds, OnTick onTick) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto next = start;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) return;
        }
        onTick(std::chrono::duration<double>(Clock::now() - start).count());
        next += period;
        std::this_thread::sleep_until(next);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const double seconds = argc > 2 ? std::atof(argv[2]) : 0.0;
    const bool software = argc > 3 && std::string(argv[3]) == "software";
    if (mode != "idle" && mode != "camera" && mode != "first-present") {
        std::fprintf(stderr, "usage: sdl_reference idle|camera SECONDS | first-present\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail("SDL_Init");
    SDL_Window* window =
        SDL_CreateWindow("reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                         (software ? 0 : SDL_WINDOW_OPENGL) | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return fail("SDL_CreateWindow");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, software ? "software" : "opengl");
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer = SDL_CreateRenderer(
        window, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) return fail("SDL_CreateRenderer");
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);

    if (mode == "idle") loop(seconds, [](double) {});
    if (mode == "camera") {
        runtime::RuntimeLog log;
        runtime::SyntheticCameras cameras(log);
        auto camera = cameras.open("Synthetic front", kWidth, kHeight);
        camera->play();
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
        if (!texture) return fail("SDL_CreateTexture");
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);  // a camera picture is opaque
        std::uint64_t shown = 0;
        loop(seconds, [&](double now) {
            cameras.update(now);
            if (camera->frameCount() == shown) return;
            shown = camera->frameCount();
            SDL_UpdateTexture(texture, nullptr, camera->pixels().data(), camera->width() * 4);
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
        });
        SDL_DestroyTexture(texture);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
