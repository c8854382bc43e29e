#include "host/sdl_ui/text_lines.h"

#include <algorithm>
#include <string>

namespace host {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// How many bytes of the paragraph fit in width, SDL2_ttf measuring; at least one character.
std::size_t fitting(TTF_Font* font, std::string_view paragraph, int width, std::string& scratch) {
    scratch.assign(paragraph);  // SDL2_ttf wants a terminating zero
    int extent = 0, count = 0;  // count is in characters
    TTF_MeasureUTF8(font, scratch.c_str(), width, &extent, &count);
    std::size_t bytes = 0;
    for (int c = 0; bytes < paragraph.size() && c < std::max(count, 1); ++c) do
            ++bytes;
        while (bytes < paragraph.size() && (static_cast<unsigned char>(paragraph[bytes]) & 0xC0) == 0x80);
    return bytes;
}

}  // namespace

void wrapLines(TTF_Font* font, std::string_view text, int width, std::vector<TextLine>& lines) {
    lines.clear();
    std::string scratch;
    for (std::size_t start = 0;;) {
        const std::size_t newline = std::min(text.find('\n', start), text.size());
        std::size_t at = start;
        do {
            std::string_view rest = text.substr(at, newline - at);
            std::size_t take = fitting(font, rest, width, scratch);
            if (take < rest.size()) {
                // Break at the last blank within what fits, when there is one past the line's start.
                const auto space = rest.substr(0, take + 1).find_last_of(" \t");
                if (space != std::string_view::npos && space > 0) take = space;
            }
            std::size_t end = at + take;
            while (end > at && blank(text[end - 1])) --end;
            lines.push_back({at, end});
            at += take;
            while (at < newline && blank(text[at])) ++at;
        } while (at < newline);
        if (newline >= text.size()) break;
        start = newline + 1;
    }
}

}  // namespace host
