// The first ad SDK over a simulated network. Operations are called on the main thread, and
// advance() once per frame ends the loads and the initialisation that are due. Events are raised
// one at a time, in the order they arose: on the SDK's own delivery thread, or (where there are
// no threads, as in a browser) by whoever calls deliverQueued() from outside the frame loop.
//
// It refuses a key that is not 86 letters, digits, '-' and '_' (a logged error; nothing is
// initialised, and every load then fails with kErrorNotInitialized).
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "adsim/ad_screen.h"
#include "adsim/network_settings.h"
#include "adsim/simulated_unit.h"
#include "platform/ads/first_sdk.h"
#include "platform/engine/services.h"

namespace adsim {

// Who raises the events: the SDK's own thread, or the caller of deliverQueued().
enum class EventDelivery { OwnThread, Polled };

class SimulatedFirstSdk final : public ads::FirstSdk {
public:
    SimulatedFirstSdk(const AdNetworkSettings& settings, engine::Log& log,
                      EventDelivery delivery = EventDelivery::OwnThread);
    // Delivers the events still queued, then stops the delivery thread.
    ~SimulatedFirstSdk() override;

    void setSdkKey(const std::string& key) override { key_ = key; }
    void setAgeRestrictedUser(bool ageRestricted) override { ageRestricted_ = ageRestricted; }
    void setDoNotSell(bool doNotSell) override { doNotSell_ = doNotSell; }
    void initialize(const std::vector<std::string>& adUnitIds) override;
    void loadInterstitial(const std::string& unitId) override { load(Kind::Interstitial, unitId); }
    bool isInterstitialReady(const std::string& unitId) override;
    void showInterstitial(const std::string& unitId) override { show(Kind::Interstitial, unitId); }
    void loadRewardedAd(const std::string& unitId) override { load(Kind::Rewarded, unitId); }
    bool isRewardedAdReady(const std::string& unitId) override;
    void showRewardedAd(const std::string& unitId) override { show(Kind::Rewarded, unitId); }
    void createBanner(const std::string& unitId, ads::BannerPosition position) override;
    void setBannerBackgroundColor(const std::string& unitId, engine::Color color) override;
    void showBanner(const std::string& unitId) override;
    void hideBanner(const std::string& unitId) override;
    void showMediationDebugger() override { debuggerOpen_ = true; }
    ads::FirstSdkEvents& events() override { return events_; }

    // Main thread, once per frame, with the app time in seconds.
    void advance(double now);
    // Blocks until every event raised so far has been delivered (Polled: delivers them now).
    void waitUntilDelivered();
    // Polled: raises the queued events, in order, on the calling thread (a timer's, not inside a
    // frame). With its own thread it does nothing.
    void deliverQueued();
    // Polled: called when an event is queued while none was waiting, so that the caller can set a
    // timer for deliverQueued() only when something is due (on the main thread, inside a frame).
    void setOnQueued(std::function<void()> onQueued) { onQueued_ = std::move(onQueued); }

    // Brings screen's banner, full-screen ad and debugger panel up to what the user sees now.
    void updateScreen(AdScreen& screen) const;
    // The user pressed the full-screen ad's close control; false when there is none or a
    // rewarded ad cannot be closed yet.
    bool closeFullScreenAd();
    bool closeDebugger() { return std::exchange(debuggerOpen_, false); }

private:
    enum class Kind { Interstitial, Rewarded };
    struct Unit {
        Kind kind;
        std::string id;
        SimulatedUnit sim;
    };
    struct Banner {
        std::string id;
        ads::BannerPosition position;
        engine::Color background{0.0f, 0.0f, 0.0f, 1.0f};
        bool visible = false;
    };
    struct Showing {
        Unit* unit;
        double shownAt;
    };

    Unit& unit(Kind kind, const std::string& id);
    Unit* findUnit(Kind kind, const std::string& id);
    Banner* findBanner(const std::string& id, const char* operation);
    void load(Kind kind, const std::string& id);
    void show(Kind kind, const std::string& id);
    void report(const Unit& unit, const LoadOutcome& outcome);
    // Queues an event for the delivery thread.
    void deliver(std::function<void()> raise);
    void deliveryLoop();

    FirstSdkSettings settings_;
    std::uint32_t seed_;
    engine::Log& log_;
    ads::FirstSdkEvents events_;
    std::string key_;
    bool ageRestricted_ = false;
    bool doNotSell_ = false;
    bool initRequested_ = false;  // with a well-formed key
    bool initPending_ = false;
    bool initialized_ = false;
    double initDue_ = 0.0;
    double now_ = 0.0;
    std::vector<std::unique_ptr<Unit>> units_;  // in the order of first use
    std::vector<Banner> banners_;
    std::optional<Showing> showing_;
    bool debuggerOpen_ = false;

    std::mutex mutex_;  // guards the delivery queue
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> queue_;
    bool delivering_ = false;
    bool stopping_ = false;
    std::thread thread_;  // not started when Polled
    std::function<void()> onQueued_;
};

}  // namespace adsim
