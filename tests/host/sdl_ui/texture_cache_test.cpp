// A still picture drawn at a new size each frame, as a pulse does, with the software renderer:
// the texture it had is written again at the new size, and only that part of it is shown. A tint
// baked into a still picture draws what SDL's modulation of the untinted one draws. A camera frame
// written in the window's format shows the pixels the RGBA one does, and one written at the size it
// is drawn (a pop-up) those of SDL's scaled copy of the whole frame; with GL on the CPU, one drawn
// smaller is written so too and shows the software renderer's pixels. A pulse that comes back to
// a size, with another tint or none, shows what scaling it afresh shows, and so does one going
// round more sizes than the cache keeps copies of. A frame lets go of the
// pictures it will not draw before it fetches its own, and of none it draws. A picture drawn
// around its opaque core (copied, the rest blended), still or pulsing, shows what blending all of
// it shows.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "host/desktop/video.h"
#include "host/sdl_ui/canvas.h"
#include "host/sdl_ui/gl_rasteriser.h"
#include "host/sdl_ui/texture_cache.h"
#include "runtime/camera/synthetic_cameras.h"
#include "runtime/log.h"
#include "runtime/widgets/picture.h"

namespace {

// Left half red, right half blue, 4x2 pixels.
std::shared_ptr<engine::Texture> redBlue() {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            pixels.insert(pixels.end(), {std::uint8_t(x < 2 ? 255 : 0), 0, std::uint8_t(x < 2 ? 0 : 255), 255});
    return std::make_shared<runtime::PixelTexture>(4, 2, std::move(pixels));
}

SDL_Color pixelAt(SDL_Renderer* renderer, int x, int y) {
    SDL_Color c{};
    const SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &c, 4);
    return c;
}

TEST(TextureCacheTest, APictureThatChangesSizeKeepsItsTextureAndShowsOnlyTheNewSize) {
    host::Video video(host::VideoSettings{.headless = true, .width = 200, .height = 200, .preferGl = false});
    host::Canvas canvas(video.renderer());
    host::TextureCache textures(video.renderer());
    const auto picture = redBlue();
    const host::Rect at{10, 10, 0, 0};
    host::TextureCache::Uploaded shown;
    SDL_Texture* grown = nullptr;
    for (const auto& [w, h] : {std::pair{40, 20}, {60, 30}, {44, 22}}) {
        canvas.begin(video.viewport(), {0, 0, 0, 1});
        shown = textures.get(picture, {}, w, h);
        ASSERT_TRUE(shown.texture);
        canvas.picture(shown.texture, {at.x, at.y, float(w), float(h)}, engine::kWhite, shown.opaque, &shown.part);
        if (w == 60) grown = shown.texture;
        textures.endFrame();
    }
    EXPECT_EQ(shown.texture, grown) << "smaller again: the texture is reused";
    EXPECT_EQ(shown.part.w, 44);
    EXPECT_EQ(shown.part.h, 22);

    const int x0 = 10, y = 10 + 11;
    const SDL_Color left = pixelAt(video.renderer(), x0 + 16, y);
    const SDL_Color right = pixelAt(video.renderer(), x0 + 28, y);
    const SDL_Color past = pixelAt(video.renderer(), x0 + 50, y);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.b, 60);
    EXPECT_GT(right.b, 200);
    EXPECT_LT(right.r, 60);
    EXPECT_EQ(past.r + past.g + past.b, 0) << "nothing drawn past the picture's 44 pixels";
}

