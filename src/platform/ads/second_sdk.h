// The second ad SDK: one interstitial, reached through a process-wide facade. The facade's first
// use creates the SDK's event-dispatch object, a scene object named kEventDispatchObjectName
// that survives scene loads; the SDK raises its events through it, in the frame loop.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/event.h"
#include "platform/ads/records.h"

namespace ads {

inline constexpr std::string_view kEventDispatchObjectName = "SecondAdSdkEventDispatch";

struct SecondSdkEvents {
    Event<SecondSdkError> interstitialShowFailed;
};

// The facade. Main thread only.
class SecondSdkFacade {
public:
    virtual ~SecondSdkFacade() = default;
    virtual void initialize(const std::string& appKey, const std::vector<std::string>& adUnits) = 0;
    virtual bool isInterstitialReady() = 0;
    virtual void loadInterstitial() = 0;
    // A show with nothing ready raises interstitialShowFailed.
    virtual void showInterstitial(const std::string& placement) = 0;
    virtual SecondSdkEvents& events() = 0;
};

// The service through which the facade is obtained.
class SecondSdk {
public:
    virtual ~SecondSdk() = default;
    // The facade; the first call creates it and the event-dispatch object.
    virtual SecondSdkFacade& facade() = 0;
};

}  // namespace ads
