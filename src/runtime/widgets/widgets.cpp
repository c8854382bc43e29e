#include "runtime/widgets/widgets.h"

namespace runtime {

void RuntimeImage::describe(engine::ClassBuilder<RuntimeImage>& c) {
    c.setting("color", &RuntimeImage::color_);
    c.setting("picture", &RuntimeImage::picture_);
}

void RuntimeRawImage::describe(engine::ClassBuilder<RuntimeRawImage>& c) {
    c.setting("texture", &RuntimeRawImage::texture_);
}

void RuntimeText::describe(engine::ClassBuilder<RuntimeText>& c) {
    c.setting("text", &RuntimeText::text_);
    c.setting("fontSize", &RuntimeText::fontSize);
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
