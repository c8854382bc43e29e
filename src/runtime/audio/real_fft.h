// The spectrum of real samples, for one transform size: fill input(), execute(), read output()'s
// bins 0 to size / 2, unnormalised. kissfft's real transform (an even size), on the desktop and in
// the page alike: FFTW's planner brings all its code along (a sixth of the page's program, 2 MB
// resident on the desktop).
#pragma once

#include <complex>
#include <cstddef>
#include <memory>
#include <span>

namespace runtime {

class RealFft {
public:
    explicit RealFft(std::size_t samples);
    ~RealFft();
    RealFft(const RealFft&) = delete;
    RealFft& operator=(const RealFft&) = delete;

    std::span<float> input();
    void execute();
    std::span<const std::complex<float>> output() const;

private:
    struct Plan;
    std::unique_ptr<Plan> plan_;
};

}  // namespace runtime
