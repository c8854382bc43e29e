// Translucent fills blended by our own integer code give SDL's software blend to the bit: on
// pixels of every 32-bit layout the window may have, for every channel value and alpha, and through the
// canvas, where a fill clipped to a redrawn area or crossing the edge lands as SDL's does. With
// GL, the canvas's fills give SDL's own GL fills.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/desktop/video.h"
#include "host/sdl_ui/canvas.h"

namespace {

// 256 pixels a row: each byte runs through every value along a row, rows in other mixes.
void fillPattern(SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x) {
            auto* p = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
            p[0] = static_cast<std::uint8_t>(x), p[1] = static_cast<std::uint8_t>(x * 5 + y);
            p[2] = static_cast<std::uint8_t>(x * 3 + y * 7), p[3] = static_cast<std::uint8_t>(x * 7 + y);
        }
}

TEST(BlendFill, EveryValueOfEveryLayoutComesOutAsSdlsBlendedFill) {
    struct Case {
        Uint32 format;
        bool redFirst, blendAlpha;
    };
    const Case cases[] = {{SDL_PIXELFORMAT_ARGB8888, false, true},
                          {SDL_PIXELFORMAT_RGB888, false, false},
                          {SDL_PIXELFORMAT_ABGR8888, true, true},
                          {SDL_PIXELFORMAT_BGR888, true, false}};
    for (const Case& c : cases)
        for (int alpha = 1; alpha < 255; ++alpha) {
            const SDL_Color colour{static_cast<Uint8>(alpha * 3), static_cast<Uint8>(255 - alpha),
                                   static_cast<Uint8>(alpha * 7 + 1), static_cast<Uint8>(alpha)};
            SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, 256, 8, 32, c.format);
            SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, 256, 8, 32, c.format);
            ASSERT_TRUE(sdl && ours) << SDL_GetError();
            fillPattern(sdl);
            fillPattern(ours);
            SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdl);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
            SDL_RenderFillRect(renderer, nullptr);
            SDL_RenderFlush(renderer);
            host::blendFill(static_cast<std::uint8_t*>(ours->pixels), ours->pitch, {0, 0, 256, 8}, colour, c.redFirst,
                            c.blendAlpha);
            int differing = 0;
            for (int i = 0; i < 256 * 8 * 4; ++i)
                if (c.blendAlpha || i % 4 != 3)  // the unused byte of XRGB and XBGR is nobody's
                    differing +=
                        static_cast<std::uint8_t*>(sdl->pixels)[i] != static_cast<std::uint8_t*>(ours->pixels)[i];
            EXPECT_EQ(differing, 0) << SDL_GetPixelFormatName(c.format) << " alpha " << alpha;
            SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(sdl);
            SDL_FreeSurface(ours);
        }
}

// The same drawing on a headless window (the canvas blends into its pixels) and on a surface of
// the window's layout (SDL blends): a whole frame, then a redrawn area that clips the fills, some
// of them not on whole pixels.
TEST(BlendFill, TheCanvasFillsAsSdlDoesInsideTheRedrawnAreaAndAtTheEdges) {
    host::Video video(host::VideoSettings{.headless = true, .width = 200, .height = 120, .preferGl = false});
    SDL_Surface* windowPixels = SDL_GetWindowSurface(video.window());
    ASSERT_NE(windowPixels, nullptr) << SDL_GetError();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 120, 32, windowPixels->format->format);
    SDL_Renderer* reference = SDL_CreateSoftwareRenderer(surface);
    const host::Viewport viewport = host::viewportOf(200, 120);
    std::vector<std::vector<std::uint32_t>> frames;
    for (SDL_Renderer* renderer : {video.renderer(), reference}) {
        host::Canvas canvas(renderer);
        canvas.begin(viewport, {0.2f, 0.5f, 0.9f, 1});
        canvas.fill({10, 10, 100, 60}, {1, 0.3f, 0.1f, 0.6f});
        canvas.fill({150, 90, 100, 100}, {0, 0, 0, 0.4f});  // past the right and bottom edges
        canvas.end();
        canvas.beginArea(viewport, {0.2f, 0.5f, 0.9f, 1}, false, {40, 20, 100, 60});
        canvas.fill({0, 0, 200, 50}, {1, 1, 1, 0.25f});  // clipped to the area
        // Not on whole pixels: SDL cuts them to whole ones.
        canvas.fill({60.5f, 30.7f, 20.4f, 20.6f}, {0, 1, 0, 0.5f});
        canvas.fill({-3.5f, 70.2f, 50.9f, 0.4f}, {1, 0, 1, 0.5f});
        canvas.fill({100.99f, 60.01f, 0.5f, 9.99f}, {1, 1, 0, 0.7f});
        canvas.end();
        std::vector<std::uint32_t> pixels(200 * 120);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.data(), 200 * 4);
        frames.push_back(pixels);
    }
    int differing = 0;
    for (std::size_t i = 0; i < frames[0].size(); ++i) differing += frames[0][i] != frames[1][i];
    EXPECT_EQ(differing, 0);
    SDL_DestroyRenderer(reference);
    SDL_FreeSurface(surface);
}

