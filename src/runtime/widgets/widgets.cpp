/*
 * Ties the scene settings of the widgets to their fields and keeps the world's change counts true
 * while they run. A setting with a limit has a check that returns an empty string to accept the
 * value, or the message that refuses it. Setters compare first, store the new value and then count
 * a visible change. Pixels that a camera delivers pass through no setter, so they are polled once
 * a frame and counted apart.
 */
#include "runtime/widgets/widgets.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/camera.h"
#include "runtime/widgets/rect_transform.h"
#include "runtime/world.h"

namespace runtime {

void RuntimeImage::describe(engine::ClassBuilder<RuntimeImage>& c) {
    c.setting("color", &RuntimeImage::color_);
    c.setting("picture", &RuntimeImage::picture_);
}

void RuntimeImage::setColor(engine::Color color) {
    if (color.r == color_.r && color.g == color_.g && color.b == color_.b && color.a == color_.a) return;
    color_ = color;
    noteVisibleChange(*this);
}

void RuntimeRawImage::setTexture(std::shared_ptr<engine::Texture> texture) {
    if (texture == texture_) return;
    texture_ = std::move(texture);
    // Frame counts belong to one camera: kept at 120, the old count would hide a new camera's
    // frame that also happens to be number 120.
    seenFrame_ = 0;
    noteVisibleChange(*this);
}

void RuntimeRawImage::onFrame() {
    // Per-frame calls come after the cameras took in their frames: a new one shows in this frame.
    const auto* camera = dynamic_cast<const engine::CameraTexture*>(texture_.get());
    // The cast gives null both for no texture and for a texture that is not a camera's, so neither
    // costs more than this test.
    if (!camera || camera->frameCount() == seenFrame_) return;
    seenFrame_ = camera->frameCount();
    noteNewPixels(*this);
}

namespace {

std::string refuseFrameWidth(const float& width) {
    // Written as what is accepted, so that NaN, which fails both comparisons, is refused too.
    if (width >= 0.0f && width <= RuntimeRawImage::kMaxFrame) return {};
    return fmt::format("{} is outside 0 to {} reference pixels", width, RuntimeRawImage::kMaxFrame);
}

}  // namespace

void RuntimeRawImage::describe(engine::ClassBuilder<RuntimeRawImage>& c) {
    c.setting("texture", &RuntimeRawImage::texture_);
    c.setting("border", &RuntimeRawImage::border, refuseFrameWidth);
    c.setting("borderColor", &RuntimeRawImage::borderColor);
    c.setting("shadow", &RuntimeRawImage::shadow, refuseFrameWidth);
}

namespace {

std::string refuseLongText(const std::string& text) {
    // Characters, not bytes: every byte but UTF-8's continuation bytes starts one.
    const auto characters = static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    // "é" is the bytes C3 A9: C3 & C0 is C0 and counts, A9 & C0 is 80 and does not, so it is one
    // character.
    if (characters <= RuntimeText::kMaxTextCharacters) return {};
    return fmt::format("a text of {} characters is longer than the {} a Text may show", characters,
                       RuntimeText::kMaxTextCharacters);
}

std::string refuseFontSize(const float& size) {
    if (size >= RuntimeText::kMinFontSize && size <= RuntimeText::kMaxFontSize) return {};
    return fmt::format("the font size {} is outside {} to {} reference pixels", size, RuntimeText::kMinFontSize,
                       RuntimeText::kMaxFontSize);
}

}  // namespace

std::string RectTransform::refuseSize(const engine::Vec3& size) {
    // The magnitude is tested, so negative sizes pass within the same limit; z is not looked at.
    if (std::fabs(size.x) <= kMaxSize && std::fabs(size.y) <= kMaxSize) return {};
    return fmt::format("the size ({}, {}) is outside -{} to {} reference pixels", size.x, size.y, kMaxSize, kMaxSize);
}

void RuntimeText::describe(engine::ClassBuilder<RuntimeText>& c) {
    c.setting("text", &RuntimeText::text_, refuseLongText);
    c.setting("fontSize", &RuntimeText::fontSize, refuseFontSize);
    c.setting("color", &RuntimeText::color);
    c.setting("announce", &RuntimeText::announce);
    c.choice("alignment", &RuntimeText::alignment,
             {{"left", TextAlignment::Left}, {"center", TextAlignment::Center}, {"right", TextAlignment::Right}});
}

void RuntimeText::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    noteVisibleChange(*this);
}

void RuntimeAspectRatioFitter::describe(engine::ClassBuilder<RuntimeAspectRatioFitter>& c) {
    using engine::AspectMode;
    c.choice("aspectMode", &RuntimeAspectRatioFitter::mode_,
             {{"none", AspectMode::None},
              {"widthSetsHeight", AspectMode::WidthSetsHeight},
              {"heightSetsWidth", AspectMode::HeightSetsWidth},
              {"fitInsideParent", AspectMode::FitInsideParent},
              {"coverParent", AspectMode::CoverParent}});
    // Fills ratio_ alone; onCreate passes it through setAspectRatio, which is what sets usable_.
    c.setting("aspectRatio", &RuntimeAspectRatioFitter::ratio_);
}

void RuntimeAspectRatioFitter::setAspectRatio(float widthOverHeight) {
    ratio_ = widthOverHeight;
    // ratio_ keeps whatever was given, but the layout's ratio moves only for a usable value: after
    // 1.5 and then 0, aspectRatio() is 0 and usableRatio() still 1.5. usable_ starts as NaN, which
    // equals nothing, so the first good ratio is always taken.
    if (!std::isfinite(widthOverHeight) || widthOverHeight <= 0.0f || widthOverHeight == usable_) return;
    usable_ = widthOverHeight;
    noteVisibleChange(*this);
}

void RuntimeAspectRatioFitter::setAspectMode(engine::AspectMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    noteVisibleChange(*this);
}

}  // namespace runtime