TEST(TextureCacheTest, APulseComingBackToASizeShowsWhatAFreshScalingShows) {
    host::Video video(host::VideoSettings{.headless = true, .width = 200, .height = 200, .preferGl = false});
    host::Canvas canvas(video.renderer());
    host::TextureCache pulsing(video.renderer());
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 16 * 12; ++i) rgba.insert(rgba.end(), {std::uint8_t(i * 7), std::uint8_t(i * 3), 90, 255});
    const auto picture = std::make_shared<runtime::PixelTexture>(16, 12, std::move(rgba));
    const auto drawn = [&](host::TextureCache& textures, int w, int h, SDL_Color tint, host::Orientation o) {
        canvas.begin(video.viewport(), {0, 0, 0, 1});
        const auto shown = textures.get(picture, o, w, h, tint);
        canvas.picture(shown.texture, {0, 0, float(w), float(h)}, engine::kWhite, shown.opaque, &shown.part);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
        const SDL_Rect area{0, 0, w, h};
        SDL_RenderReadPixels(video.renderer(), &area, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4);
        textures.endFrame();
        return pixels;
    };
    // Sizes and tints as a pulse goes out and back; turned, the same size is another copy.
    const struct {
        int w, h;
        SDL_Color tint;
        host::Orientation o;
    } steps[] = {{40, 30, {255, 255, 255, 255}, {}}, {48, 36, {255, 200, 80, 255}, {}},
                 {40, 30, {90, 255, 255, 255}, {}},  {30, 40, {255, 255, 255, 255}, {true, false, true}},
                 {30, 40, {255, 255, 255, 255}, {}}, {44, 30, {255, 255, 255, 255}, {}},
                 {40, 30, {255, 255, 255, 255}, {}}, {48, 36, {255, 255, 255, 255}, {}}};
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << step.w << "x" << step.h << " tint " << int(step.tint.g));
        host::TextureCache fresh(video.renderer());
        EXPECT_TRUE(drawn(pulsing, step.w, step.h, step.tint, step.o) ==
                    drawn(fresh, step.w, step.h, step.tint, step.o));
    }
}

TEST(TextureCacheTest, AFrameLetsGoOnlyOfThePicturesItWillNotDraw) {
    host::Video video(host::VideoSettings{.headless = true, .width = 200, .height = 200, .preferGl = false});
    host::TextureCache textures(video.renderer());
    const auto hidden = redBlue(), fetched = redBlue(), drawnAlready = redBlue();
    const auto first = [&](const std::shared_ptr<engine::Texture>& p) { return textures.get(p, {}, 40, 20); };
    const auto hiddenBefore = first(hidden), fetchedBefore = first(fetched), drawnBefore = first(drawnAlready);
    textures.endFrame();

    EXPECT_EQ(first(drawnAlready).writes, drawnBefore.writes);  // fetched before the release, in this frame
    const std::array<const engine::Texture*, 1> willFetch{fetched.get()};
    textures.releaseAllBut(willFetch);
    EXPECT_EQ(first(fetched).writes, fetchedBefore.writes) << "kept, not written again";
    EXPECT_EQ(first(drawnAlready).writes, drawnBefore.writes) << "kept: this frame draws its texture";
    EXPECT_GT(first(hidden).writes, hiddenBefore.writes) << "let go of, so made anew";
}

TEST(TextureCacheTest, APulseRoundMoreSizesThanItsCopiesHoldShowsWhatAFreshScalingShows) {
    host::Video video(host::VideoSettings{.headless = true, .width = 400, .height = 400, .preferGl = false});
    host::Canvas canvas(video.renderer());
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 32 * 32; ++i) rgba.insert(rgba.end(), {std::uint8_t(i * 5), std::uint8_t(i / 4), 200, 255});
    const auto picture = std::make_shared<runtime::PixelTexture>(32, 32, std::move(rgba));
    const auto drawn = [&](host::TextureCache& textures, int side) {
        canvas.begin(video.viewport(), {0, 0, 0, 1});
        const auto shown = textures.get(picture, {}, side, side);
        canvas.picture(shown.texture, {0, 0, float(side), float(side)}, engine::kWhite, shown.opaque, &shown.part);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side) * side);
        const SDL_Rect area{0, 0, side, side};
        SDL_RenderReadPixels(video.renderer(), &area, SDL_PIXELFORMAT_RGBA32, pixels.data(), side * 4);
        textures.endFrame();
        return pixels;
    };
    host::TextureCache pulsing(video.renderer());
    // Twelve sizes of about 0.5 MB each, twice round: more than the copies kept hold.
    for (int round = 0; round < 2; ++round)
        for (int side = 300; side < 396; side += 8) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", " << side << " pixels");
            host::TextureCache fresh(video.renderer());
            EXPECT_TRUE(drawn(pulsing, side) == drawn(fresh, side));
        }
}

