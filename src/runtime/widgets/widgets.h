// The runtime's UI widgets: components that a renderer draws in their object's RectTransform.
// Their setters count a change that can be seen (World::visibleChanges) when the value differs;
// the public fields are settings, read from the scene and not changed while it runs.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/class_info.h"
#include "platform/engine/widgets.h"

namespace runtime {

// Settings: "color" (white), "picture" (none: a plain rectangle of the colour).
class RuntimeImage final : public engine::Image {
public:
    static void describe(engine::ClassBuilder<RuntimeImage>& c);

    engine::Color color() const override { return color_; }
    void setColor(engine::Color color) override;
    std::shared_ptr<engine::Texture> picture() const override { return picture_; }

private:
    engine::Color color_ = engine::kWhite;
    std::shared_ptr<engine::Texture> picture_;
};

// Settings: "texture" (none: nothing is drawn); a frame round the picture, while it has pixels,
// so that it reads as a view of its own: "border" (reference pixels outside each edge; 0, none) in "borderColor"
// (white), and "shadow" (reference pixels down that a translucent shadow falls; 0, none). A
// camera texture's new frame counts as a change while the object is active.
class RuntimeRawImage final : public engine::RawImage {
public:
    static constexpr float kMaxFrame = 100.0f;  // reference pixels, for border and shadow

    float border = 0.0f;
    engine::Color borderColor = engine::kWhite;
    float shadow = 0.0f;

    static void describe(engine::ClassBuilder<RuntimeRawImage>& c);

    std::shared_ptr<engine::Texture> texture() const override { return texture_; }
    void setTexture(std::shared_ptr<engine::Texture> texture) override;

protected:
    void onFrame() override;

private:
    std::shared_ptr<engine::Texture> texture_;
    std::uint64_t seenFrame_ = 0;  // of a camera texture: the frame count last seen
};

enum class TextAlignment { Left, Center, Right };

// Settings: "text" (at most kMaxTextCharacters), "fontSize" (reference pixels, 40; from
// kMinFontSize to kMaxFontSize), "color" (black), "alignment" ("left", "center" or "right";
// vertically the text is centred in the rectangle), "announce" (false: whether a screen reader
// is told the text whenever it shows or changes). A scene file with a text or a size past the
// limits is refused.
class RuntimeText final : public engine::Text {
public:
    static constexpr std::size_t kMaxTextCharacters = 1000;
    static constexpr float kMinFontSize = 1.0f, kMaxFontSize = 400.0f;

    float fontSize = 40.0f;
    engine::Color color{0.0f, 0.0f, 0.0f, 1.0f};
    TextAlignment alignment = TextAlignment::Center;
    bool announce = false;

    static void describe(engine::ClassBuilder<RuntimeText>& c);

    const std::string& text() const override { return text_; }
    void setText(std::string text) override;

private:
    std::string text_;
};

// Settings: "aspectMode" ("none", "widthSetsHeight", "heightSetsWidth", "fitInsideParent" or
// "coverParent"; none) and "aspectRatio" (width / height; 1).
class RuntimeAspectRatioFitter final : public engine::AspectRatioFitter {
public:
    static void describe(engine::ClassBuilder<RuntimeAspectRatioFitter>& c);

    float aspectRatio() const override { return ratio_; }
    void setAspectRatio(float widthOverHeight) override;
    engine::AspectMode aspectMode() const override { return mode_; }
    void setAspectMode(engine::AspectMode mode) override;

    // The ratio the layout uses: the last finite, positive one given; NaN before there was one.
    float usableRatio() const { return usable_; }

protected:
    void onCreate() override { setAspectRatio(ratio_); }

private:
    engine::AspectMode mode_ = engine::AspectMode::None;
    float ratio_ = 1.0f;
    float usable_ = NAN;
};

}  // namespace runtime