// With GL the canvas draws plain colour as tinted copies of a white texel: the same pixels as
// SDL's own GL fills, for every alpha, off whole pixels, and in a filled quad.
TEST(BlendFill, WithGlTheCanvasFillsAsSdlsOwnFills) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "Mesa's GL driver keeps allocations to the end of the process, which the leak check blames";
#endif
    constexpr int kWidth = 256, kHeight = 40;
    host::Video video(host::VideoSettings{.headless = true, .width = kWidth, .height = kHeight, .preferGl = true});
    if (video.kind() != host::RendererKind::Gl) GTEST_SKIP() << "no GL renderer here";
    SDL_Renderer* renderer = video.renderer();
    const auto colourAt = [](int x) {  // every alpha, each with other channels
        return SDL_Color{static_cast<Uint8>(x * 3), static_cast<Uint8>(255 - x), static_cast<Uint8>(x * 7 + 1),
                         static_cast<Uint8>(x)};
    };
    const auto engineColour = [](SDL_Color c) {
        return engine::Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
    };
    const SDL_Color background{51, 128, 230, 255}, offPixels{0, 255, 0, 128}, quadColour{255, 77, 26, 153};
    const SDL_FRect offPixelsRect{60.5f, 22.7f, 20.4f, 10.6f};
    const SDL_FPoint corners[4] = {{20, 5}, {120, 12}, {110, 35}, {15, 30}};
    const auto pixels = [&] {
        std::vector<std::uint32_t> out(kWidth * kHeight);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, out.data(), kWidth * 4);
        return out;
    };

    host::Canvas canvas(renderer);
    canvas.begin(host::viewportOf(kWidth, kHeight), engineColour(background));
    for (int x = 1; x < kWidth; ++x) canvas.fill({static_cast<float>(x), 0, 1, 20}, engineColour(colourAt(x)));
    canvas.fill({offPixelsRect.x, offPixelsRect.y, offPixelsRect.w, offPixelsRect.h}, engineColour(offPixels));
    canvas.quad(nullptr, corners, engineColour(quadColour));
    const std::vector<std::uint32_t> ours = pixels();
    canvas.end();

    const auto fill = [&](const SDL_FRect& r, SDL_Color c) {
        SDL_SetRenderDrawBlendMode(renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer, &r);
    };
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    fill({0, 0, kWidth, kHeight}, background);
    for (int x = 1; x < kWidth; ++x) fill({static_cast<float>(x), 0, 1, 20}, colourAt(x));
    fill(offPixelsRect, offPixels);
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) vertices[i] = {corners[i], quadColour, {0, 0}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, nullptr, vertices, 4, indices, 6);
    const std::vector<std::uint32_t> sdls = pixels();

    int differing = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) differing += ours[i] != sdls[i];
    EXPECT_EQ(differing, 0);
}

}  // namespace
