#include "host/sdl_ui/canvas.h"

#include "host/sdl_ui/buffered_file.h"
#include "host/sdl_ui/picture_blend.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

namespace host {

namespace {

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

constexpr SDL_Color kSdlWhite{255, 255, 255, 255};

// Text is set as a 1-bit mask at this many times its size and averaged down to coverage: the
// same pixels on every processor. (FreeType's own anti-aliasing divides with the precision of
// `long`, 64 bits on x86-64 and 32 on 32-bit ARM, and the edges come out a level apart.)
constexpr int kTextSupersampling = 4;

// RGBA pixels of the colour whose alpha is the colour's times the share of each
// kTextSupersampling-square block of mask (an 8-bit surface, non-zero where the text is) that the
// text covers, the mask taken as starting emptyRows rows further down and emptyColumns columns
// further right (each less than kTextSupersampling). White and opaque give the coverage itself,
// for a tint to colour.
SDL_Surface* coverage(const SDL_Surface* mask, int emptyRows, int emptyColumns, SDL_Color color) {
    constexpr int k = kTextSupersampling;
    static_assert(k == sizeof(std::uint32_t), "a block's row of mask is read as one word");
    const int w = (mask->w + emptyColumns + k - 1) / k, h = (mask->h + emptyRows + k - 1) / k;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    const auto* in = static_cast<const Uint8*>(mask->pixels);
    // The mask's columns [firstWhole, endWhole) are whole blocks; those before and after, parts.
    const int firstWhole = std::min((k - emptyColumns) % k, mask->w);
    const int endWhole = firstWhole + (mask->w - firstWhole) / k * k;
    std::vector<int> covered(static_cast<std::size_t>(w));
    std::array<Uint8, k * k + 1> alphas{};  // by the number of mask pixels set in a block
    for (int n = 0; n <= k * k; ++n)
        alphas[static_cast<std::size_t>(n)] = static_cast<Uint8>((n * 255 + k * k / 2) / (k * k) * color.a / 255);
    for (int y = 0; y < h; ++y) {
        // The blocks' counts, a mask row at a time in memory order (setting a screen's texts is
        // most of its first frame).
        std::fill(covered.begin(), covered.end(), 0);
        for (int sy = std::max(y * k - emptyRows, 0); sy < std::min((y + 1) * k - emptyRows, mask->h); ++sy) {
            const Uint8* maskRow = in + static_cast<std::ptrdiff_t>(sy) * mask->pitch;
            const auto addColumn = [&](int sx) {
                covered[static_cast<std::size_t>((sx + emptyColumns) / k)] += maskRow[sx] != 0;
            };
            for (int sx = 0; sx < firstWhole; ++sx) addColumn(sx);
            for (int sx = firstWhole; sx < endWhole; sx += k) {
                std::uint32_t block = 0;  // a block's row of mask bytes, one word
                std::memcpy(&block, maskRow + sx, k);
                // A one in each byte that is not zero, the four added up in the top byte.
                const std::uint32_t set = ((((block & 0x7f7f7f7fU) + 0x7f7f7f7fU) | block) & 0x80808080U) >> 7;
                covered[static_cast<std::size_t>((sx + emptyColumns) / k)] +=
                    static_cast<int>((set * 0x01010101U) >> 24);
            }
            for (int sx = endWhole; sx < mask->w; ++sx) addColumn(sx);
        }
        Uint8* row = static_cast<Uint8*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch;
        for (int x = 0; x < w; ++x) {
            Uint8* p = row + static_cast<std::ptrdiff_t>(x) * 4;
            p[0] = color.r, p[1] = color.g, p[2] = color.b;
            p[3] = alphas[static_cast<std::size_t>(covered[static_cast<std::size_t>(x)])];
        }
    }
    return out;
}

// The smallest rectangle of an RGBA surface outside which every pixel is clear (alpha 0); empty
// when all are.
SDL_Rect inkOf(const SDL_Surface& s) {
    int left = s.w, right = -1, top = s.h, bottom = -1;
    for (int y = 0; y < s.h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(s.pixels) + static_cast<std::ptrdiff_t>(y) * s.pitch;
        for (int x = 0; x < s.w; ++x)
            if (row[static_cast<std::ptrdiff_t>(x) * 4 + 3] != 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = y;
            }
    }
    return right < 0 ? SDL_Rect{} : SDL_Rect{left, top, right - left + 1, bottom - top + 1};
}

// A line's height at kTextSupersampling times the size, in mask rows.
int maskLineSkip(float lineSkip) { return static_cast<int>(std::lround(lineSkip * kTextSupersampling)); }

// Whether the font has a glyph for every character of the UTF-8 text (bytes that are no
// character count as one it lacks).
bool hasEveryCharacter(TTF_Font* font, std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xe  ? 3
                                   : (lead >> 3) == 0x1e ? 4
                                                         : 0;
        if (length == 0 || length > text.size() - at) return false;
        Uint32 code = length == 1 ? lead : lead & (0x7fU >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[at + k]);
            if ((next & 0xc0) != 0x80) return false;
            code = code << 6 | (next & 0x3fU);
        }
        if (!TTF_GlyphIsProvided32(font, code)) return false;
        at += length;
    }
    return true;
}