TEST(TextureCacheTest, ABakedTintDrawsWhatTheRenderersTintDraws) {
    host::Video video(host::VideoSettings{.headless = true, .width = 200, .height = 200, .preferGl = false});
    host::Canvas canvas(video.renderer());
    host::TextureCache textures(video.renderer());
    const auto picture = std::make_shared<runtime::PixelTexture>(
        2, 1, std::vector<std::uint8_t>{200, 100, 50, 255, 30, 60, 240, 160});  // opaque, then translucent
    const host::Viewport v = video.viewport();
    for (const SDL_Color t : {SDL_Color{255, 128, 0, 255}, SDL_Color{200, 90, 255, 128}}) {
        SCOPED_TRACE(int(t.a));
        const engine::Color tint{t.r / 255.0f, t.g / 255.0f, t.b / 255.0f, t.a / 255.0f};
        canvas.begin(v, {0.1f, 0.2f, 0.3f, 1});
        const auto plain = textures.get(picture, {}, 2, 1);
        canvas.picture(plain.texture, {0, 0, 2, 1}, tint, plain.opaque, &plain.part);
        const auto baked = textures.get(picture, {}, 2, 1, t);
        ASSERT_TRUE(baked.tinted);
        ASSERT_NE(baked.texture, plain.texture);
        canvas.picture(baked.texture, {0, 2, 2, 1}, engine::kWhite, baked.opaque, &baked.part);
        textures.endFrame();
        for (int x = 0; x < 2; ++x) {
            // Levels: SDL blends baked translucent pixels with other rounding; opaque ones are exact.
            const int tolerance = x == 0 && t.a == 255 ? 0 : 1;
            const SDL_Color want = pixelAt(video.renderer(), x, 0), got = pixelAt(video.renderer(), x, 2);
            EXPECT_NEAR(got.r, want.r, tolerance) << x;
            EXPECT_NEAR(got.g, want.g, tolerance) << x;
            EXPECT_NEAR(got.b, want.b, tolerance) << x;
        }
    }
}

// A w x h pill (a disc when square): full alpha within `solid` pixels of the line between its
// ends' centres, fading out to clear at `edge`, and clear again within `hole` of its centre, over
// colours that change from pixel to pixel.
std::shared_ptr<engine::Texture> pill(int w, int h, float solid, float edge, float hole) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f;
            const float d = std::hypot(std::max(0.0f, std::abs(dx) - (w - h) / 2.0f), dy);
            const float a = std::hypot(dx, dy) < hole ? 0.0f
                            : d <= solid              ? 1.0f
                                                      : std::max(0.0f, (edge - d) / (edge - solid));
            pixels.insert(pixels.end(), {std::uint8_t(x * 2), std::uint8_t(y * 5), std::uint8_t(255 - x * 2),
                                         std::uint8_t(std::lround(a * 255))});
        }
    return std::make_shared<runtime::PixelTexture>(w, h, std::move(pixels));
}

