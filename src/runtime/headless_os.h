// Headless forms of the OS services, for tests and runs without a window: permissions answered
// from a setting on the frame after the request, a share sheet and address opener that log and
// remember what they were given, and the device's controls, logged (and passed on to a host's).
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/os.h"
#include "platform/engine/services.h"

namespace runtime {

class HeadlessPermissions final : public engine::Permissions {
public:
    // answer: what the simulated user answers to every request.
    explicit HeadlessPermissions(bool answer) : answer_(answer) {}

    bool isGranted(std::string_view permission) const override { return granted_.count(std::string(permission)) > 0; }
    void request(std::string_view permission) override;
    // Answers the requests made before this call; the runtime calls it at the start of a frame.
    void answerPending();

    void grant(std::string permission) { granted_.insert(std::move(permission)); }
    const std::vector<std::string>& requests() const { return requests_; }

private:
    bool answer_;
    std::set<std::string> granted_;
    std::set<std::string> answered_;  // an answer holds for the rest of the run
    std::vector<std::string> pending_;
    std::vector<std::string> requests_;
};

class RecordingShareSheet final : public engine::ShareSheet {
public:
    explicit RecordingShareSheet(engine::Log& log) : log_(log) {}
    void show(const engine::ShareRequest& request) override;
    const std::vector<engine::ShareRequest>& shown() const { return shown_; }

private:
    engine::Log& log_;
    std::vector<engine::ShareRequest> shown_;
};

class RecordingAddressOpener final : public engine::AddressOpener {
public:
    explicit RecordingAddressOpener(engine::Log& log) : log_(log) {}
    void open(std::string_view address) override;
    const std::vector<std::string>& opened() const { return opened_; }

private:
    engine::Log& log_;
    std::vector<std::string> opened_;
};

// Logs each change ("vibrate [1000, 500] repeated", "vibrate off", "wake lock on", "wake lock off",
// "full screen on", "full screen off") and passes it on to the host's controls, when there are.
class LoggedDeviceControls final : public engine::DeviceControls {
public:
    explicit LoggedDeviceControls(engine::Log& log) : log_(log) {}
    void vibrate(std::span<const int> patternMilliseconds) override;
    void stopVibrating() override;
    void keepScreenOn(bool on) override;
    void setFullScreen(bool on) override;

    void setHost(engine::DeviceControls* host) { host_ = host; }
    // What holds now: the pattern while vibrating.
    const std::optional<std::vector<int>>& vibration() const { return vibration_; }
    bool screenKeptOn() const { return screenKeptOn_; }
    bool fullScreen() const { return fullScreen_; }

private:
    engine::Log& log_;
    engine::DeviceControls* host_ = nullptr;
    std::optional<std::vector<int>> vibration_;
    bool screenKeptOn_ = false;
    bool fullScreen_ = false;
};

}  // namespace runtime
