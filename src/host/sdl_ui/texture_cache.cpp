#include "host/sdl_ui/texture_cache.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "host/sdl_ui/canvas.h"
#include "host/sdl_ui/scale_linear.h"

namespace host {

namespace {

// RGBA bytes read as a little-endian word (ABGR) to an ARGB word: red and blue change places.
std::uint32_t swapRedBlue(std::uint32_t p) { return (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu); }

template <bool kSwapRedBlue>
void writeOrientedAs(const std::uint8_t* src, int width, int height, Orientation o, std::uint8_t* dst, int dstPitch) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(src);
    const int outWidth = o.swapAxes ? height : width, outHeight = o.swapAxes ? width : height;
    // Walk the output row by row; along a row the source moves by a fixed step.
    const std::ptrdiff_t step = o.swapAxes ? (o.flipX ? -width : width) : (o.flipX ? -1 : 1);
    for (int y = 0; y < outHeight; ++y) {
        const int row = o.flipY ? outHeight - 1 - y : y;  // which source row (or column, when swapped)
        const int firstAlong = o.flipX ? (o.swapAxes ? height : width) - 1 : 0;
        std::ptrdiff_t index = o.swapAxes ? static_cast<std::ptrdiff_t>(firstAlong) * width + row
                                          : static_cast<std::ptrdiff_t>(row) * width + firstAlong;
        auto* out = reinterpret_cast<std::uint32_t*>(dst + static_cast<std::ptrdiff_t>(y) * dstPitch);
        for (int x = 0; x < outWidth; ++x, index += step) out[x] = kSwapRedBlue ? swapRedBlue(in[index]) : in[index];
    }
}

}  // namespace

void writeOriented(const std::uint8_t* src, int width, int height, Orientation o, std::uint8_t* dst, int dstPitch,
                   bool swapRedBlue) {
    if (swapRedBlue) writeOrientedAs<true>(src, width, height, o, dst, dstPitch);
    else writeOrientedAs<false>(src, width, height, o, dst, dstPitch);
}

namespace {

bool textureTooSmall(SDL_Texture* texture, int width, int height) {
    int w = 0, h = 0;
    return SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0 || w < width || h < height;
}

bool operator==(SDL_Color x, SDL_Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }

constexpr SDL_Color kUntinted{255, 255, 255, 255};

bool opaque(std::span<const std::uint8_t> rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && std::strcmp(info.name, "software") == 0;
}

void TextureCache::writeCamerasInWindowFormat() {
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    const Uint32 format = window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_UNKNOWN};
    // Formats whose words hold red, green and blue where an ARGB word does (the usual window's).
    if (software_ && (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888)) cameraFormat_ = format;
}

TextureCache::~TextureCache() {
    for (Entry& e : entries_) SDL_DestroyTexture(e.texture);
    SDL_FreeSurface(scaled_);
}

TextureCache::Uploaded TextureCache::get(const std::shared_ptr<engine::Texture>& picture, Orientation orientation,
                                         int width, int height, SDL_Color tint) {
    if (!picture) return {};
    const auto* camera = dynamic_cast<const engine::CameraTexture*>(picture.get());
    if (camera) width = height = 0;  // camera frames change every time: scaled when drawn
    // Tints are baked into the software renderer's stills (its tinted copies are slow); GL tints
    // as it draws.
    const SDL_Color baked = software_ && !camera ? tint : kUntinted;
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.key == picture.get() && e.orientation == orientation && e.storedWidth == width &&
               e.storedHeight == height && e.tint == baked && !e.picture.expired();
    });
    bool resized = false;
    if (it == entries_.end() && width > 0) {
        it = resizable(picture.get(), orientation);
        resized = it != entries_.end();
        if (resized) it->storedWidth = width, it->storedHeight = height, it->tint = baked;
    }
    if (it == entries_.end()) {
        Entry entry;
        entry.picture = picture;
        entry.key = picture.get();
        entry.camera = camera;
        entry.orientation = orientation;
        entry.storedWidth = width, entry.storedHeight = height;
        entry.tint = baked;
        entries_.push_back(entry);
        it = entries_.end() - 1;
    }
    it->usedInFrame = frame_;
    const bool stale = resized || !it->texture || it->width != picture->width() || it->height != picture->height() ||
                       (it->camera && it->camera->frameCount() != it->frame);
    if (stale && !upload(*it, *picture)) return {};
    return {it->texture, it->part, it->opaque, !(baked == kUntinted)};
}

std::vector<TextureCache::Entry>::iterator TextureCache::resizable(const engine::Texture* picture,
                                                                   Orientation orientation) {
    return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.key == picture && e.orientation == orientation && e.storedWidth > 0 && e.usedInFrame != frame_ &&
               !e.picture.expired();
    });
}