TEST(TextureCacheTest, APictureDrawnAroundItsOpaqueCoreShowsWhatItsWholeBlendShows) {
    struct Case {
        const char* what;
        std::shared_ptr<engine::Texture> picture;
        bool core;  // a core is found
    };
    const Case cases[] = {
        {"a disc", pill(40, 40, 15, 20, 0), true},
        {"a pill", pill(90, 30, 14, 15, 0), true},
        {"a pill with a hole: the core keeps out of it", pill(90, 30, 14, 15, 4), true},
        {"a thin ring: no core a quarter of it", pill(40, 40, 19, 20, 12), false},
        {"a soft glow, opaque nowhere", pill(40, 40, 0, 20, 0), false},
    };
    for (const bool gl : {false, true}) {
#ifdef __SANITIZE_ADDRESS__
        if (gl) continue;  // Mesa's GL driver keeps allocations to the end of the process
#endif
        std::unique_ptr<host::Video> made;
        try {
            made = std::make_unique<host::Video>(
                host::VideoSettings{.headless = true, .width = 120, .height = 60, .preferGl = gl, .requireGl = gl});
        } catch (const std::runtime_error&) {
            continue;  // no GL here
        }
        host::Canvas canvas(made->renderer());
        host::TextureCache textures(made->renderer());
        const auto background = pill(120, 60, 0, 1, 0);  // colours, clear: drawn opaque below
        const auto drawn = [&](const std::shared_ptr<engine::Texture>& picture, int w, int h, bool aroundCore) {
            canvas.begin(made->viewport(), {0.2f, 0.5f, 0.7f, 1});
            const auto under = textures.get(background);
            canvas.picture(under.texture, {0, 0, 120, 60}, {1, 1, 1, 1}, true, &under.part);
            const auto shown = textures.get(picture, {}, w, h, {255, 200, 255, 255});
            const host::Rect at{3, 5, static_cast<float>(w), static_cast<float>(h)};
            if (aroundCore) canvas.pictureAroundCore(shown.texture, at, engine::kWhite, shown.part, shown.core);
            else canvas.picture(shown.texture, at, engine::kWhite, shown.opaque, &shown.part);
            std::vector<std::uint32_t> pixels(std::size_t{120} * 60);
            SDL_RenderReadPixels(made->renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), 120 * 4);
            textures.endFrame();
            return std::pair{pixels, shown.core};
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (gl ? ", GL" : ", software"));
            const int w = c.picture->width(), h = c.picture->height();
            const auto [whole, core] = drawn(c.picture, w, h, false);
            EXPECT_EQ(core.w > 0, c.core);
            if (core.w == 0) continue;
            EXPECT_GE(core.w * core.h * 4, w * h);
            for (int y = core.y; y < core.y + core.h; ++y)
                for (int x = core.x; x < core.x + core.w; ++x)
                    ASSERT_EQ(c.picture->pixels()[(static_cast<std::size_t>(y) * w + x) * 4 + 3], 255) << x << "," << y;
            EXPECT_TRUE(drawn(c.picture, w, h, true).first == whole) << "the pixels drawn around the core";
        }
        // A pulse: first searched at its one size, then its core is that of each size's scaled
        // copy, made or found again.
        const auto disc = pill(40, 40, 15, 20, 0);
        for (const int size : {36, 32, 36, 32}) {
            SCOPED_TRACE(testing::Message() << "a pulse at " << size << (gl ? ", GL" : ", software"));
            const auto [whole, core] = drawn(disc, size, size, false);
            EXPECT_GT(core.w, 0);
            EXPECT_TRUE(drawn(disc, size, size, true).first == whole) << "the pixels drawn around the core";
        }
    }
}

// A 30x40 frame of the synthetic camera, and a software-rendered output to draw it in.
struct CameraFrame {
    CameraFrame(int width, int height)
        : video(host::VideoSettings{.headless = true, .width = width, .height = height, .preferGl = false}),
          canvas(video.renderer()),
          cameras(log),
          camera(cameras.open("Synthetic front", 30, 40)) {
        camera->play();
        cameras.update(0.5);
    }
    host::Video video;
    host::Canvas canvas;
    runtime::RuntimeLog log;
    runtime::SyntheticCameras cameras;
    std::shared_ptr<engine::CameraTexture> camera;
};

TEST(TextureCacheTest, ACameraFrameInTheWindowsFormatShowsTheSamePixels) {
    CameraFrame f(60, 80);
    auto& [video, canvas, log, cameras, camera] = f;
    const host::Viewport v = video.viewport();
    // The frame at twice its size, upright and turned, as drawn from the cache; the texture's format.
    auto drawn = [&](host::TextureCache& textures, host::Orientation o) {
        canvas.begin(v, {0, 0, 0, 1});
        const auto shown = textures.get(camera, o);
        canvas.picture(shown.texture, {0, 0, 60, 80}, engine::kWhite, shown.opaque, &shown.part);
        std::vector<std::uint32_t> pixels(std::size_t{60} * 80);
        SDL_RenderReadPixels(video.renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), 60 * 4);
        textures.endFrame();
        Uint32 format = 0;
        SDL_QueryTexture(shown.texture, &format, nullptr, nullptr, nullptr);
        return std::pair{pixels, format};
    };
    host::TextureCache rgba(video.renderer()), window(video.renderer());
    window.writeCamerasInWindowFormat();
    for (const host::Orientation o : {host::Orientation{}, host::Orientation{true, true, false}}) {
        const auto [want, rgbaFormat] = drawn(rgba, o);
        const auto [got, windowFormat] = drawn(window, o);
        EXPECT_EQ(rgbaFormat, Uint32{SDL_PIXELFORMAT_RGBA32});
        if (windowFormat == rgbaFormat) GTEST_SKIP() << "the output's format is RGBA: nothing to convert";
        EXPECT_TRUE(got == want) << "turned: " << o.swapAxes;
    }
}

