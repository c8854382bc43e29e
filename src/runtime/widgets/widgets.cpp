#include "runtime/widgets/widgets.h"

#include <fmt/format.h>

#include <algorithm>

namespace runtime {

void RuntimeImage::describe(engine::ClassBuilder<RuntimeImage>& c) {
    c.setting("color", &RuntimeImage::color_);
    c.setting("picture", &RuntimeImage::picture_);
}

void RuntimeRawImage::describe(engine::ClassBuilder<RuntimeRawImage>& c) {
    c.setting("texture", &RuntimeRawImage::texture_);
}

namespace {

std::string refuseLongText(const std::string& text) {
    // Characters, not bytes: every byte but UTF-8's continuation bytes starts one.
    const auto characters = static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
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

void RuntimeText::describe(engine::ClassBuilder<RuntimeText>& c) {
    c.setting("text", &RuntimeText::text_, refuseLongText);
    c.setting("fontSize", &RuntimeText::fontSize, refuseFontSize);
    c.setting("color", &RuntimeText::color);
    c.choice("alignment", &RuntimeText::alignment,
             {{"left", TextAlignment::Left}, {"center", TextAlignment::Center}, {"right", TextAlignment::Right}});
}

void RuntimeAspectRatioFitter::describe(engine::ClassBuilder<RuntimeAspectRatioFitter>& c) {
    using engine::AspectMode;
    c.choice("aspectMode", &RuntimeAspectRatioFitter::mode_,
             {{"none", AspectMode::None},
              {"widthSetsHeight", AspectMode::WidthSetsHeight},
              {"heightSetsWidth", AspectMode::HeightSetsWidth},
              {"fitInsideParent", AspectMode::FitInsideParent},
              {"coverParent", AspectMode::CoverParent}});
    c.setting("aspectRatio", &RuntimeAspectRatioFitter::ratio_);
}

void RuntimeAspectRatioFitter::setAspectRatio(float widthOverHeight) {
    ratio_ = widthOverHeight;
    if (std::isfinite(widthOverHeight) && widthOverHeight > 0.0f) usable_ = widthOverHeight;
}

}  // namespace runtime
