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

// A picture: width and height in pixels, and its pixels as RGBA bytes, rows top first.
class Texture {
public:
    virtual ~Texture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual std::span<const std::uint8_t> pixels() const = 0;
};

// Shows a picture tinted by a colour.
class Image : public Component {
public:
    virtual Color color() const = 0;
    virtual void setColor(Color color) = 0;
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

// Keeps its object's rectangle at a width-to-height ratio.
class AspectRatioFitter : public Component {
public:
    virtual float aspectRatio() const = 0;
    virtual void setAspectRatio(float widthOverHeight) = 0;
};

}  // namespace engine
