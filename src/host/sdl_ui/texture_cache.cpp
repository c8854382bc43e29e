#include "host/sdl_ui/texture_cache.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "host/sdl_ui/canvas.h"
#include "host/sdl_ui/gl_rasteriser.h"
#include "host/sdl_ui/scale_linear.h"

namespace host {

namespace {

// RGBA bytes read as a little-endian word (ABGR) to an ARGB word: red and blue change places
// (the bytes reversed, then turned by one).
std::uint32_t swapRedBlue(std::uint32_t p) { return std::rotr(__builtin_bswap32(p), 8); }

// Four words at a time, in the processor's vector registers where it has them (the vector
// extension of GCC and clang: the same integer results on every processor).
using Words = std::uint32_t __attribute__((vector_size(16)));

Words loadWords(const std::uint32_t* from) {
    Words v;
    std::memcpy(&v, from, sizeof v);
    return v;
}

Words swapRedBlue(Words v) { return (v & 0xff00ff00u) | ((v >> 16) & 0xffu) | ((v & 0xffu) << 16); }

// A row of n words, forwards or backwards, red and blue swapped if asked.
template <bool kSwapRedBlue, bool kBackwards>
void writeRow(const std::uint32_t* line, int n, std::uint32_t* out) {
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        Words v = loadWords(kBackwards ? line + n - x - 4 : line + x);
        if (kBackwards) v = Words{v[3], v[2], v[1], v[0]};
        if (kSwapRedBlue) v = swapRedBlue(v);
        std::memcpy(out + x, &v, sizeof v);
    }
    for (; x < n; ++x) {
        const std::uint32_t p = kBackwards ? line[n - 1 - x] : line[x];
        out[x] = kSwapRedBlue ? swapRedBlue(p) : p;
    }
}

template <bool kSwapRedBlue>
void writeOrientedAs(const std::uint8_t* src, int width, int height, Orientation o, SDL_Rect part, std::uint8_t* dst,
                     int dstPitch) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(src);
    const auto [outWidth, outHeight] = o.size(width, height);
    for (int y = part.y; y < part.y + part.h; ++y) {
        const int row = o.flipY ? outHeight - 1 - y : y;  // which source row (or column, when swapped)
        auto* out = reinterpret_cast<std::uint32_t*>(dst + static_cast<std::ptrdiff_t>(y - part.y) * dstPitch);
        if (!o.swapAxes) {  // along a source row, forwards or backwards: the common case
            const std::uint32_t* line = in + static_cast<std::ptrdiff_t>(row) * width;
            if (o.flipX) writeRow<kSwapRedBlue, true>(line + outWidth - part.x - part.w, part.w, out);
            else writeRow<kSwapRedBlue, false>(line + part.x, part.w, out);
            continue;
        }
        // Down a source column: the source moves by a row each step.
        const std::ptrdiff_t step = o.flipX ? -width : width;
        std::ptrdiff_t index = static_cast<std::ptrdiff_t>(o.flipX ? height - 1 - part.x : part.x) * width + row;
        for (int x = 0; x < part.w; ++x, index += step) out[x] = kSwapRedBlue ? swapRedBlue(in[index]) : in[index];
    }
}

}  // namespace

