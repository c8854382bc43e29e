// Records that the ad SDKs pass with their events, and their error codes.
#pragma once

#include <string>

namespace ads {

// Error codes of the first SDK's load-failed and display-failed events.
inline constexpr int kErrorNoFill = 100;          // the network had no ad for the unit
inline constexpr int kErrorNetwork = 101;         // the network could not be reached
inline constexpr int kErrorNotInitialized = 102;  // a load before a successful initialisation
inline constexpr int kErrorNotReady = 200;        // a show of a unit with no ad ready
inline constexpr int kErrorDisplayFailed = 201;   // the ad was ready but could not be displayed

// What the first SDK passes with its initialised event.
struct SdkConfiguration {
    std::string countryCode;  // two letters, where the SDK thinks the user is
    bool testMode = false;    // true when ads come from a simulated network
};

// The ad an event is about.
struct AdInfo {
    std::string adUnitId;
    std::string networkName;
    double revenue = 0.0;  // in the app's currency; 0 when unknown
};

// Why a display failed (first SDK).
struct ErrorInfo {
    int code = 0;
    std::string message;
};

// What a watched rewarded ad grants.
struct Reward {
    std::string label;
    int amount = 0;
};

// Why a show failed (second SDK).
struct SecondSdkError {
    int code = 0;
    std::string description;
};

}  // namespace ads