// A 1x1 opaque white texture, sampled at its texel: tinted, a copy of it fills with the tint.
// nullptr when it cannot be made.
SDL_Texture* whiteTexel(SDL_Renderer* renderer) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    const Uint32 white = 0xffffffffU;
    if (texture && (SDL_UpdateTexture(texture, nullptr, &white, 4) != 0 ||
                    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest) != 0)) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

TTF_Font* openFont(const std::filesystem::path& file) {
    // What cannot be opened so is opened by SDL2_ttf, to fail with its own message.
    SDL_RWops* stream = openBufferedFile(file);
    TTF_Font* font = stream ? TTF_OpenFontRW(stream, 1, 32) : TTF_OpenFont(file.c_str(), 32);
    if (!font) throw std::runtime_error("cannot open the font " + file.string() + ": " + TTF_GetError());
    return font;
}

}  // namespace

SDL_Color sdlColor(engine::Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

Canvas::Canvas(SDL_Renderer* renderer, const std::filesystem::path& regularFont, const std::filesystem::path& boldFont,
               bool regularIsCut)
    : renderer_(renderer), regularIsCut_(regularIsCut) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && std::strcmp(info.name, "software") == 0;
    if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start SDL2_ttf: ") + TTF_GetError());
    try {
        regular_ = openFont(regularFont);
        if (!boldFont.empty()) bold_ = openFont(boldFont);
    } catch (...) {
        if (regular_) TTF_CloseFont(regular_);
        TTF_Quit();
        throw;
    }
    if (!software_) white_ = whiteTexel(renderer);
}

Canvas::~Canvas() {
    for (TextEntry& entry : texts_) SDL_DestroyTexture(entry.texture);
    if (white_) SDL_DestroyTexture(white_);
    TTF_CloseFont(regular_);
    TTF_CloseFont(bold_);
    TTF_Quit();
}

void Canvas::setBoldFont(const std::filesystem::path& file) {
    TTF_Font* font = openFont(file);
    TTF_CloseFont(bold_);
    bold_ = font;
    boldSize_ = 0;
}

bool Canvas::setRegularFont(const std::filesystem::path& file) {
    TTF_Font* font = openFont(file);
    TTF_CloseFont(regular_);
    regular_ = font;
    regularSize_ = 0;
    regularIsCut_ = false;
    return std::exchange(textHeld_, false);
}

void Canvas::begin(const Viewport& viewport, engine::Color background, bool viewportCovered) {
    ++frame_;
    viewport_ = viewport;
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (viewportCovered) return;  // what is drawn next covers every pixel
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (background.r > 0.0f || background.g > 0.0f || background.b > 0.0f)
        fill({0, 0, static_cast<float>(viewport.width), static_cast<float>(viewport.height)}, background);
}

void Canvas::beginArea(const Viewport& viewport, engine::Color background, bool viewportCovered, Rect area) {
    ++frame_;
    viewport_ = viewport;
    const SDL_Rect clip{static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.width),
                        static_cast<int>(area.height)};
    SDL_RenderSetClipRect(renderer_, &clip);
    if (viewportCovered) return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer_, &clip);
    if (background.r > 0.0f || background.g > 0.0f || background.b > 0.0f)
        fill({0, 0, static_cast<float>(viewport.width), static_cast<float>(viewport.height)}, background);
}

void Canvas::end() {
    bool freed = false;
    for (TextEntry& entry : texts_)
        if (entry.texture && entry.usedInFrame != frame_) {
            SDL_DestroyTexture(entry.texture);
            entry.texture = nullptr;
            freed = true;
        }
    if (freed) rebuildTextIndex();
}

