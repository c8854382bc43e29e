// A tap inside a text field puts the caret at the character boundary nearest to it, as the frame
// showed the text: before the first character, on either half of a glyph, past the last one and
// beyond the text's end, for characters of one, two and three bytes; also on a field that has the
// keys and shows its caret's mark before the text (the mark itself is no character of it).
#include <gtest/gtest.h>

#include <algorithm>

#include "host/desktop/video.h"
#include "host/sdl_ui/screen_ui.h"
#include "runtime/widgets/text_field.h"
#include "step_and_draw.h"
#include "support/test_runtime.h"

namespace {

// A 1000x120 box (500x60 output pixels at 540x960) whose button focuses the field inside it: black
// text, left-aligned, 20 reference pixels in from the box's edges. Another field's box near the top.
constexpr const char* kScene = R"({"objects": [
  {"name": "Box", "components": [
     {"class": "RectTransform", "settings": {"size": [1000, 120, 0]}},
     {"class": "Image"},
     {"class": "Button", "onClick": [{"object": "Field", "class": "TextField", "operation": "focus"}]}],
   "children": [{"name": "Field", "components": [
     {"class": "RectTransform", "settings": {"anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "size": [-40, 0, 0]}},
     {"class": "Text", "settings": {"fontSize": 60, "color": "#000000", "alignment": "left"}},
     {"class": "TextField", "settings": {"label": "Field"}}]}]},
  {"name": "OtherBox", "components": [
     {"class": "RectTransform", "settings": {"anchorMin": [0.5, 0.1, 0], "anchorMax": [0.5, 0.1, 0], "size": [200, 100, 0]}},
     {"class": "Image"},
     {"class": "Button", "onClick": [{"object": "Other", "class": "TextField", "operation": "focus"}]}],
   "children": [{"name": "Other", "components": [{"class": "Text"}, {"class": "TextField", "settings": {"label": "Other"}}]}]}]})";

constexpr float kBoxLeft = 20, kBoxRight = 520, kMiddleY = 480;

class TextFieldTap : public ::testing::Test {
protected:
    void SetUp() override {
        video = std::make_unique<host::Video>(
            host::VideoSettings{.headless = true, .width = 540, .height = 960, .preferGl = false});
        canvas = std::make_unique<host::Canvas>(video->renderer());
        rt.addScene("S", kScene);
        ASSERT_TRUE(rt->loadScene("S")) << rt.errors().at(0);
        ui = std::make_unique<host::ScreenUi>(rt.runtime(), *canvas, video->kind());
    }
    void frame() { testing_support::stepAndDraw(rt.runtime(), *video, *ui); }
    void tap(float x, float y = kMiddleY) {
        ui->pointerDown({x, y});
        ui->pointerUp({x, y});
    }
    runtime::RuntimeTextField& field() { return rt.component<runtime::RuntimeTextField>("Field"); }
    // The columns of the box in which the frame shows ink (dark pixels), leftmost and rightmost.
    std::pair<int, int> ink() {
        std::vector<SDL_Color> row(540);
        int left = 540, right = -1;
        for (int y = 452; y < 508; ++y) {
            const SDL_Rect line{0, y, 540, 1};
            SDL_RenderReadPixels(video->renderer(), &line, SDL_PIXELFORMAT_RGBA32, row.data(), 540 * 4);
            for (int x = static_cast<int>(kBoxLeft) + 1; x < static_cast<int>(kBoxRight) - 1; ++x)
                if (row[static_cast<std::size_t>(x)].r < 128) left = std::min(left, x), right = std::max(right, x);
        }
        return {left, right};
    }
    // The right edge of the ink of n copies of glyph, set unfocused, or focused with the caret's
    // mark before them.
    int inkEnd(const std::string& glyph, int n, bool markFirst = false) {
        std::string text;
        for (int i = 0; i < n; ++i) text += glyph;
        if (markFirst) tap(kBoxLeft + 2);
        field().setText(text);
        if (markFirst) field().placeCaret(0);
        frame();
        return ink().second;
    }

    testing_support::TestRuntime rt;
    std::unique_ptr<host::Video> video;
    std::unique_ptr<host::Canvas> canvas;
    std::unique_ptr<host::ScreenUi> ui;
};

TEST_F(TextFieldTap, TheCaretGoesToTheBoundaryNearestTheTap) {
    struct Text {
        const char* glyph;  // four of it make the text
        std::size_t bytes;  // of one
    };
    const Text texts[] = {{"M", 1}, {"\xd0\x96", 2} /* Cyrillic Zhe */, {"\xe2\x82\xac", 3} /* euro sign */};
    for (const Text& t : texts) {
        SCOPED_TRACE(t.glyph);
        const std::pair<int, int> one = [&] {
            inkEnd(t.glyph, 1);
            return ink();
        }();
        const float glyphInk = static_cast<float>(one.second - one.first + 1);
        for (const bool markFirst : {false, true}) {
            SCOPED_TRACE(markFirst ? "the caret's mark shown before the text" : "the text shown as it is");
            // Where each glyph's ink ends, measured from the frames themselves.
            int ends[5] = {};
            for (int n = 1; n <= 4; ++n) ends[n] = inkEnd(t.glyph, n, markFirst);
            const auto glyphMiddle = [&](int k) { return static_cast<float>(ends[k + 1]) + 0.5f - glyphInk / 2; };
            struct Tap {
                const char* where;
                float x;
                std::size_t characters;  // before the caret
            };
            const Tap taps[] = {
                {"at the box's left edge", kBoxLeft + 2, 0},
                {"the first glyph's left part", glyphMiddle(0) - glyphInk / 4, 0},
                {"the first glyph's right part", glyphMiddle(0) + glyphInk / 4, 1},
                {"the third glyph's left part", glyphMiddle(2) - glyphInk / 4, 2},
                {"the third glyph's right part", glyphMiddle(2) + glyphInk / 4, 3},
                {"just past the last glyph", static_cast<float>(ends[4]) + 2, 4},
                {"beyond the text's end", kBoxRight - 4, 4},
            };
            for (const Tap& tap : taps) {
                if (!markFirst) this->tap(270, 96);  // the other field takes the keys
                inkEnd(t.glyph, 4, markFirst);
                this->tap(tap.x);
                EXPECT_TRUE(field().focused());
                EXPECT_EQ(field().caret(), tap.characters * t.bytes) << tap.where;
            }
        }
    }
}

}  // namespace
