// Text wrapped to a width the way SDL2_ttf wraps it: a line ends at '\n', else at the last blank
// that keeps it within the width, else inside a word wider than the width. The canvas sets only
// the lines that can be seen, so the cost of a text is bounded by the screen, not by the text.
#pragma once

#include <SDL_ttf.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace host {

struct TextLine {
    std::size_t begin = 0, end = 0;  // bytes of the text, the line's blanks and '\n' left out
};

// Lines of text set in font (at its current size) within width pixels; at least one line.
// Adds to lines after clearing it, so a reused vector allocates only when a text has more lines.
void wrapLines(TTF_Font* font, std::string_view text, int width, std::vector<TextLine>& lines);

}  // namespace host
