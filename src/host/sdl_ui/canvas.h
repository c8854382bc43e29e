// Drawing into the output with the renderer: filled shapes, pictures, and text set with
// SDL2_ttf. Rectangles are in output pixels.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/sdl_ui/text_lines.h"
#include "host/sdl_ui/texture_cache.h"
#include "host/sdl_ui/viewport.h"
#include "platform/engine/types.h"

namespace host {

using engine::Rect;

enum class Align { Left, Center, Right };

// A colour in SDL's 8-bit channels, each rounded to the nearest level.
SDL_Color sdlColor(engine::Color c);
// What SDL's colour and alpha modulation does to a picture's RGBA pixels, done once into dst
// (rows of pitch bytes in both): each channel times the tint's, divided by 255, rounded down.
void bakeTint(const std::uint8_t* src, int width, int height, int pitch, SDL_Color tint, std::uint8_t* dst);
// What SDL's software blended fill of color does to the area of 32-bit pixels (rows of pitch
// bytes): each colour channel becomes d * (255 - a) / 255 + c * a / 255, rounded down in both
// terms; the fourth byte becomes a + d * (255 - a) / 255 with blendAlpha, else it stays (full in a
// camera picture, or unused). redFirst: bytes R, G, B (RGBA, XBGR words); else B, G, R.
void blendFill(std::uint8_t* pixels, int pitch, SDL_Rect area, SDL_Color color, bool redFirst, bool blendAlpha = false);

struct TextStyle {
    float size = 40.0f;  // font height in viewport pixels
    engine::Color color = engine::kWhite;
    Align align = Align::Center;
    bool bold = false;
};

// The DejaVu fonts of Debian's fonts-dejavu-core.
inline constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class Canvas {
public:
    // Throws std::runtime_error naming a font that cannot be opened. An empty boldFont: text asked
    // for in bold is set in the regular font until setBoldFont (a page's font that comes later).
    // regularIsCut: the regular font is a cut of the whole one with only some of its characters
    // (a page's first font), until setRegularFont: a text with a character it lacks is not drawn
    // until then.
    explicit Canvas(SDL_Renderer* renderer, const std::filesystem::path& regularFont = kDejaVuSans,
                    const std::filesystem::path& boldFont = kDejaVuSansBold, bool regularIsCut = false);
    // From now on bold text is set in this font (texts set before are set again when next drawn).
    // Throws std::runtime_error naming it when it cannot be opened; the font before stays.
    void setBoldFont(const std::filesystem::path& file);
    // From now on regular text is set in this font, the whole one the cut was made from: texts set
    // in the cut stay, glyph for glyph the same. True when a text was held back for it (drawn
    // again, it shows). Throws std::runtime_error naming it when it cannot be opened; the cut stays.
    bool setRegularFont(const std::filesystem::path& file);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    const Viewport& viewport() const { return viewport_; }
    // Output pixels per reference pixel in the overlays' frame.
    float unit() const { return viewport_.scale(); }

    // Starts a frame: the whole output in the background colour. viewportCovered: what is drawn
    // next covers the output, so nothing is cleared.
    void begin(const Viewport& viewport, engine::Color background, bool viewportCovered = false);
    // Starts a frame that redraws only the area (viewport pixels, whole ones) over the last one:
    // what is drawn next is clipped to it; there it is cleared as begin() clears.
    void beginArea(const Viewport& viewport, engine::Color background, bool viewportCovered, Rect area);
    // Ends a frame: drops text that was not drawn in it.
    void end();
    // Grows with every drawing call: whether something drew anything.
    std::uint64_t drawCalls() const { return drawCalls_; }

    void fill(Rect r, engine::Color color);
    void fillRounded(Rect r, float radius, engine::Color color);
    // A texture (the part of it, or all when part is nullptr) into dst, tinted. opaque: the texture
    // has no transparent pixels, so with an opaque tint it is copied without blending. With GL,
    // copied pixel for pixel it is sampled at the nearest texel, scaled it is smoothed. The
    // software renderer's copies with a tint other than white are slow: it bakes tints in. In a
    // window, its untinted copies pixel for pixel of streaming RGBA textures are blended into the
    // window's pixels by our own code (picture_blend.h), with SDL's arithmetic.
    void picture(SDL_Texture* texture, Rect dst, engine::Color tint, bool opaque = false,
                 const SDL_Rect* part = nullptr);
    // The same as picture() with a part drawn pixel for pixel (dst's size is the part's), whose
    // core (a rectangle of the part, from its top-left) is opaque: the core is copied without
    // blending, which changes none of its pixels, and only the rest round it is blended.
    void pictureAroundCore(SDL_Texture* texture, Rect dst, engine::Color tint, const SDL_Rect& part,
                           const SDL_Rect& core);
    // With the software renderer in a window: a camera frame (width x height RGBA pixels) oriented
    // and scaled by the nearest pixel to dst (whole output pixels), written straight into the
    // window's pixels within the clip. False, and nothing drawn, when the output is not
    // such pixels (see writesIntoOutput).
    bool cameraIntoOutput(const std::uint8_t* rgba, int width, int height, Orientation o, Rect dst);
    // Whether cameraIntoOutput can write now.
    bool writesIntoOutput() const { return outputPixels() != nullptr; }
    // A quadrilateral (corners clockwise from the picture's top-left) with the texture on it,
    // tinted, or filled with the tint when texture is nullptr.
    void quad(SDL_Texture* texture, const SDL_FPoint (&corners)[4], engine::Color tint);
    // Text wrapped to the box's width (at most the viewport's), placed by the style's alignment and
    // centred vertically (with the software renderer, its colour baked into its texture). Only the lines within the
    // viewport are set, so a text taller than the screen costs what the screen shows.
    void text(std::string_view text, Rect box, const TextStyle& style);
    // The byte offset of the character boundary in text nearest to the point (output pixels), as
    // text() would set it in that box and style: on the line under the point (the nearest line
    // when it is above or below them), 0 before the line's first character, the line's end past it.
    std::size_t boundaryAt(std::string_view text, Rect box, const TextStyle& style, Point p);

private:
    struct TextEntry {
        std::string key;                 // size, width, alignment, weight, baked colour and the text
        SDL_Texture* texture = nullptr;  // nullptr: a free slot, its key's memory kept for reuse
        int width = 0, height = 0;       // of the lines set, as placed in the box; the texture may be a part
        int textureLeft = 0;             // pixels of that width left of the texture
        SDL_Rect ink{};                  // the part of the texture the text colours; the rest is clear
        int lines = 0;                   // of the whole text, wrapped
        float lineSkip = 1.0f;           // pixels from one line to the next
        int firstLine = 0, endLine = 0;  // the lines set in the texture: those that can be seen
        std::uint64_t usedInFrame = 0;
    };
    SDL_FRect toOutput(Rect r) const;
    // The window's pixels, when the software renderer draws straight into them in a 32-bit format
    // blendFill and writeOriented know; else nullptr.
    SDL_Surface* outputPixels() const;
    SDL_Rect drawable(const SDL_Surface& surface) const;
    bool blendIntoOutput(Rect r, SDL_Color color);
    bool pictureIntoOutput(SDL_Texture* texture, Rect dst, SDL_Color tint, bool opaque, const SDL_Rect* part);
    TextEntry* findText(std::string_view key);
    void indexText(std::size_t slot);
    void placeInIndex(std::size_t slot);
    void rebuildTextIndex();
    // The font at kTextSupersampling times the text's size: text is measured and set at that size.
    void useFont(TTF_Font* font, const TextStyle& style, int pixelSize);
    // Sets the lines [firstLine, endLine) of the text into the entry's texture; false on failure.
    bool setLines(TextEntry& entry, std::string_view text, int width, TTF_Font* font, Align align, int firstLine,
                  int endLine, SDL_Color color);

    SDL_Renderer* renderer_;
    bool software_ = false;
    // With GL, plain colour is drawn as a tinted copy of this texel: pictures and texts are
    // copies, so the driver needs no program of its own for fills (Mesa's CPU rasteriser sets
    // one up at its first use, some 4 ms of the first frame). nullptr with the software
    // renderer, whose own fills are its cheapest.
    SDL_Texture* white_ = nullptr;
    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
    // The size each font was last set at, 0 for none: SDL2_ttf empties a font's glyphs at every
    // size it is set to, its own included, so it is set only when it changes.
    int regularSize_ = 0, boldSize_ = 0;
    bool regularIsCut_ = false;  // until setRegularFont
    bool textHeld_ = false;      // a text had a character the cut lacks
    Viewport viewport_;
    std::vector<TextEntry> texts_;  // as many as were drawn in one frame, at most
    // Slots of texts_ with a texture, by their key's hash: open addressing, -1 an empty place;
    // at most half full, so a lookup takes a few probes however many texts a frame draws.
    std::vector<int> textIndex_;
    std::size_t indexedTexts_ = 0;
    std::uint64_t frame_ = 0;
    std::uint64_t drawCalls_ = 0;
    // Reused every call, so steady frames allocate nothing.
    std::string key_;
    std::string lines_;
    std::vector<TextLine> wrapped_;
    std::string measured_;  // a part of a text being measured, with the zero SDL2_ttf wants
    std::vector<SDL_FPoint> outline_;
    std::vector<SDL_Vertex> vertices_;
};

}  // namespace host