void writeOrientedScaled(const std::uint8_t* src, int width, int height, Orientation o, int outWidth, int outHeight,
                         SDL_Rect part, std::uint8_t* dst, int dstPitch, bool swapRedBlue) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(src);
    const auto [tw, th] = o.size(width, height);
    const std::uint32_t stepX = (static_cast<std::uint32_t>(tw) << 16) / static_cast<std::uint32_t>(outWidth);
    const std::uint32_t stepY = (static_cast<std::uint32_t>(th) << 16) / static_cast<std::uint32_t>(outHeight);
    // Where each output column reads, from the start of its source line (a row, or a column when
    // the axes swap): the same for every output row, so worked out once.
    std::vector<std::ptrdiff_t> reads(static_cast<std::size_t>(std::max(part.w, 0)));
    for (int x = 0; x < part.w; ++x) {
        const auto ox = static_cast<int>((stepX / 2 + static_cast<std::uint32_t>(part.x + x) * stepX) >> 16);
        const int column = o.flipX ? tw - 1 - ox : ox;
        reads[static_cast<std::size_t>(x)] = o.swapAxes ? static_cast<std::ptrdiff_t>(column) * width : column;
    }
    for (int y = 0; y < part.h; ++y) {
        const auto oy = static_cast<int>((stepY / 2 + static_cast<std::uint32_t>(part.y + y) * stepY) >> 16);
        const int row = o.flipY ? th - 1 - oy : oy;  // as in writeOrientedAs
        const std::uint32_t* line = o.swapAxes ? in + row : in + static_cast<std::ptrdiff_t>(row) * width;
        auto* out = reinterpret_cast<std::uint32_t*>(dst + static_cast<std::ptrdiff_t>(y) * dstPitch);
        if (swapRedBlue)
            for (int x = 0; x < part.w; ++x) out[x] = host::swapRedBlue(line[reads[static_cast<std::size_t>(x)]]);
        else
            for (int x = 0; x < part.w; ++x) out[x] = line[reads[static_cast<std::size_t>(x)]];
    }
}

void writeOriented(const std::uint8_t* src, int width, int height, Orientation o, std::uint8_t* dst, int dstPitch,
                   bool swapRedBlue, std::optional<SDL_Rect> part) {
    const SDL_Point size = o.size(width, height);
    const SDL_Rect whole{0, 0, size.x, size.y};
    if (swapRedBlue) writeOrientedAs<true>(src, width, height, o, part.value_or(whole), dst, dstPitch);
    else writeOrientedAs<false>(src, width, height, o, part.value_or(whole), dst, dstPitch);
}

namespace {

bool textureTooSmall(SDL_Texture* texture, int width, int height) {
    int w = 0, h = 0;
    return SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0 || w < width || h < height;
}

bool operator==(SDL_Color x, SDL_Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }

bool operator==(const Fold& x, const Fold& y) {
    return x.color == y.color && x.area.x == y.area.x && x.area.y == y.area.y && x.area.w == y.area.w &&
           x.area.h == y.area.h;
}

constexpr SDL_Color kUntinted{255, 255, 255, 255};

bool opaquePixels(std::span<const std::uint8_t> rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}

// The largest rectangle of w x h RGBA pixels (rows of w * 4 bytes) whose alphas are all full, found
// row by row as the largest rectangle under the histogram of each column's full pixels up to it.
SDL_Rect largestOpaqueRect(const std::uint8_t* rgba, int w, int h, std::vector<int>& heights, std::vector<int>& stack) {
    heights.assign(static_cast<std::size_t>(w), 0);
    SDL_Rect best{};
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = rgba + static_cast<std::ptrdiff_t>(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            int& column = heights[static_cast<std::size_t>(x)];
            column = row[static_cast<std::ptrdiff_t>(x) * 4 + 3] == 255 ? column + 1 : 0;
        }
        stack.clear();
        for (int x = 0; x <= w; ++x) {
            const int height = x < w ? heights[static_cast<std::size_t>(x)] : 0;
            while (!stack.empty() && heights[static_cast<std::size_t>(stack.back())] >= height) {
                const int tallest = heights[static_cast<std::size_t>(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                if (tallest * (x - left) > best.w * best.h) best = {left, y - tallest + 1, x - left, tallest};
            }
            stack.push_back(x);
        }
    }
    return best;
}

// Whether a picture drawn at width x height pixels is drawn at least its own size both ways.
bool enlarged(const engine::Texture& picture, Orientation orientation, int width, int height) {
    const auto [w, h] = orientation.size(picture.width(), picture.height());
    return width >= w && height >= h;
}

}  // namespace

bool hasPixels(const engine::Texture& picture) {
    const int w = picture.width(), h = picture.height();
    return w > 0 && h > 0 && picture.pixels().size() >= static_cast<std::size_t>(w) * h * 4;
}

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && std::strcmp(info.name, "software") == 0;
    cpuGl_ = !software_ && glRasterisesOnCpu();
}

