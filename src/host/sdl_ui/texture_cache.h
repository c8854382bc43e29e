// The renderer's copies of the app's pictures. Still pictures are uploaded once; camera
// textures again whenever a new frame has arrived. For the software renderer, whose scaled
// copies are slow, a picture can be turned and flipped while it is written into its texture,
// and a still one stored at the size it is drawn and with its tint baked in, so drawing it is a
// plain copy; camera pictures there are written at the size they are drawn, scaled by the nearest
// pixel, and with GL on the CPU too when drawn smaller (the pop-up).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/engine/camera.h"

namespace host {

// How a picture is written into its texture: first swap the axes (a quarter turn with a
// mirror), then mirror left-right and/or top-bottom.
struct Orientation {
    bool swapAxes = false;
    bool flipX = false;
    bool flipY = false;
    // The size of a width x height picture once oriented.
    SDL_Point size(int width, int height) const {
        return swapAxes ? SDL_Point{height, width} : SDL_Point{width, height};
    }
    friend bool operator==(const Orientation&, const Orientation&) = default;
};

// Writes width x height RGBA pixels oriented into dst (rows of dstPitch bytes). With swapAxes
// dst holds height x width pixels. swapRedBlue: written as 32-bit XRGB/ARGB words instead. part:
// only that part of the oriented picture, dst pointing at its top-left pixel.
void writeOriented(const std::uint8_t* src, int width, int height, Orientation o, std::uint8_t* dst, int dstPitch,
                   bool swapRedBlue = false, std::optional<SDL_Rect> part = std::nullopt);
// The same picture oriented and scaled to outWidth x outHeight by the nearest pixel, picked as SDL's
// software renderer picks them (16.16 fixed-point steps, starting half a step in): only the part of
// that output given, dst pointing at the part's top-left pixel.
void writeOrientedScaled(const std::uint8_t* src, int width, int height, Orientation o, int outWidth, int outHeight,
                         SDL_Rect part, std::uint8_t* dst, int dstPitch, bool swapRedBlue = false);

// A translucent colour laid over a rectangle of a camera picture as its frame is written into the
// texture, with the arithmetic of SDL's software blended fill: the fill drawn next over the
// picture is then left out, and its pixels come out the same. None when the area is empty.
struct Fold {
    SDL_Color color{0, 0, 0, 0};
    SDL_Rect area{};  // in the texture's pixels
    bool any() const { return area.w > 0 && area.h > 0; }
};

// How still pictures' and texts' textures are made: with the software renderer streaming, whose
// pixels the canvas reads in place to blend them itself (its streaming textures are the same
// memory as its static ones); else static.
inline SDL_TextureAccess pictureAccess(bool software) {
    return software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
}

// Whether a picture has the pixels its size needs (else it is not drawn).
bool hasPixels(const engine::Texture& picture);

class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    struct Uploaded {
        SDL_Texture* texture = nullptr;  // nullptr while the picture has no pixels
        SDL_Rect part{};                 // the part of the texture that shows the picture
        bool opaque = false;             // every pixel has full alpha: it can be drawn without blending
        bool tinted = false;             // the tint asked for is in its pixels: it is drawn untinted
        std::uint64_t writes = 0;        // grows whenever the texture's pixels are written
        // Of a still picture that is not opaque, stored at a size asked for: a rectangle of the part
        // (from its top-left) whose pixels all have full alpha, the largest there is when it is a
        // quarter of the part or more (the inside of a disc or a pill); else empty.
        SDL_Rect core{};
    };
    // The texture showing the picture as oriented; a still picture at width x height pixels when
    // they are given (not 0; with a GL renderer only when smaller than the picture, which it
    // enlarges itself), and with the software renderer tinted; a camera picture with the fold
    // laid over it, and at that size too (with GL only when smaller and drawn on the CPU). A picture drawn at a new
    // size, tint or fold each frame (a pulse) reuses the texture it had at the last one when that
    // is big enough.
    Uploaded get(const std::shared_ptr<engine::Texture>& picture, Orientation orientation = {}, int width = 0,
                 int height = 0, SDL_Color tint = {255, 255, 255, 255}, const Fold& fold = {});
    // Whether every pixel of a still picture has full alpha: found once while it is drawn, so a
    // picture can be known to hide what is under it before any texture is made.
    bool opaque(const std::shared_ptr<engine::Texture>& picture);
    // Releases, before a frame fetches its textures, those of pictures it neither has drawn nor
    // will draw (drawn: those it will fetch): a picture just hidden (a backdrop under a camera's
    // first frame) gives its memory back before the one over it takes as much.
    void releaseAllBut(std::span<const engine::Texture* const> drawn);
    // Ends a frame: releases textures of pictures that were not drawn in it.
    void endFrame();
    // With the software renderer in a window: camera frames are written into textures of the
    // window's pixel format (XRGB or ARGB words), so SDL copies them without converting each
    // pixel. Headless output keeps RGBA textures (its golden frames are made with them).
    void writeCamerasInWindowFormat();

private:
    struct Entry {
        std::weak_ptr<engine::Texture> picture;  // a dead one means the address may be reused
        const engine::Texture* key = nullptr;
        const engine::CameraTexture* camera = nullptr;
        Orientation orientation;
        int storedWidth = 0, storedHeight = 0;  // the size asked for, or 0 for the picture's own
        SDL_Color tint{255, 255, 255, 255};     // baked into the pixels
        Fold fold;                              // a camera's, laid over its frames
        bool changing = false;                  // drawn at another size, tint or fold since made (a pulse)
        SDL_Texture* texture = nullptr;
        SDL_Rect part{};  // of the texture, which may be bigger
        bool opaque = false;
        SDL_Rect core{};
        int width = 0, height = 0;  // of the picture when uploaded
        std::uint64_t frame = 0;    // camera frame uploaded
        std::uint64_t usedInFrame = 0;
        std::uint64_t writes = 0;  // writes_ when last written
    };
    bool upload(Entry& entry, const engine::Texture& picture);
    bool uploadStill(Entry& entry, std::span<const std::uint8_t> pixels, int width, int height);
    // An entry of the same picture and orientation at another size, tint or fold, not drawn yet
    // this frame.
    std::vector<Entry>::iterator resizable(const engine::Texture* picture, Orientation orientation);

