// UI widgets the components use. Each is a component on a scene object; the runtime lays out
// their rectangles and the renderer draws them.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/types.h"

namespace engine {

// The reference screen that widget lengths are written in: 1080x1920 pixels, portrait. Hosts
// scale it into their screens, keeping its shape (bars where the shapes differ).
inline constexpr int kReferenceWidth = 1080;
inline constexpr int kReferenceHeight = 1920;

// A picture: width and height in pixels, and its pixels as RGBA bytes, rows top first.
class Texture {
public:
    virtual ~Texture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual std::span<const std::uint8_t> pixels() const = 0;
};

// Shows a picture tinted by a colour; without a picture, a rectangle of the colour.
class Image : public Component {
public:
    virtual Color color() const = 0;
    virtual void setColor(Color color) = 0;
    // The picture, or nullptr.
    virtual std::shared_ptr<Texture> picture() const = 0;
};

// Shows a texture as it is (a camera picture, say).
class RawImage : public Component {
public:
    virtual std::shared_ptr<Texture> texture() const = 0;
    virtual void setTexture(std::shared_ptr<Texture> texture) = 0;
};

class Text : public Component {
public:
    virtual const std::string& text() const = 0;
    virtual void setText(std::string text) = 0;
};

// A one-line field the user types into: a tap on it (its "focus" operation) gives it the keys.
class TextField : public Component {
public:
    // The text typed so far, UTF-8.
    virtual const std::string& text() const = 0;
    // Replaces the text (cut to the field's length limit, in characters); the caret goes to its end.
    virtual void setText(std::string text) = 0;
    // Makes this the field that takes typed text and editing keys (and no other one).
    virtual void focus() = 0;
};

// How an aspect-ratio fitter sizes its object's rectangle.
enum class AspectMode {
    None,             // leaves the rectangle as authored
    WidthSetsHeight,  // height = width / ratio
    HeightSetsWidth,  // width = height x ratio
    FitInsideParent,  // the largest rectangle of that ratio inside the parent's
    CoverParent       // the smallest rectangle of that ratio covering the parent's
};

// Keeps its object's rectangle at a width-to-height ratio. A ratio that is not finite or not
// positive is kept as given but leaves the layout as it was with the last usable one.
class AspectRatioFitter : public Component {
public:
    virtual float aspectRatio() const = 0;
    virtual void setAspectRatio(float widthOverHeight) = 0;
    virtual AspectMode aspectMode() const = 0;
    virtual void setAspectMode(AspectMode mode) = 0;
};

}  // namespace engine