TEST(TextureCacheTest, ACameraFrameWrittenAtItsDrawnSizeShowsSdlsScaledCopy) {
    CameraFrame f(90, 120);
    auto& [video, canvas, log, cameras, camera] = f;
    const host::Viewport v = video.viewport();
    auto drawn = [&](host::TextureCache& textures, host::Orientation o, int width, int height, bool atSize) {
        canvas.begin(v, {0, 0, 0, 1});
        const auto shown = atSize ? textures.get(camera, o, width, height) : textures.get(camera, o);
        canvas.picture(shown.texture, {3, 5, static_cast<float>(width), static_cast<float>(height)}, engine::kWhite,
                       shown.opaque, &shown.part);
        std::vector<std::uint32_t> pixels(std::size_t{90} * 120);
        SDL_RenderReadPixels(video.renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), 90 * 4);
        textures.endFrame();
        return pixels;
    };
    host::TextureCache whole(video.renderer()), atSize(video.renderer());
    const std::array<std::array<int, 2>, 5> sizes{{{15, 20}, {13, 29}, {7, 9}, {45, 70}, {40, 30}}};
    for (const host::Orientation o : {host::Orientation{}, host::Orientation{true, true, false},
                                      host::Orientation{false, true, true}, host::Orientation{true, false, true}})
        for (const auto& [w, h] : sizes) {
            SCOPED_TRACE(testing::Message()
                         << w << "x" << h << " swap " << o.swapAxes << " flip " << o.flipX << o.flipY);
            EXPECT_TRUE(drawn(atSize, o, w, h, true) == drawn(whole, o, w, h, false));
        }
}

TEST(TextureCacheTest, WithGlACameraFrameDrawnSmallerShowsTheSoftwareRenderersPixels) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "Mesa's GL driver keeps allocations to the end of the process, which the leak check blames";
#endif
    CameraFrame f(90, 120);
    std::unique_ptr<host::Video> gl;
    try {
        gl = std::make_unique<host::Video>(
            host::VideoSettings{.headless = true, .width = 90, .height = 120, .preferGl = true, .requireGl = true});
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "no GL here";
    }
    if (!host::glRasterisesOnCpu()) GTEST_SKIP() << "GL draws on a GPU here: it scales the frame itself";
    host::Canvas glCanvas(gl->renderer());
    host::TextureCache glTextures(gl->renderer()), softwareTextures(f.video.renderer());
    auto drawn = [&](host::Video& video, host::Canvas& canvas, host::TextureCache& textures, host::Orientation o,
                     int width, int height, SDL_Rect* part) {
        canvas.begin(video.viewport(), {0, 0, 0, 1});
        const auto shown = textures.get(f.camera, o, width, height);
        canvas.picture(shown.texture, {3, 5, static_cast<float>(width), static_cast<float>(height)}, engine::kWhite,
                       shown.opaque, &shown.part);
        std::vector<std::uint32_t> pixels(std::size_t{90} * 120);
        SDL_RenderReadPixels(video.renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), 90 * 4);
        textures.endFrame();
        if (part) *part = shown.part;
        return pixels;
    };
    const std::array<std::array<int, 2>, 5> sizes{{{15, 20}, {13, 29}, {7, 9}, {45, 70}, {40, 30}}};
    for (const host::Orientation o : {host::Orientation{}, host::Orientation{true, true, false}})
        for (const auto& [w, h] : sizes) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " swap " << o.swapAxes);
            const auto [tw, th] = o.size(f.camera->width(), f.camera->height());
            SDL_Rect part{};
            const auto onGl = drawn(*gl, glCanvas, glTextures, o, w, h, &part);
            if (w > tw || h > th) {  // larger one way: GL scales the whole frame as it draws
                EXPECT_EQ(part.w, tw);
                EXPECT_EQ(part.h, th);
                continue;
            }
            EXPECT_TRUE(onGl == drawn(f.video, f.canvas, softwareTextures, o, w, h, nullptr));
        }
}

}  // namespace