    // A still picture that changes size, scaled to one size before its tint: a pulse coming back
    // to a size finds it scaled. Kept while the picture is drawn, up to kScaledCopiesBytes in all (the least
    // recently used one is written over).
    struct ScaledCopy {
        std::weak_ptr<engine::Texture> picture;
        const engine::Texture* key = nullptr;
        Orientation orientation;
        int width = 0, height = 0;
        std::vector<std::uint8_t> pixels;  // RGBA, rows of width * 4 bytes
        SDL_Rect core{};                   // as Uploaded::core, found once for this size
        std::uint64_t usedInFrame = 0;
    };
    // The ringing pulse's dozen sizes round 250 pixels fit (3 MB), so once round it scales nothing.
    static constexpr std::size_t kScaledCopiesBytes = 4u << 20;
    // The entry's picture at its stored size, when scaled before; else nullptr.
    const ScaledCopy* findScaledCopy(const Entry& entry);
    // The entry's picture (its pixels given turned, tw x th) scaled to its stored size, kept.
    const ScaledCopy& makeScaledCopy(const Entry& entry, const std::uint8_t* turned, int tw, int th);
    // The opaque core of w x h RGBA pixels as Uploaded::core has it.
    SDL_Rect opaqueCore(const std::uint8_t* rgba, int w, int h);

    struct Opacity {
        std::weak_ptr<engine::Texture> picture;
        const engine::Texture* key = nullptr;
        bool opaque = false;
        std::uint64_t usedInFrame = 0;
    };

    SDL_Renderer* renderer_;
    bool software_;
    bool cpuGl_;  // GL drawn by Mesa's CPU rasteriser
    Uint32 cameraFormat_ = SDL_PIXELFORMAT_RGBA32;
    std::vector<Entry> entries_;
    std::uint64_t frame_ = 1;
    std::uint64_t writes_ = 0;  // textures written so far
    // Kept between uploads so that uploading a still picture again allocates nothing once big enough.
    std::vector<std::uint8_t> turned_;
    std::vector<std::uint8_t> tinted_;
    std::vector<int> coreHeights_, coreStack_;  // for finding an opaque core
    std::vector<ScaledCopy> scaledCopies_;
    std::vector<Opacity> opacities_;  // of the pictures asked about in this frame or the last
};

}  // namespace host
