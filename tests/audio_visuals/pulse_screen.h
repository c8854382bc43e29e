// A screen for the audio-reactive components: a level object carrying AudioSpectrum over a
// listener whose band 0 the test sets frame by frame, and a "Pulse" object with an Image.
#pragma once

#include <algorithm>
#include <string>

#include "audio_visuals/classes.h"
#include "platform/engine/audio.h"
#include "support/test_runtime.h"

namespace testing_support {

// Band 0 as the test sets it; every other band 0.125. Remembers what it was asked for.
struct ScriptedListener final : engine::AudioListener {
    void getOutputSpectrum(std::span<float> bands, int askedChannel, engine::FftWindow askedWindow) override {
        std::fill(bands.begin(), bands.end(), 0.125f);
        if (!bands.empty()) bands[0] = band0;
        size = bands.size();
        channel = askedChannel;
        window = askedWindow;
    }
    float band0 = 0.0f;
    std::size_t size = 0;
    int channel = -1;
    engine::FftWindow window = engine::FftWindow::Rectangular;
};

class PulseScreen {
public:
    // pulse: the class and settings of the component on "Pulse"; image: the Image's settings,
    // or empty for an object without one.
    void load(const std::string& cls, const std::string& settings,
              const std::string& image = R"({"color": [0, 0, 0, 1]})", const std::string& scale = "[1, 1, 1]") {
        audio_visuals::addClasses(rt.classes());
        const std::string imageComponent = image.empty() ? "" : R"({"class": "Image", "settings": )" + image + "},";
        rt.addScene("S", R"({"objects": [
            {"name": "Level", "components": [{"class": "AudioSpectrum"}]},
            {"name": "Pulse", "scale": )" +
                             scale + R"(, "components": [)" + imageComponent + R"({"class": ")" + cls +
                             R"(", "settings": )" + settings + "}]}]}");
        rt->provide<engine::AudioListener>(listener);
        ASSERT_TRUE(rt->loadScene("S"));
    }

    // One frame in which the level is 100 x band0; true when it logged a beat.
    bool frame(float band0) {
        listener.band0 = band0;
        const auto before = beats();
        rt->step();
        return beats() > before;
    }
    std::size_t beats() {
        const auto infos = rt.infos();
        return static_cast<std::size_t>(std::count(infos.begin(), infos.end(), "beat"));
    }
    engine::Color color() { return rt.component<engine::Image>("Pulse").color(); }
    void setColor(engine::Color c) { rt.component<engine::Image>("Pulse").setColor(c); }
    engine::Vec3 scale() { return rt.object("Pulse").localScale(); }

    ScriptedListener listener;
    TestRuntime rt{0.1f};
};

}  // namespace testing_support
