// Text taller than the screen: the canvas sets only the lines that can be seen, and they land
// where the whole text would have put them.
#include <gtest/gtest.h>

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
    canvas.begin({0, 0, kWidth, kTall}, {0, 0, 0, 1});
    canvas.text(text, {0, 0, kWidth, kTall}, style);
    const std::vector<int> whole = inkPerRow(video.renderer(), 500, 500 + kShort, kWidth);
    canvas.end();
    for (int frame = 0; frame < 2; ++frame) {  // the second frame draws from the cache
        canvas.begin({0, 0, kWidth, kShort}, {0, 0, 0, 1});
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

}  // namespace
