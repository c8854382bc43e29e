// Text taller than the screen: the canvas sets only the lines that can be seen, and they land
// where the whole text would have put them. A line alone, set in its own width, has the pixels it
// has as the first of two lines set the box's width wide. Text shows in its colour, and each colour of the same
// text in its own, on either renderer. A canvas without its bold font sets bold text in the
// regular one until the bold font is given, and then in bold. A font that cannot be opened is an
// error naming it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <numeric>

#include "host/desktop/video.h"
#include "host/sdl_ui/canvas.h"

namespace {

// The ink in each row of the output, from..to: the count of pixels brighter than the background.
std::vector<int> inkPerRow(SDL_Renderer* renderer, int from, int to, int width) {
    std::vector<int> rows;
    std::vector<SDL_Color> row(static_cast<std::size_t>(width));
    for (int y = from; y < to; ++y) {
        const SDL_Rect line{0, y, width, 1};
        SDL_RenderReadPixels(renderer, &line, SDL_PIXELFORMAT_RGBA32, row.data(), width * 4);
        int ink = 0;
        for (const SDL_Color& c : row) ink += c.r > 128 ? 1 : 0;
        rows.push_back(ink);
    }
    return rows;
}

TEST(CanvasText, ATextTallerThanTheScreenShowsTheLinesWhereTheWholeTextWouldHave) {
    constexpr int kWidth = 300, kTall = 1200, kShort = 150;
    host::Video video(host::VideoSettings{.headless = true, .width = kWidth, .height = kTall, .preferGl = false});
    host::Canvas canvas(video.renderer());
    std::string text;
    for (int line = 1; line <= 40; ++line) text += std::string(static_cast<std::size_t>(line % 9 + 1), 'W') + "\n";
    text.pop_back();
    const host::TextStyle style{.size = 20.0f, .color = engine::kWhite, .align = host::Align::Left};

    // All of it on a tall screen, then a short screen that sees rows 500..650 of it.
    canvas.begin(host::viewportOf(kWidth, kTall), {0, 0, 0, 1});
    canvas.text(text, {0, 0, kWidth, kTall}, style);
    const std::vector<int> whole = inkPerRow(video.renderer(), 500, 500 + kShort, kWidth);
    canvas.end();
    for (int frame = 0; frame < 2; ++frame) {  // the second frame draws from the cache
        canvas.begin(host::viewportOf(kWidth, kShort), {0, 0, 0, 1});
        canvas.text(text, {0, -500, kWidth, kTall}, style);
        const std::vector<int> seen = inkPerRow(video.renderer(), 0, kShort, kWidth);
        canvas.end();
        int differing = 0;
        for (std::size_t y = 1; y + 1 < seen.size(); ++y)  // a row's ink may move by one row
            differing += seen[y] != whole[y] && seen[y] != whole[y - 1] && seen[y] != whole[y + 1] ? 1 : 0;
        EXPECT_LE(differing, 3) << "frame " << frame;
        EXPECT_GT(*std::max_element(seen.begin(), seen.end()), 20) << "lines are drawn, frame " << frame;
    }
}

// The pixels of the output's rows from the first with ink, count of them.
std::vector<SDL_Color> rowsFromInk(SDL_Renderer* renderer, int width, int height, int count) {
    std::vector<SDL_Color> pixels(static_cast<std::size_t>(width * height));
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4);
    const auto ink = std::find_if(pixels.begin(), pixels.end(), [](SDL_Color c) { return c.r > 0; });
    const std::ptrdiff_t top = (ink - pixels.begin()) / width * width;
    if (top + count * width > static_cast<std::ptrdiff_t>(pixels.size())) return {};
    return {pixels.begin() + top, pixels.begin() + top + count * width};
}

TEST(CanvasText, ALineAloneHasThePixelsItHasAsTheFirstOfTwoLines) {
    constexpr int kWidth = 320, kHeight = 160, kRows = 30;  // the line's cap height, above the second line
    host::Video video(host::VideoSettings{.headless = true, .width = kWidth, .height = kHeight, .preferGl = false});
    host::Canvas canvas(video.renderer());
    const auto draw = [&](const char* text, float boxWidth, host::Align align) {
        canvas.begin(host::viewportOf(kWidth, kHeight), {0, 0, 0, 1});
        canvas.text(text, {7, 0, boxWidth, kHeight}, {.size = 40.0f, .align = align});
        std::vector<SDL_Color> rows = rowsFromInk(video.renderer(), kWidth, kHeight, kRows);
        canvas.end();
        return rows;
    };
    const auto same = [](const std::vector<SDL_Color>& a, const std::vector<SDL_Color>& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](SDL_Color x, SDL_Color y) {
                   return x.r == y.r && x.g == y.g && x.b == y.b;
               });
    };
    // Box widths of each remainder by 4: the line's place in the box's mask falls at each column
    // of a block of it.
    for (const host::Align align : {host::Align::Left, host::Align::Center, host::Align::Right})
        for (const float boxWidth : {300.0f, 301.0f, 302.0f, 303.0f}) {
            SCOPED_TRACE(::testing::Message() << "align " << static_cast<int>(align) << ", box " << boxWidth);
            const std::vector<SDL_Color> alone = draw("Fake Tilt", boxWidth, align);
            ASSERT_FALSE(alone.empty());
            EXPECT_TRUE(same(alone, draw("Fake Tilt\nWavy", boxWidth, align)));
        }
}