bool TextureCache::upload(Entry& entry, const engine::Texture& picture) {
    const int w = picture.width(), h = picture.height();
    const auto pixels = picture.pixels();
    if (w <= 0 || h <= 0 || pixels.size() < static_cast<std::size_t>(w) * h * 4) return false;
    if (!entry.camera) return uploadStill(entry, pixels, w, h);
    const int tw = entry.orientation.swapAxes ? h : w, th = entry.orientation.swapAxes ? w : h;
    if (!entry.texture || entry.width != w || entry.height != h) {
        SDL_DestroyTexture(entry.texture);
        entry.texture = SDL_CreateTexture(renderer_, cameraFormat_, SDL_TEXTUREACCESS_STREAMING, tw, th);
        if (!entry.texture) return false;
        if (software_) SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeNearest);
        entry.width = w, entry.height = h;
        entry.part = {0, 0, tw, th};
        entry.opaque = true;  // camera pictures are opaque by nature
    }
    entry.frame = entry.camera->frameCount();
    const bool swapRedBlue = cameraFormat_ != SDL_PIXELFORMAT_RGBA32;
    if (entry.orientation == Orientation{} && !swapRedBlue)
        return SDL_UpdateTexture(entry.texture, nullptr, pixels.data(), w * 4) == 0;
    // Turned or converted while written: one pass from the camera's frame into the texture's memory.
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(entry.texture, nullptr, &locked, &pitch) != 0) return false;
    writeOriented(pixels.data(), w, h, entry.orientation, static_cast<std::uint8_t*>(locked), pitch, swapRedBlue);
    SDL_UnlockTexture(entry.texture);
    return true;
}

bool TextureCache::uploadStill(Entry& entry, std::span<const std::uint8_t> pixels, int w, int h) {
    // Once per still picture and size: turned, then scaled smoothly to the size asked for.
    const int tw = entry.orientation.swapAxes ? h : w, th = entry.orientation.swapAxes ? w : h;
    const std::uint8_t* data = pixels.data();
    if (!(entry.orientation == Orientation{})) {
        turned_.resize(static_cast<std::size_t>(tw) * th * 4);
        writeOriented(pixels.data(), w, h, entry.orientation, turned_.data(), tw * 4);
        data = turned_.data();
    }
    const int ow = entry.storedWidth > 0 ? entry.storedWidth : tw,
              oh = entry.storedHeight > 0 ? entry.storedHeight : th;
    if (!entry.texture || textureTooSmall(entry.texture, ow, oh)) {
        SDL_DestroyTexture(entry.texture);
        // A sized picture gets room to grow: one that pulses then keeps its texture.
        const int cw = entry.storedWidth > 0 ? ow + ow / 4 : ow, ch = entry.storedHeight > 0 ? oh + oh / 4 : oh;
        entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, cw, ch);
        if (!entry.texture) return false;
    }
    entry.width = w, entry.height = h;
    entry.part = {0, 0, ow, oh};
    entry.opaque = opaque(pixels) && entry.tint.a == 255;
    const bool tinted = !(entry.tint == kUntinted);
    if (ow == tw && oh == th) {
        if (!tinted) return SDL_UpdateTexture(entry.texture, &entry.part, data, tw * 4) == 0;
        tinted_.resize(static_cast<std::size_t>(tw) * th * 4);
        bakeTint(data, tw, th, tw * 4, entry.tint, tinted_.data());
        return SDL_UpdateTexture(entry.texture, &entry.part, tinted_.data(), tw * 4) == 0;
    }
    if (!scaled_ || scaled_->w < ow || scaled_->h < oh) {
        SDL_FreeSurface(scaled_);
        scaled_ = SDL_CreateRGBSurfaceWithFormat(0, ow + ow / 4, oh + oh / 4, 32, SDL_PIXELFORMAT_RGBA32);
        if (!scaled_) return false;
    }
    auto* scaled = static_cast<std::uint8_t*>(scaled_->pixels);
    scaleLinear(data, tw, th, tw * 4, scaled, ow, oh, scaled_->pitch);
    if (tinted)
        bakeTint(scaled, ow, oh, scaled_->pitch, entry.tint,
                 scaled);  // in place: the tint applies to the scaled pixels
    return SDL_UpdateTexture(entry.texture, &entry.part, scaled_->pixels, scaled_->pitch) == 0;
}

void TextureCache::endFrame() {
    std::erase_if(entries_, [this](const Entry& e) {
        if (e.usedInFrame == frame_ && !e.picture.expired()) return false;
        SDL_DestroyTexture(e.texture);
        return true;
    });
    ++frame_;
}

}  // namespace host