Canvas::TextEntry* Canvas::findText(std::string_view key) {
    if (textIndex_.empty()) return nullptr;
    const std::size_t mask = textIndex_.size() - 1;
    for (std::size_t at = std::hash<std::string_view>{}(key)&mask; textIndex_[at] >= 0; at = (at + 1) & mask) {
        TextEntry& entry = texts_[static_cast<std::size_t>(textIndex_[at])];
        if (entry.key == key) return &entry;
    }
    return nullptr;
}

void Canvas::indexText(std::size_t slot) {
    if (2 * (indexedTexts_ + 1) > textIndex_.size()) {  // grow, keeping it at most half full
        textIndex_.resize(std::bit_ceil(std::max<std::size_t>(64, 4 * (indexedTexts_ + 1))));  // a power of two
        rebuildTextIndex();  // the slot has its texture: it is among them
        return;
    }
    placeInIndex(slot);
}

void Canvas::placeInIndex(std::size_t slot) {
    const std::size_t mask = textIndex_.size() - 1;
    std::size_t at = std::hash<std::string_view>{}(texts_[slot].key) & mask;
    while (textIndex_[at] >= 0) at = (at + 1) & mask;
    textIndex_[at] = static_cast<int>(slot);
    ++indexedTexts_;
}

void Canvas::rebuildTextIndex() {
    std::fill(textIndex_.begin(), textIndex_.end(), -1);
    indexedTexts_ = 0;
    for (std::size_t slot = 0; slot < texts_.size(); ++slot)
        if (texts_[slot].texture) placeInIndex(slot);
}

namespace {

// Four pixels' sixteen bytes at a time, each widened to sixteen bits, in the processor's vector
// registers where it has them (the vector extension of GCC and clang: the same integers on every
// processor).
using Bytes = std::uint8_t __attribute__((vector_size(16)));
using Lanes = std::uint16_t __attribute__((vector_size(32)));

// x / 255 rounded down, exactly for every x up to 255 * 255: ((x + 1) * 257) >> 16, in sixteen bits.
template <typename T>
T div255(T x) {
    const T t = x + 1u;
    return (t + (t >> 8u)) >> 8u;
}

// A row of n pixels: byte c of each becomes its value * scale[c] / 255 + add[c], rounded down
// (scale up to 255, add up to 255 - scale).
void scaleRow(const std::uint8_t* in, std::uint8_t* out, int n, const std::uint16_t (&scale)[4],
              const std::uint16_t (&add)[4]) {
    Lanes s, a;
    for (int i = 0; i < 16; ++i) s[i] = scale[i % 4], a[i] = add[i % 4];
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        Bytes v;
        std::memcpy(&v, in + static_cast<std::ptrdiff_t>(x) * 4, sizeof v);
        // div255 written out: a vector this wide is not passed through a call (its ABI varies).
        const Lanes t = __builtin_convertvector(v, Lanes) * s + 1u;
        v = __builtin_convertvector(((t + (t >> 8u)) >> 8u) + a, Bytes);
        std::memcpy(out + static_cast<std::ptrdiff_t>(x) * 4, &v, sizeof v);
    }
    for (; x < n; ++x)
        for (int c = 0; c < 4; ++c) {
            const std::ptrdiff_t i = static_cast<std::ptrdiff_t>(x) * 4 + c;
            out[i] = static_cast<std::uint8_t>(div255(unsigned{in[i]} * scale[c]) + add[c]);
        }
}

}  // namespace

void bakeTint(const std::uint8_t* src, int width, int height, int pitch, SDL_Color tint, std::uint8_t* dst) {
    const std::uint16_t scale[4] = {tint.r, tint.g, tint.b, tint.a}, add[4] = {0, 0, 0, 0};
    for (int y = 0; y < height; ++y)
        scaleRow(src + static_cast<std::ptrdiff_t>(y) * pitch, dst + static_cast<std::ptrdiff_t>(y) * pitch, width,
                 scale, add);
}

void blendFill(std::uint8_t* pixels, int pitch, SDL_Rect area, SDL_Color color, bool redFirst, bool blendAlpha) {
    const unsigned a = color.a, keep = 255 - a;
    // Per byte of the pixel: what is kept of it, and the colour's share (the fourth byte, unused
    // or full in a camera picture, stays as it is unless its alpha is blended).
    const std::uint16_t scale[4] = {static_cast<std::uint16_t>(keep), static_cast<std::uint16_t>(keep),
                                    static_cast<std::uint16_t>(keep),
                                    static_cast<std::uint16_t>(blendAlpha ? keep : 255)};
    const std::uint16_t add[4] = {static_cast<std::uint16_t>((redFirst ? color.r : color.b) * a / 255),
                                  static_cast<std::uint16_t>(color.g * a / 255),
                                  static_cast<std::uint16_t>((redFirst ? color.b : color.r) * a / 255),
                                  static_cast<std::uint16_t>(blendAlpha ? a : 0)};
    for (int y = area.y; y < area.y + area.h; ++y) {
        std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch + static_cast<std::ptrdiff_t>(area.x) * 4;
        scaleRow(row, row, area.w, scale, add);
    }
}

