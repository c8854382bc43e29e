// The listener's output spectrum over the mixer's recent output, with real transforms
// (runtime/audio/real_fft.h) planned once per size. Main thread; allocates only the first time a size or
// a window is asked for.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "platform/engine/audio.h"
#include "runtime/audio/recent_samples.h"

namespace runtime {

// Window value w(n) of the kind for a transform of m samples (see engine::FftWindow).
float windowValue(engine::FftWindow kind, std::size_t n, std::size_t m);

class OutputSpectrum final : public engine::AudioListener {
public:
    explicit OutputSpectrum(RecentSamples& output);
    ~OutputSpectrum() override;

    void getOutputSpectrum(std::span<float> bands, int channel, engine::FftWindow window) override;

private:
    struct Transform;
    Transform& transformFor(std::size_t bands);

    RecentSamples& output_;
    std::vector<std::unique_ptr<Transform>> transforms_;  // one per size asked for
};

}  // namespace runtime