void TextureCache::writeCamerasInWindowFormat() {
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    const Uint32 format = window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_UNKNOWN};
    // Formats whose words hold red, green and blue where an ARGB word does (the usual window's).
    if (software_ && (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888)) cameraFormat_ = format;
}

TextureCache::~TextureCache() {
    for (Entry& e : entries_) SDL_DestroyTexture(e.texture);
}

TextureCache::Uploaded TextureCache::get(const std::shared_ptr<engine::Texture>& picture, Orientation orientation,
                                         int width, int height, SDL_Color tint, const Fold& fold) {
    if (!picture) return {};
    const auto* camera = dynamic_cast<const engine::CameraTexture*>(picture.get());
    if (camera) {
        const auto [tw, th] = orientation.size(picture->width(), picture->height());
        // The software renderer writes a frame at the size drawn, scaled by the nearest pixel (a
        // pop-up's frame costs its own pixels, not the camera's); so does GL on the CPU for one drawn
        // smaller, whose every pixel it would filter from four texels spread over the whole frame.
        // Else GL scales frames as it draws them.
        const bool smallerOnCpuGl = cpuGl_ && width <= tw && height <= th;
        if ((width == tw && height == th) || (!software_ && !smallerOnCpuGl)) width = height = 0;
    } else if (!software_ && enlarged(*picture, orientation, width, height)) {
        // A GL renderer's own filter enlarges a picture as the scaler would, bilinear between the
        // four pixels round each one's centre (only making it smaller, the filter would skip
        // pixels): a full-screen backdrop is then neither scaled nor uploaded at the screen's size.
        width = height = 0;
    }
    const Fold folded = camera ? fold : Fold{};
    // Tints are baked into the software renderer's stills (its tinted copies are slow); GL tints
    // as it draws.
    const SDL_Color baked = software_ && !camera ? tint : kUntinted;
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.key == picture.get() && e.orientation == orientation && e.storedWidth == width &&
               e.storedHeight == height && e.tint == baked && e.fold == folded && !e.picture.expired();
    });
    bool resized = false;
    if (it == entries_.end() && (width > 0 || camera)) {
        it = resizable(picture.get(), orientation);
        resized = it != entries_.end();
        if (resized) it->storedWidth = width, it->storedHeight = height, it->tint = baked, it->fold = folded;
        if (resized) it->changing = true;
    }
    if (it == entries_.end()) {
        Entry entry;
        entry.picture = picture;
        entry.key = picture.get();
        entry.camera = camera;
        entry.orientation = orientation;
        entry.storedWidth = width, entry.storedHeight = height;
        entry.tint = baked;
        entry.fold = folded;
        entries_.push_back(entry);
        it = entries_.end() - 1;
    }
    it->usedInFrame = frame_;
    const bool stale = resized || !it->texture || it->width != picture->width() || it->height != picture->height() ||
                       (it->camera && it->camera->frameCount() != it->frame);
    if (stale && !upload(*it, *picture)) return {};
    if (stale) it->writes = ++writes_;
    return {it->texture, it->part, it->opaque, !(baked == kUntinted), it->writes, it->core};
}

std::vector<TextureCache::Entry>::iterator TextureCache::resizable(const engine::Texture* picture,
                                                                   Orientation orientation) {
    return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.key == picture && e.orientation == orientation && (e.storedWidth > 0 || e.camera) &&
               e.usedInFrame != frame_ && !e.picture.expired();
    });
}

