// A call asked for at start: --call NAME --in SECONDS on the desktop, ?call=NAME&in=SECONDS on
// the page (and its launcher shortcuts). Checked here in form only; whether a saved caller has
// that name is the app's to say (ScheduledCall, on the menu's first frame).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/services.h"

namespace fakecall {

inline constexpr std::size_t kMaxCallerNameBytes = 60;
inline constexpr double kMaxCallDelaySeconds = 86400.0;  // a day

// name: 1 to 60 bytes without control characters; seconds: a number of 0 up to 86400. Throws
// InputError (app_core.h) naming callOption or inOption and why.
engine::RequestedCall parseRequestedCall(const std::string& name, const std::string& seconds,
                                         std::string_view callOption, std::string_view inOption);

// The requested call as the runtime's StartRequests service.
class StartRequest final : public engine::StartRequests {
public:
    explicit StartRequest(engine::RequestedCall call) : call_(std::move(call)) {}
    std::optional<engine::RequestedCall> takeCall() override { return std::exchange(call_, std::nullopt); }

private:
    std::optional<engine::RequestedCall> call_;
};

}  // namespace fakecall
