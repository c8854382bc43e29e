/*
 * Plays an interstitial-only ad SDK on top of one SimulatedUnit. A pending load ends, and failed
 * shows are raised as events, only in dispatchFrame(), which the dispatch component calls each
 * frame. That component exists once facade() has been called, and loads are accepted once
 * initialize() has run. showingPlacement_ is set from a successful show until the user closes the
 * ad, and also tells that the screen is taken.
 */
#include "adsim/simulated_second_sdk.h"

#include <stdexcept>
#include <utility>

namespace adsim {

SimulatedSecondSdk::SimulatedSecondSdk(const AdNetworkSettings& settings, engine::Engine& engine)
    : engine_(engine), unit_(settings.secondSdk.interstitial, settings.seed, "second ad SDK interstitial") {}

ads::SecondSdkFacade& SimulatedSecondSdk::facade() {
    if (!created_) {
        created_ = true;
        engine::ObjectRef dispatch = engine_.objects().create(std::string(ads::kEventDispatchObjectName), true);
        if (!engine_.objects().addComponent(dispatch, "SecondSdkEventDispatch"))
            throw std::logic_error("SecondSdkEventDispatch is not registered: call adsim::addClasses");
    }
    return *this;
}

void SimulatedSecondSdk::initialize(const std::string&, const std::vector<std::string>&) { initialized_ = true; }

void SimulatedSecondSdk::loadInterstitial() {
    if (!initialized_) {
        engine_.log().warning("second ad SDK: loadInterstitial before initialisation; nothing loads");
        return;
    }
    unit_.load(engine_.time().now());  // the SDK reports no load events; readiness tells
}

void SimulatedSecondSdk::showInterstitial(const std::string& placement) {
    // Only this SDK's own ad counts as covering the screen. A second show while one is up still
    // uses up a ready ad and fails with the display error.
    const ShowOutcome outcome = unit_.show(!showingPlacement_.has_value());
    if (outcome.displayed) {
        showingPlacement_ = placement;
    } else {
        queued_.push_back(
            {outcome.errorCode, outcome.errorCode == ads::kErrorNotReady ? "not ready" : "display failed"});
    }
}

void SimulatedSecondSdk::dispatchFrame() {
    unit_.advance(engine_.time().now());
    // The queue is emptied before raising, so a handler that calls showInterstitial() again cannot
    // grow the list being walked; its failure waits for the next dispatch.
    for (const ads::SecondSdkError& error : std::exchange(queued_, {})) events_.interstitialShowFailed.raise(error);
}

bool SimulatedSecondSdk::closeFullScreenAd() {
    if (!showingPlacement_) return false;
    unit_.close();
    showingPlacement_.reset();
    return true;
}

void SimulatedSecondSdk::updateScreen(AdScreen& screen) const {
    if (!showingPlacement_) return;
    FullScreenAd& ad = held(screen.fullScreen);
    ad.kind = FullScreenAd::Kind::Interstitial;
    ad.headline = "Interstitial ad (second ad SDK)";
    ad.detail = *showingPlacement_;
    ad.closable = true;
    ad.secondsUntilClosable = 0.0f;
    ad.closeControl = kCloseControl;
}

void SecondSdkEventDispatch::onFrame() { engine().service<SimulatedSecondSdk>().dispatchFrame(); }

}  // namespace adsim
