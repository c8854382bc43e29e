// Pictures blended and copied onto the window's pixels by our own integer code give SDL's software
// blit to the bit: for every alpha with sources and outputs across their values, runs of clear,
// full and mixed pixels, rows that end part-way through four pixels, and both layouts a window
// has. Through the canvas, a picture clipped to a redrawn area or crossing the edge lands as
// SDL's does, and so does text.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/desktop/video.h"
#include "host/sdl_ui/canvas.h"
#include "host/sdl_ui/picture_blend.h"

namespace {

constexpr int kWidth = 1021, kHeight = 1030;  // rows end three pixels into a group of four

// RGBA pixels whose alpha runs through every value along a row and red through every value a
// row at a time, some rows all clear, all full, or both mixed in fours; and output pixels under them
// with other values.
void fillPattern(SDL_Surface* picture, SDL_Surface* output) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int i = y * kWidth + x;
            int alpha = i & 255;
            if (y % 16 == 0) alpha = 0;
            if (y % 16 == 1) alpha = 255;
            if (y % 16 == 2) alpha = (x / 3 % 3) * 127 + (x / 3 % 3 == 2);  // 0, 127, 255
            auto* p = static_cast<std::uint8_t*>(picture->pixels) + y * picture->pitch + x * 4;
            p[0] = static_cast<std::uint8_t>(i >> 8), p[1] = static_cast<std::uint8_t>(255 - (i >> 8));
            p[2] = static_cast<std::uint8_t>(x * 5 + y), p[3] = static_cast<std::uint8_t>(alpha);
            const auto d = static_cast<std::uint32_t>(i * 2654435761u);  // spread over every value
            std::memcpy(static_cast<std::uint8_t*>(output->pixels) + y * output->pitch + x * 4, &d, 4);
        }
}

TEST(PictureBlend, BlendedAndCopiedPixelsComeOutAsSdlsBlit) {
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888})
        for (const bool blend : {true, false}) {
            SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, format);
            ASSERT_TRUE(picture && sdl) << SDL_GetError();
            fillPattern(picture, sdl);
            const auto* before = static_cast<const std::uint8_t*>(sdl->pixels);
            std::vector<std::uint8_t> ours(before, before + static_cast<std::ptrdiff_t>(kHeight) * sdl->pitch);
            SDL_SetSurfaceBlendMode(picture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            ASSERT_EQ(SDL_BlitSurface(picture, nullptr, sdl, nullptr), 0) << SDL_GetError();
            const auto* in = static_cast<const std::uint8_t*>(picture->pixels);
            if (blend) host::blendPicture(in, picture->pitch, kWidth, kHeight, ours.data(), sdl->pitch);
            else
                host::copyPicture(in, picture->pitch, kWidth, kHeight, ours.data(), sdl->pitch,
                                  sdl->format->Amask == 0);
            int differing = 0;
            for (std::size_t i = 0; i < ours.size(); ++i)
                differing += ours[i] != static_cast<std::uint8_t*>(sdl->pixels)[i];
            EXPECT_EQ(differing, 0) << SDL_GetPixelFormatName(format) << (blend ? " blended" : " copied");
            SDL_FreeSurface(picture);
            SDL_FreeSurface(sdl);
        }
}

// The same drawing on a headless window (the canvas blends into its pixels) and on a surface of
// the window's layout (SDL blends): translucent and opaque pictures, one crossing the edges, one
// off whole pixels (SDL's to draw in both), a text; then a redrawn area that clips them.
TEST(PictureBlend, TheCanvasDrawsPicturesAndTextAsSdlDoesInsideTheRedrawnAreaAndAtTheEdges) {
    constexpr int kW = 200, kH = 120;
    host::Video video(host::VideoSettings{.headless = true, .width = kW, .height = kH, .preferGl = false});
    SDL_Surface* windowPixels = SDL_GetWindowSurface(video.window());
    ASSERT_NE(windowPixels, nullptr) << SDL_GetError();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, windowPixels->format->format);
    SDL_Renderer* reference = SDL_CreateSoftwareRenderer(surface);
    const host::Viewport viewport = host::viewportOf(kW, kH);
    std::vector<std::uint32_t> disc(50 * 40), square(30 * 30);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x) {  // clear round the edge, translucent, then full in the middle
            const int r2 = (x - 25) * (x - 25) + (y - 20) * (y - 20);
            const std::uint32_t alpha = r2 > 400   ? 0
                                        : r2 > 100 ? static_cast<std::uint32_t>(400 - r2) * 255 / 300
                                                   : 255;
            disc[static_cast<std::size_t>(y * 50 + x)] =
                alpha << 24 | static_cast<std::uint32_t>(x * 5) << 16 | static_cast<std::uint32_t>(y * 6) << 8 | 0x40u;
        }
    for (std::size_t i = 0; i < square.size(); ++i) square[i] = 0xff000000u | static_cast<std::uint32_t>(i * 977);
    std::vector<std::vector<std::uint32_t>> frames;
    for (SDL_Renderer* renderer : {video.renderer(), reference}) {
        const auto texture = [&](const std::vector<std::uint32_t>& pixels, int w, int h) {
            SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, host::pictureAccess(true), w, h);
            SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
            return t;
        };
        SDL_Texture* discTexture = texture(disc, 50, 40);
        SDL_Texture* squareTexture = texture(square, 30, 30);
        {
            host::Canvas canvas(renderer);
            const auto draw = [&] {
                canvas.picture(discTexture, {20, 10, 50, 40}, engine::kWhite);
                canvas.picture(squareTexture, {60, 30, 30, 30}, engine::kWhite, true);
                canvas.picture(discTexture, {170, 95, 50, 40}, engine::kWhite);   // past the right and bottom
                canvas.picture(discTexture, {-20, -15, 50, 40}, engine::kWhite);  // past the left and top
                canvas.picture(discTexture, {100.5f, 60.25f, 50, 40}, engine::kWhite);
                const SDL_Rect part{10, 5, 30, 30};
                canvas.picture(discTexture, {120, 5, 30, 30}, engine::kWhite, false, &part);
                canvas.text("Blend", {0, 70, 200, 40}, {.size = 24, .color = {1, 0.8f, 0.2f, 0.9f}});
            };
            canvas.begin(viewport, {0.2f, 0.5f, 0.9f, 1});
            draw();
            canvas.end();
            canvas.beginArea(viewport, {0.1f, 0.1f, 0.1f, 1}, false, {40, 20, 100, 70});
            draw();
            canvas.end();
        }
        std::vector<std::uint32_t> pixels(kW * kH);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.data(), kW * 4);
        frames.push_back(pixels);
        SDL_DestroyTexture(discTexture);
        SDL_DestroyTexture(squareTexture);
    }
    int differing = 0;
    for (std::size_t i = 0; i < frames[0].size(); ++i) differing += frames[0][i] != frames[1][i];
    EXPECT_EQ(differing, 0);
    SDL_DestroyRenderer(reference);
    SDL_FreeSurface(surface);
}

}  // namespace