bool TextureCache::upload(Entry& entry, const engine::Texture& picture) {
    if (!hasPixels(picture)) return false;
    const int w = picture.width(), h = picture.height();
    const auto pixels = picture.pixels();
    if (!entry.camera) return uploadStill(entry, pixels, w, h);
    const auto [tw, th] = entry.orientation.size(w, h);
    const int ow = entry.storedWidth > 0 ? entry.storedWidth : tw,
              oh = entry.storedHeight > 0 ? entry.storedHeight : th;
    if (!entry.texture || entry.width != w || entry.height != h || entry.part.w != ow || entry.part.h != oh) {
        SDL_DestroyTexture(entry.texture);
        entry.texture = SDL_CreateTexture(renderer_, cameraFormat_, SDL_TEXTUREACCESS_STREAMING, ow, oh);
        if (!entry.texture) return false;
        if (software_) SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeNearest);
        entry.width = w, entry.height = h;
        entry.part = {0, 0, ow, oh};
        entry.opaque = true;  // camera pictures are opaque by nature
    }
    entry.frame = entry.camera->frameCount();
    const bool swapRedBlue = cameraFormat_ != SDL_PIXELFORMAT_RGBA32;
    if (ow != tw || oh != th) {  // scaled while written (a fold needs a frame copied pixel for pixel)
        void* locked = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(entry.texture, nullptr, &locked, &pitch) != 0) return false;
        writeOrientedScaled(pixels.data(), w, h, entry.orientation, ow, oh, entry.part,
                            static_cast<std::uint8_t*>(locked), pitch, swapRedBlue);
        SDL_UnlockTexture(entry.texture);
        return true;
    }
    if (entry.orientation == Orientation{} && !swapRedBlue && !entry.fold.any())
        return SDL_UpdateTexture(entry.texture, nullptr, pixels.data(), w * 4) == 0;
    // Turned, converted or folded while written: into the texture's memory, without a copy between.
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(entry.texture, nullptr, &locked, &pitch) != 0) return false;
    auto* out = static_cast<std::uint8_t*>(locked);
    writeOriented(pixels.data(), w, h, entry.orientation, out, pitch, swapRedBlue);
    const SDL_Rect whole = entry.part;
    SDL_Rect area{};
    if (entry.fold.any() && SDL_IntersectRect(&entry.fold.area, &whole, &area))
        blendFill(out, pitch, area, entry.fold.color, !swapRedBlue);
    SDL_UnlockTexture(entry.texture);
    return true;
}

const TextureCache::ScaledCopy* TextureCache::findScaledCopy(const Entry& entry) {
    for (ScaledCopy& c : scaledCopies_)
        if (c.key == entry.key && c.orientation == entry.orientation && c.width == entry.storedWidth &&
            c.height == entry.storedHeight && !c.picture.expired()) {
            c.usedInFrame = frame_;
            return &c;
        }
    return nullptr;
}

const TextureCache::ScaledCopy& TextureCache::makeScaledCopy(const Entry& entry, const std::uint8_t* turned, int tw,
                                                             int th) {
    const int ow = entry.storedWidth, oh = entry.storedHeight;
    const std::size_t bytes = static_cast<std::size_t>(ow) * oh * 4;
    std::size_t kept = 0;
    for (const ScaledCopy& c : scaledCopies_) kept += c.pixels.size();
    auto it = scaledCopies_.end();
    if (kept + bytes > kScaledCopiesBytes && !scaledCopies_.empty())
        it = std::min_element(scaledCopies_.begin(), scaledCopies_.end(),
                              [](const ScaledCopy& a, const ScaledCopy& b) { return a.usedInFrame < b.usedInFrame; });
    else it = scaledCopies_.emplace(scaledCopies_.end());
    it->picture = entry.picture;
    it->key = entry.key;
    it->orientation = entry.orientation;
    it->width = ow, it->height = oh;
    it->usedInFrame = frame_;
    // Room for a pulse's larger sizes: once it has been round, copies are written over, not made.
    if (it->pixels.capacity() < bytes) it->pixels.reserve(bytes + bytes / 4);
    it->pixels.resize(bytes);
    scaleLinear(turned, tw, th, tw * 4, it->pixels.data(), ow, oh, ow * 4);
    it->core = opaqueCore(it->pixels.data(), ow, oh);
    return *it;
}

SDL_Rect TextureCache::opaqueCore(const std::uint8_t* rgba, int w, int h) {
    const SDL_Rect core = largestOpaqueRect(rgba, w, h, coreHeights_, coreStack_);
    return core.w * core.h * 4 >= w * h ? core : SDL_Rect{};
}

