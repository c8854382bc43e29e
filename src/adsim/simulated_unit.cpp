/*
 * Models one ad slot with loading, ready and showing flags. load() sets a due time, advance() ends
 * the load once that time has come, and show() spends the ready ad. Time comes only from the
 * caller and chance from a generator seeded per unit, so in one build the same calls give the same
 * outcomes.
 */
#include "adsim/simulated_unit.h"

#include <utility>

namespace adsim {

namespace {

// FNV-1a: each unit draws its own repeatable sequence from the one seed.
std::uint32_t mix(std::uint32_t seed, std::string_view text) {
    std::uint32_t h = 2166136261u ^ seed;
    // The cast keeps a byte above 127 from sign-extending into the upper bits where char is
    // signed.
    for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

}  // namespace

const char* unitStateName(UnitState state) {
    switch (state) {
        case UnitState::Idle: return "idle";
        case UnitState::Loading: return "loading";
        case UnitState::Ready: return "ready";
        case UnitState::Failed: return "failed";
        case UnitState::Showing: return "showing";
    }
    return "?";
}

SimulatedUnit::SimulatedUnit(const UnitBehaviour& behaviour, std::uint32_t seed, std::string_view unitId)
    : behaviour_(behaviour), random_(mix(seed, unitId)) {}

std::optional<LoadOutcome> SimulatedUnit::load(double now) {
    if (ready_) return LoadOutcome{true, 0, 1};
    if (!loading_) {
        loading_ = true;
        // Later requests join the pending load without moving its end: with a latency of 2, loads
        // at 10 and 11 both end at 12, with requests 2.
        loadDue_ = now + behaviour_.loadLatencySeconds;
        requests_ = 0;
    }
    ++requests_;
    return std::nullopt;
}

std::optional<LoadOutcome> SimulatedUnit::advance(double now) {
    if (!loading_ || now < loadDue_) return std::nullopt;
    loading_ = false;
    ready_ = draw(behaviour_.fillRate);
    lastError_ = ready_ ? 0 : behaviour_.loadErrorCode;
    return LoadOutcome{ready_, lastError_, requests_};
}

ShowOutcome SimulatedUnit::show(bool screenFree) {
    if (!ready_) return {false, ads::kErrorNotReady};
    ready_ = false;
    // A covered screen fails before the draw, so it takes no random number.
    if (!screenFree || draw(behaviour_.displayFailureRate)) return {false, behaviour_.displayErrorCode};
    showing_ = true;
    return {true, 0};
}

bool SimulatedUnit::close() { return std::exchange(showing_, false); }

UnitState SimulatedUnit::state() const {
    // Showing is tested first because another ad may load meanwhile.
    if (showing_) return UnitState::Showing;
    if (ready_) return UnitState::Ready;
    if (loading_) return UnitState::Loading;
    return lastError_ != 0 ? UnitState::Failed : UnitState::Idle;
}

bool SimulatedUnit::draw(double rate) {
    if (rate <= 0.0) return false;
    if (rate >= 1.0) return true;
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < rate;
}

}  // namespace adsim