SDL_FRect Canvas::toOutput(Rect r) const { return {r.x, r.y, r.width, r.height}; }

SDL_Surface* Canvas::outputPixels() const {
    if (!software_ || SDL_GetRenderTarget(renderer_)) return nullptr;
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface || SDL_MUSTLOCK(surface)) return nullptr;
    switch (surface->format->format) {
        case SDL_PIXELFORMAT_ARGB8888:
        case SDL_PIXELFORMAT_RGB888:
        case SDL_PIXELFORMAT_ABGR8888:
        case SDL_PIXELFORMAT_BGR888: return surface;
        default: return nullptr;
    }
}

// The output's pixels the renderer may draw on: the clip's, when one is set.
SDL_Rect Canvas::drawable(const SDL_Surface& surface) const {
    SDL_Rect bounds{0, 0, surface.w, surface.h}, clip{};
    if (!SDL_RenderIsClipEnabled(renderer_)) return bounds;
    SDL_RenderGetClipRect(renderer_, &clip);
    if (!SDL_IntersectRect(&bounds, &clip, &bounds)) return {};
    return bounds;
}

// With the software renderer, a translucent fill is blended straight into the window's pixels by
// blendFill, SDL's arithmetic at a fraction of its per-pixel cost (the top bar over a camera
// picture is redrawn with every frame), on the pixels SDL would fill: its corner and size cut to
// whole pixels towards zero, at least one. False when the output is not such pixels.
bool Canvas::blendIntoOutput(Rect r, SDL_Color color) {
    SDL_Surface* surface = outputPixels();
    if (!surface) return false;
    SDL_RenderFlush(renderer_);  // what was drawn before lies under the fill
    const Uint32 format = surface->format->format;
    const bool redFirst = format == SDL_PIXELFORMAT_ABGR8888 || format == SDL_PIXELFORMAT_BGR888;
    const bool blendAlpha = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888;
    const SDL_Rect bounds = drawable(*surface);
    const SDL_Rect wanted{static_cast<int>(r.x), static_cast<int>(r.y), std::max(static_cast<int>(r.width), 1),
                          std::max(static_cast<int>(r.height), 1)};
    SDL_Rect area{};
    if (SDL_IntersectRect(&wanted, &bounds, &area))
        blendFill(static_cast<std::uint8_t*>(surface->pixels), surface->pitch, area, color, redFirst, blendAlpha);
    return true;
}

// A camera frame written into the window's pixels as writeOriented (or, at another size,
// writeOrientedScaled) writes it into a texture of the window's format, which SDL would then copy
// there unchanged: the same pixels, one copy fewer.
bool Canvas::cameraIntoOutput(const std::uint8_t* rgba, int width, int height, Orientation o, Rect dst) {
    ++drawCalls_;
    SDL_Surface* surface = outputPixels();
    if (!surface) return false;
    SDL_RenderFlush(renderer_);  // what was drawn before lies under the picture
    const Uint32 format = surface->format->format;
    const bool swapRedBlue = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
    const auto [tw, th] = o.size(width, height);
    const SDL_Rect wanted{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.width),
                          static_cast<int>(dst.height)},
        bounds = drawable(*surface);
    SDL_Rect area{};
    if (!SDL_IntersectRect(&wanted, &bounds, &area)) return true;
    auto* out = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(area.y) * surface->pitch +
                static_cast<std::ptrdiff_t>(area.x) * 4;
    const SDL_Rect part{area.x - wanted.x, area.y - wanted.y, area.w, area.h};  // in the picture's pixels
    if (wanted.w == tw && wanted.h == th) writeOriented(rgba, width, height, o, out, surface->pitch, swapRedBlue, part);
    else writeOrientedScaled(rgba, width, height, o, wanted.w, wanted.h, part, out, surface->pitch, swapRedBlue);
    return true;
}

