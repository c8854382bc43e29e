// One simulated ad unit. A load ends after the unit's latency, filled or failed as the seeded
// draw decides, and reports one outcome per load request made meanwhile; a load while an ad is
// ready ends at once. A ready ad shows once; a failed display uses it up too. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

#include "adsim/ad_screen.h"
#include "adsim/network_settings.h"

namespace adsim {

struct LoadOutcome {
    bool loaded = false;
    int errorCode = 0;  // when not loaded
    int requests = 1;   // load requests that this outcome answers
};

struct ShowOutcome {
    bool displayed = false;
    int errorCode = 0;  // when not displayed
};

class SimulatedUnit {
public:
    SimulatedUnit(const UnitBehaviour& behaviour, std::uint32_t seed, std::string_view unitId);

    // A load request at `now` (app seconds); an outcome at once when an ad is ready already.
    std::optional<LoadOutcome> load(double now);
    // The load that has ended by `now`, if any.
    std::optional<LoadOutcome> advance(double now);
    // A show request: the ready ad is used up, displayed or failed (always failed when another
    // ad covers the screen).
    ShowOutcome show(bool screenFree);
    // The user closed the ad that was showing; false when none was.
    bool close();

    bool ready() const { return ready_; }
    bool showing() const { return showing_; }
    UnitState state() const;
    int lastErrorCode() const { return lastError_; }

private:
    bool draw(double rate);

    UnitBehaviour behaviour_;
    std::mt19937 random_;
    bool loading_ = false;
    double loadDue_ = 0.0;
    int requests_ = 0;
    bool ready_ = false;
    bool showing_ = false;
    int lastError_ = 0;
};

}  // namespace adsim