bool TextureCache::uploadStill(Entry& entry, std::span<const std::uint8_t> pixels, int w, int h) {
    // Once per still picture, size and tint: turned, scaled smoothly to the size asked for
    // (or found scaled), and tinted.
    const auto [tw, th] = entry.orientation.size(w, h);
    const std::uint8_t* data = pixels.data();
    const int ow = entry.storedWidth > 0 ? entry.storedWidth : tw,
              oh = entry.storedHeight > 0 ? entry.storedHeight : th;
    if (!entry.texture || textureTooSmall(entry.texture, ow, oh)) {
        SDL_DestroyTexture(entry.texture);
        // A picture that changes size gets room to grow: one that pulses then keeps its texture.
        const int cw = entry.changing ? ow + ow / 4 : ow, ch = entry.changing ? oh + oh / 4 : oh;
        entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, pictureAccess(software_), cw, ch);
        if (!entry.texture) return false;
    }
    entry.width = w, entry.height = h;
    entry.part = {0, 0, ow, oh};
    entry.opaque = opaquePixels(pixels) && entry.tint.a == 255;
    const bool scaled = ow != tw || oh != th;
    const ScaledCopy* copy = scaled ? findScaledCopy(entry) : nullptr;
    if (!copy && !(entry.orientation == Orientation{})) {
        turned_.resize(static_cast<std::size_t>(tw) * th * 4);
        writeOriented(pixels.data(), w, h, entry.orientation, turned_.data(), tw * 4);
        data = turned_.data();
    }
    std::vector<std::uint8_t> once;  // a picture drawn at one size keeps no copy: freed when written
    if (scaled && !copy && !entry.changing) {
        once.resize(static_cast<std::size_t>(ow) * oh * 4);
        scaleLinear(data, tw, th, tw * 4, once.data(), ow, oh, ow * 4);
        data = once.data();
    } else if (scaled) {
        if (!copy) copy = &makeScaledCopy(entry, data, tw, th);
        data = copy->pixels.data();
    }
    if (!(entry.tint == kUntinted)) {
        tinted_.resize(static_cast<std::size_t>(ow) * oh * 4);
        bakeTint(data, ow, oh, ow * 4, entry.tint, tinted_.data());
        data = tinted_.data();
    }
    // A tint's full alpha leaves every pixel's alpha as it is: a pulse's core is its scaled copy's,
    // found once a size. A pulse at the picture's own size keeps none (it is there but a frame).
    entry.core = {};
    if (!entry.opaque && entry.tint.a == 255) {
        if (copy) entry.core = copy->core;
        else if (!entry.changing) entry.core = opaqueCore(data, ow, oh);
    }
    return SDL_UpdateTexture(entry.texture, &entry.part, data, ow * 4) == 0;
}

bool TextureCache::opaque(const std::shared_ptr<engine::Texture>& picture) {
    for (Opacity& o : opacities_)
        if (o.key == picture.get() && !o.picture.expired()) {
            o.usedInFrame = frame_;
            return o.opaque;
        }
    const bool found = opaquePixels(picture->pixels());
    opacities_.push_back({picture, picture.get(), found, frame_});
    return found;
}

void TextureCache::releaseAllBut(std::span<const engine::Texture* const> drawn) {
    std::erase_if(entries_, [&](const Entry& e) {
        if (e.usedInFrame == frame_ || std::find(drawn.begin(), drawn.end(), e.key) != drawn.end()) return false;
        SDL_DestroyTexture(e.texture);
        return true;
    });
}

void TextureCache::endFrame() {
    std::erase_if(opacities_, [this](const Opacity& o) { return o.usedInFrame != frame_ || o.picture.expired(); });
    std::erase_if(entries_, [this](const Entry& e) {
        if (e.usedInFrame == frame_ && !e.picture.expired()) return false;
        SDL_DestroyTexture(e.texture);
        return true;
    });
    std::erase_if(scaledCopies_, [this](const ScaledCopy& c) {
        return c.picture.expired() ||
               std::none_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == c.key; });
    });
    ++frame_;
}

}  // namespace host