// With the software renderer in a window, an untinted picture (its tint baked in) copied pixel for
// pixel onto XRGB or ARGB pixels is blended into them by blendPicture, or copied by copyPicture when
// SDL would not blend it: SDL's arithmetic without its cost per pixel. Its pixels are read from the
// texture in place, which the software renderer's streaming textures allow. False when it is not
// such a copy: SDL draws it.
bool Canvas::pictureIntoOutput(SDL_Texture* texture, Rect dst, SDL_Color tint, bool opaque, const SDL_Rect* part) {
    if (tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255) return false;
    Uint32 textureFormat = 0;
    int access = 0, w = 0, h = 0;
    if (SDL_QueryTexture(texture, &textureFormat, &access, &w, &h) != 0 || textureFormat != SDL_PIXELFORMAT_RGBA32 ||
        access != SDL_TEXTUREACCESS_STREAMING)
        return false;
    const SDL_Rect from = part ? *part : SDL_Rect{0, 0, w, h};
    if (dst.x != std::round(dst.x) || dst.y != std::round(dst.y) || dst.width != static_cast<float>(from.w) ||
        dst.height != static_cast<float>(from.h))
        return false;
    SDL_Surface* surface = outputPixels();
    // SDL blends onto ABGR and XBGR pixels with other arithmetic (its own vector code).
    if (!surface ||
        (surface->format->format != SDL_PIXELFORMAT_ARGB8888 && surface->format->format != SDL_PIXELFORMAT_RGB888))
        return false;
    SDL_RenderFlush(renderer_);  // what was drawn before lies under the picture
    const SDL_Rect wanted{static_cast<int>(dst.x), static_cast<int>(dst.y), from.w, from.h},
        bounds = drawable(*surface);
    SDL_Rect area{};
    if (!SDL_IntersectRect(&wanted, &bounds, &area)) return true;
    const SDL_Rect read{from.x + area.x - wanted.x, from.y + area.y - wanted.y, area.w, area.h};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, &read, &pixels, &pitch) != 0) return false;
    auto* out = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(area.y) * surface->pitch +
                static_cast<std::ptrdiff_t>(area.x) * 4;
    const auto* in = static_cast<const std::uint8_t*>(pixels);
    if (opaque) copyPicture(in, pitch, area.w, area.h, out, surface->pitch, surface->format->Amask == 0);
    else blendPicture(in, pitch, area.w, area.h, out, surface->pitch);
    SDL_UnlockTexture(texture);
    return true;
}

