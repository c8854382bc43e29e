// What the user sees of the simulated ads, as plain data: the desktop window draws it, tests read
// it. Rectangles are fractions of the screen (0..1) with the origin at the top left.
//
// Drawing order: the banner strip, then the full-screen ad, then the mediation debugger panel.
//   - full-screen ad: cover the screen (dark), write `headline` and `detail` in the middle, draw
//     the close control (an "X") in `closeControl` only when `closable`; a rewarded ad that is
//     not closable yet shows `secondsUntilClosable` (whole seconds, rounded up) there instead.
//   - banner strip: fill `rect` with `background` and write `label` in it.
//   - debugger panel: a list with one line per unit (identifier, kind, state, error code when
//     failed), the privacy flags and the masked key; its close control in `closeControl`.
// Taps go to SimulatedAds::tap(x, y), which closes what the tap hits.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/types.h"

namespace adsim {

inline constexpr engine::Rect kCloseControl{0.86f, 0.02f, 0.12f, 0.07f};  // top right
inline constexpr engine::Rect kBannerStrip{0.1f, 0.94f, 0.8f, 0.06f};     // bottom centre

enum class UnitState { Idle, Loading, Ready, Failed, Showing };

const char* unitStateName(UnitState state);

struct FullScreenAd {
    enum class Kind { Interstitial, Rewarded };
    Kind kind = Kind::Interstitial;
    std::string headline;  // e.g. "Interstitial ad" and the network
    std::string detail;    // the unit identifier or placement, and the reward for a rewarded ad
    bool closable = true;
    float secondsUntilClosable = 0.0f;
    engine::Rect closeControl = kCloseControl;
};

struct BannerStrip {
    std::string label;  // the unit identifier
    engine::Color background;
    engine::Rect rect = kBannerStrip;
};

struct DebuggerUnit {
    std::string unitId;
    std::string kind;  // "interstitial", "rewarded" or "banner"
    UnitState state = UnitState::Idle;
    int errorCode = 0;  // of the last failed load, when the state is Failed
};

struct DebuggerPanel {
    std::string maskedSdkKey;
    bool initialized = false;
    bool ageRestrictedUser = false;
    bool doNotSell = false;
    std::vector<DebuggerUnit> units;  // in the order the units were first used
    engine::Rect closeControl = kCloseControl;
};

// The value in slot, made empty first when there is none: a screen is updated in place.
template <class T>
T& held(std::optional<T>& slot) {
    return slot ? *slot : slot.emplace();
}

struct AdScreen {
    std::optional<BannerStrip> banner;  // while a created banner is shown
    std::optional<FullScreenAd> fullScreen;
    std::optional<DebuggerPanel> debugger;
};

}  // namespace adsim
