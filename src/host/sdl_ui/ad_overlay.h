// The simulated ads as the user sees them: the banner strip over the app, a full-screen ad with
// its close control (or the seconds until a rewarded ad can be closed), and the mediation
// debugger's panel. Full-screen ads and the panel are modal; the banner is not.
#pragma once

#include <string>
#include <vector>

#include "adsim/simulated_ads.h"
#include "host/sdl_ui/overlay.h"

namespace host {

class AdOverlay final : public Overlay {
public:
    explicit AdOverlay(adsim::SimulatedAds& ads) : ads_(ads) {}

    bool modal() const override;
    void draw(Canvas& canvas, int pressed) override;
    // A digest of the ads' screen as drawn: the banner, the full-screen ad (its countdown in whole
    // seconds) and the debugger's lines.
    std::uint64_t look() const override;
    // The close control, while there is one to press.
    std::span<const OverlayButton> buttons() const override;
    void activate(int index) override;
    // Escape closes what can be closed.
    void key(Key key) override;

private:
    adsim::SimulatedAds& ads_;
    mutable std::vector<OverlayButton> buttons_;  // rebuilt from the ads' screen when asked
    // Text written each frame, kept so that their memory is reused.
    std::string text_;
    std::vector<std::string> lines_;
};

}  // namespace host