void Canvas::fill(Rect r, engine::Color color) {
    ++drawCalls_;
    const SDL_Color c = sdlColor(color);
    if (c.a == 0) return;
    if (c.a < 255 && blendIntoOutput(r, c)) return;
    // Opaque fills skip blending, which the software renderer does pixel by pixel.
    const SDL_BlendMode blend = c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    const SDL_FRect out = toOutput(r);
    if (white_) {
        SDL_SetTextureColorMod(white_, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(white_, c.a);
        SDL_SetTextureBlendMode(white_, blend);
        SDL_RenderCopyF(renderer_, white_, nullptr, &out);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_SetRenderDrawBlendMode(renderer_, blend);
    SDL_RenderFillRectF(renderer_, &out);
}

void Canvas::fillRounded(Rect r, float radius, engine::Color color) {
    ++drawCalls_;
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) / 2.0f);
    const SDL_FRect out = toOutput(r);
    const SDL_Color c = sdlColor(color);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (white_) SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    // A fan from the centre round the outline: four quarter circles joined by straight edges.
    constexpr int kSegments = 8;  // per corner
    const SDL_FPoint centre{out.x + out.w / 2, out.y + out.h / 2};
    const SDL_FPoint corners[4] = {{out.x + out.w - radius, out.y + out.h - radius},
                                   {out.x + radius, out.y + out.h - radius},
                                   {out.x + radius, out.y + radius},
                                   {out.x + out.w - radius, out.y + radius}};
    std::vector<SDL_FPoint>& outline = outline_;
    std::vector<SDL_Vertex>& vertices = vertices_;
    outline.clear();
    vertices.clear();
    for (int corner = 0; corner < 4; ++corner)
        for (int s = 0; s <= kSegments; ++s) {
            const double angle = (corner + static_cast<double>(s) / kSegments) * M_PI / 2;
            outline.push_back({corners[corner].x + radius * static_cast<float>(std::cos(angle)),
                               corners[corner].y + radius * static_cast<float>(std::sin(angle))});
        }
    for (std::size_t i = 0; i < outline.size(); ++i) {
        vertices.push_back({centre, c, {}});
        vertices.push_back({outline[i], c, {}});
        vertices.push_back({outline[(i + 1) % outline.size()], c, {}});
    }
    SDL_RenderGeometry(renderer_, white_, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

void Canvas::picture(SDL_Texture* texture, Rect dst, engine::Color tint, bool opaque, const SDL_Rect* part) {
    ++drawCalls_;
    // A picture copied pixel for pixel is sampled at the nearest texel: the same pixels as a
    // smooth scaling gives there, at a fraction of a GL renderer's cost without a GPU.
    // (The software renderer's textures keep the mode they were made with.)
    if (!software_) {
        int w = 0, h = 0;
        if (!part) SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        const bool oneToOne = dst.x == std::round(dst.x) && dst.y == std::round(dst.y) &&
                              dst.width == static_cast<float>(part ? part->w : w) &&
                              dst.height == static_cast<float>(part ? part->h : h);
        SDL_ScaleMode mode = SDL_ScaleModeLinear;
        SDL_GetTextureScaleMode(texture, &mode);
        if (oneToOne != (mode == SDL_ScaleModeNearest)) {
            SDL_RenderFlush(renderer_);  // what is queued with the texture is drawn in the mode it had
            SDL_SetTextureScaleMode(texture, oneToOne ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        }
    }
    const SDL_Color c = sdlColor(tint);
    if (software_ && pictureIntoOutput(texture, dst, c, opaque, part)) return;
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    // Blending is what the software renderer spends most on; opaque pictures skip it.
    SDL_SetTextureBlendMode(texture, opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const SDL_FRect out = toOutput(dst);
    SDL_RenderCopyF(renderer_, texture, part, &out);
}

void Canvas::pictureAroundCore(SDL_Texture* texture, Rect dst, engine::Color tint, const SDL_Rect& part,
                               const SDL_Rect& core) {
    // The core, then the rows above and below it across the whole part, then its sides.
    const int right = core.x + core.w, bottom = core.y + core.h;
    const SDL_Rect pieces[5] = {core,
                                {0, 0, part.w, core.y},
                                {0, bottom, part.w, part.h - bottom},
                                {0, core.y, core.x, core.h},
                                {right, core.y, part.w - right, core.h}};
    for (int i = 0; i < 5; ++i) {
        const SDL_Rect& piece = pieces[i];
        if (piece.w <= 0 || piece.h <= 0) continue;
        const SDL_Rect from{part.x + piece.x, part.y + piece.y, piece.w, piece.h};
        picture(texture,
                {dst.x + static_cast<float>(piece.x), dst.y + static_cast<float>(piece.y), static_cast<float>(piece.w),
                 static_cast<float>(piece.h)},
                tint, i == 0, &from);
    }
}

void Canvas::quad(SDL_Texture* texture, const SDL_FPoint (&corners)[4], engine::Color tint) {
    ++drawCalls_;
    const SDL_Color c = sdlColor(tint);
    if (!texture) texture = white_;  // nullptr with the software renderer: a plain fill
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) vertices[i] = {corners[i], c, uv[i]};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, vertices, 4, indices, 6);
}

void Canvas::useFont(TTF_Font* font, const TextStyle& style, int pixelSize) {
    int& setAt = font == bold_ ? boldSize_ : regularSize_;
    if (setAt != pixelSize) {
        TTF_SetFontSize(font, pixelSize * kTextSupersampling);
        setAt = pixelSize;
    }
    TTF_SetFontWrappedAlign(font, style.align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : style.align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                : TTF_WRAPPED_ALIGN_CENTER);
}

bool Canvas::setLines(TextEntry& entry, std::string_view text, int width, TTF_Font* font, Align align, int firstLine,
                      int endLine, SDL_Color color) {
    const char* terminated = nullptr;
    const int wrapWidth = std::max(width, 1) * kTextSupersampling;
    SDL_Surface* mask = nullptr;
    int maskWidth = 0;  // of the mask SDL2_ttf sets for these lines; what it sets here may be a part of it
    int maskLeft = 0;   // the columns of that mask left of the one set here
    if (firstLine == 0 && endLine == entry.lines) {
        // The key ends with the text: its tail is the text with the terminating zero SDL2_ttf wants.
        terminated = entry.key.c_str() + (entry.key.size() - text.size());
        // SDL2_ttf sets a wrapped text the box's width wide (a left-aligned line alone, its own
        // width): a short label's mask is mostly blank. A line alone is set in its own width, and
        // where SDL2_ttf puts it in the box's mask (maskLeft) keeps it on that mask's grid of blocks.
        if (entry.lines == 1 && text.find_first_of("\r\n") == std::string_view::npos) {
            mask = TTF_RenderUTF8_Solid_Wrapped(font, terminated, kSdlWhite, 0);
            if (mask && mask->w > wrapWidth) {  // SDL2_ttf would cut it at the box's edge
                SDL_FreeSurface(mask);
                mask = nullptr;
            } else if (mask) {
                maskWidth = align == Align::Left ? mask->w : wrapWidth;
                maskLeft = align == Align::Left    ? 0
                           : align == Align::Right ? wrapWidth - mask->w
                                                   : wrapWidth / 2 - mask->w / 2;
            }
        }
        if (!mask) {
            mask = TTF_RenderUTF8_Solid_Wrapped(font, terminated, kSdlWhite, static_cast<Uint32>(wrapWidth));
            maskWidth = mask ? mask->w : 0;
        }
    } else {  // the lines that can be seen, already wrapped
        lines_.clear();
        for (int line = firstLine; line < endLine; ++line) {
            const TextLine& l = wrapped_[static_cast<std::size_t>(line)];
            lines_.append(text.substr(l.begin, l.end - l.begin)).push_back('\n');
        }
        lines_.pop_back();
        terminated = lines_.c_str();
        mask = TTF_RenderUTF8_Solid_Wrapped(font, terminated, kSdlWhite, 0);  // broken at the newlines only
        maskWidth = mask ? mask->w : 0;
    }
    // In the colour baked in, or white for a tint to colour. RGBA like the pictures: SDL blends
    // that format with the same arithmetic on every processor (its ARGB-onto-ARGB blend has MMX
    // and NEON paths that round apart).
    // The first line set starts where it does in the whole text's mask, on the same grid of blocks.
    const int emptyRows = firstLine * maskLineSkip(entry.lineSkip) % kTextSupersampling;
    SDL_Surface* surface = mask ? coverage(mask, emptyRows, maskLeft % kTextSupersampling, color) : nullptr;
    SDL_FreeSurface(mask);
    if (!surface) return false;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, pictureAccess(software_), surface->w, surface->h);
    const bool uploaded = texture && SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch) == 0;
    const int h = surface->h;
    const SDL_Rect ink = inkOf(*surface);
    SDL_FreeSurface(surface);
    if (!uploaded) {
        SDL_DestroyTexture(texture);
        return false;
    }
    SDL_DestroyTexture(entry.texture);
    entry.texture = texture;
    entry.width = (maskWidth + kTextSupersampling - 1) / kTextSupersampling, entry.height = h;
    entry.textureLeft = maskLeft / kTextSupersampling;
    entry.ink = ink;
    entry.firstLine = firstLine, entry.endLine = endLine;
    return true;
}