TEST(CanvasText, EachColourOfATextShowsInThatColour) {
#ifdef __SANITIZE_ADDRESS__
    // Mesa's GL driver keeps allocations to the end of the process, which the leak check blames.
    const std::vector<bool> renderers{false};
#else
    const std::vector<bool> renderers{false, true};
#endif
    for (const bool gl : renderers) {
        host::Video video(host::VideoSettings{.headless = true, .width = 120, .height = 60, .preferGl = gl});
        host::Canvas canvas(video.renderer());
        // The brightest pixel of a block of the text drawn in colour, over black.
        auto inkOf = [&](engine::Color color) {
            canvas.begin(host::viewportOf(120, 60), {0, 0, 0, 1});
            canvas.text("\u2588\u2588", {0, 0, 120, 60}, {.size = 40.0f, .color = color});
            std::vector<SDL_Color> pixels(120 * 60);
            SDL_RenderReadPixels(video.renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), 120 * 4);
            canvas.end();
            return *std::max_element(pixels.begin(), pixels.end(),
                                     [](SDL_Color a, SDL_Color b) { return a.r + a.g + a.b < b.r + b.g + b.b; });
        };
        struct Case {
            engine::Color color;
            SDL_Color ink;
        };
        for (const Case& c : {Case{{1, 0.5f, 0, 1}, {255, 128, 0, 255}}, Case{{0, 0, 1, 1}, {0, 0, 255, 255}},
                              Case{{1, 1, 1, 0.5f}, {128, 128, 128, 255}}}) {
            const SDL_Color ink = inkOf(c.color);
            SCOPED_TRACE(::testing::Message() << (gl ? "GL " : "software ") << c.color.r << "," << c.color.g << ","
                                              << c.color.b << "," << c.color.a);
            EXPECT_NEAR(ink.r, c.ink.r, 2);
            EXPECT_NEAR(ink.g, c.ink.g, 2);
            EXPECT_NEAR(ink.b, c.ink.b, 2);
        }
    }
}

TEST(CanvasText, BoldTextIsSetInTheRegularFontUntilTheBoldFontIsGiven) {
    host::Video video(host::VideoSettings{.headless = true, .width = 400, .height = 80, .preferGl = false});
    host::Canvas canvas(video.renderer(), host::kDejaVuSans, {});
    auto inkOf = [&](bool bold) {
        canvas.begin(host::viewportOf(400, 80), {0, 0, 0, 1});
        canvas.text("Interstitial", {0, 0, 400, 80}, {.size = 40.0f, .bold = bold});
        const std::vector<int> rows = inkPerRow(video.renderer(), 0, 80, 400);
        canvas.end();
        return std::accumulate(rows.begin(), rows.end(), 0);
    };
    const int regular = inkOf(false);
    EXPECT_EQ(inkOf(true), regular) << "no bold font yet: the regular one";
    EXPECT_THROW(canvas.setBoldFont("/nonexistent/Bold.ttf"), std::runtime_error);
    EXPECT_EQ(inkOf(true), regular) << "a font that cannot be opened changes nothing";
    canvas.setBoldFont(host::kDejaVuSansBold);
    EXPECT_GT(inkOf(true), regular * 11 / 10) << "bold strokes are heavier, and the cached text is set anew";
}

TEST(CanvasText, AFontThatCannotBeOpenedIsAnErrorNamingIt) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("fakecall-canvas-font-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "empty.ttf").close();
    std::ofstream(folder / "text.ttf") << "not a font, though long enough to be read as one";
    host::Video video(host::VideoSettings{.headless = true, .width = 100, .height = 100, .preferGl = false});
    for (const std::filesystem::path& font :
         {folder / "missing.ttf", folder, folder / "empty.ttf", folder / "text.ttf"}) {
        try {
            host::Canvas canvas(video.renderer(), font);
            ADD_FAILURE() << font << " was opened";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("cannot open the font " + font.string() + ": "), std::string::npos)
                << e.what();
        }
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