void Canvas::text(std::string_view text, Rect box, const TextStyle& style) {
    const int pixelSize = static_cast<int>(std::lround(style.size));
    const int width = static_cast<int>(std::min(box.width, static_cast<float>(viewport_.width)));
    if (text.empty() || pixelSize < 1 || width < 1) return;
    // The software renderer's tinted copies are slow: it sets each colour's text in its colour.
    const SDL_Color baked = software_ ? sdlColor(style.color) : kSdlWhite;
    const bool bold = style.bold && bold_ != nullptr;  // else in the regular font until the bold one is there
    key_.clear();
    fmt::format_to(std::back_inserter(key_), "{}/{}/{}/{}/{:02x}{:02x}{:02x}{:02x}/{}", pixelSize, width,
                   static_cast<int>(style.align), bold ? 'b' : 'r', baked.r, baked.g, baked.b, baked.a, text);
    TTF_Font* font = bold ? bold_ : regular_;
    TextEntry* entry = findText(key_);
    const bool known = entry != nullptr;
    if (!known) {
        if (regularIsCut_ && font == regular_ && !hasEveryCharacter(font, text)) {
            textHeld_ = true;  // drawn once the whole font is in, not in the cut's empty boxes
            return;
        }
        auto slot = std::find_if(texts_.begin(), texts_.end(), [](const TextEntry& e) { return !e.texture; });
        if (slot == texts_.end()) slot = texts_.emplace(texts_.end());
        entry = &*slot;
        entry->key = key_;  // into the slot's kept memory when it is big enough
        useFont(font, style, pixelSize);
        wrapLines(font, text, width * kTextSupersampling, wrapped_);
        entry->lines = static_cast<int>(wrapped_.size());
        entry->lineSkip = static_cast<float>(TTF_FontLineSkip(font)) / kTextSupersampling;
        entry->firstLine = entry->endLine = 0;
    }
    // The lines within the viewport, of the whole text centred in the box.
    const float top = box.y + (box.height - entry->lineSkip * static_cast<float>(entry->lines)) / 2;
    if (!std::isfinite(top)) return;
    const auto clampedLine = [&](double line) {
        return static_cast<int>(std::clamp(line, 0.0, static_cast<double>(entry->lines)));
    };
    const int firstLine = clampedLine(std::floor(-top / entry->lineSkip));
    const int endLine =
        std::max(firstLine, clampedLine(std::ceil((static_cast<float>(viewport_.height) - top) / entry->lineSkip)));
    if (firstLine != entry->firstLine || endLine != entry->endLine) {
        if (known) {  // a text taller than the screen, moved: other lines show now
            useFont(font, style, pixelSize);
            wrapLines(font, text, width * kTextSupersampling, wrapped_);
        }
        if (firstLine == endLine || !setLines(*entry, text, width, font, style.align, firstLine, endLine, baked))
            return;
        if (!known) indexText(static_cast<std::size_t>(entry - texts_.data()));
    }
    entry->usedInFrame = frame_;
    const float w = static_cast<float>(entry->width), h = static_cast<float>(entry->height);
    const float x = style.align == Align::Left    ? box.x
                    : style.align == Align::Right ? box.x + box.width - w
                                                  : box.x + (box.width - w) / 2;
    const bool whole = entry->firstLine == 0 && entry->endLine == entry->lines;
    // Set lines start on the whole text's grid of output rows (whole rows, rounded down).
    const int firstRow = entry->firstLine * maskLineSkip(entry->lineSkip) / kTextSupersampling;
    const float y = whole ? box.y + (box.height - h) / 2 : top + static_cast<float>(firstRow);
    // At whole pixels: the text's texture is copied pixel for pixel. Only its ink is drawn: its clear
    // margins (half a short label's box, the rows above and below the letters) would blend to the
    // pixels under them.
    const SDL_Rect& ink = entry->ink;
    if (ink.w == 0) return;
    picture(entry->texture,
            {std::round(x) + static_cast<float>(entry->textureLeft + ink.x), std::round(y) + static_cast<float>(ink.y),
             static_cast<float>(ink.w), static_cast<float>(ink.h)},
            software_ ? engine::kWhite : style.color, false, &ink);
}

std::size_t Canvas::boundaryAt(std::string_view text, Rect box, const TextStyle& style, Point p) {
    const int pixelSize = static_cast<int>(std::lround(style.size));
    const int width = static_cast<int>(std::min(box.width, static_cast<float>(viewport_.width)));
    if (text.empty() || pixelSize < 1 || width < 1) return 0;
    TTF_Font* font = style.bold && bold_ ? bold_ : regular_;
    useFont(font, style, pixelSize);
    wrapLines(font, text, width * kTextSupersampling, wrapped_);
    // Widths in the font's pixels, kTextSupersampling times the output's.
    const auto measure = [&](std::size_t begin, std::size_t end) {
        measured_.assign(text.substr(begin, end - begin));
        int w = 0, h = 0;
        TTF_SizeUTF8(font, measured_.c_str(), &w, &h);
        return static_cast<float>(w);
    };
    // As text() places them: the lines centred in the box, each one aligned in it.
    const float lineSkip = static_cast<float>(TTF_FontLineSkip(font));
    const auto lines = static_cast<float>(wrapped_.size());
    const float top = box.y + (box.height - lineSkip / kTextSupersampling * lines) / 2;
    const float line = std::clamp(std::floor((p.y - top) * kTextSupersampling / lineSkip), 0.0f, lines - 1);
    const TextLine& tapped = wrapped_[static_cast<std::size_t>(line)];
    const float room = box.width * kTextSupersampling - measure(tapped.begin, tapped.end);
    const float x = (p.x - box.x) * kTextSupersampling - (style.align == Align::Left    ? 0.0f
                                                          : style.align == Align::Right ? room
                                                                                        : room / 2);
    // The boundary nearest x: characters are measured from the line's start, kerning and all.
    std::size_t nearest = tapped.begin;
    float distance = std::fabs(x);
    for (std::size_t at = tapped.begin; at < tapped.end;) {
        do ++at;
        while (at < tapped.end && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80);
        const float d = std::fabs(x - measure(tapped.begin, at));
        if (d < distance) nearest = at, distance = d;
    }
    return nearest;
}

}  // namespace host
