// The system's permission dialog: "Allow Fake Call to use the camera?" with Allow and Deny,
// drawn over the app while frames go on behind it. An answer holds for the run.
#pragma once

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/sdl_ui/overlay.h"
#include "platform/engine/os.h"
#include "platform/engine/services.h"

namespace host {

class PermissionDialog final : public engine::Permissions, public Overlay {
public:
    // automaticAnswer: when set, requests are answered with it on the next frame (see
    // answerPending) and no dialog is shown.
    explicit PermissionDialog(engine::Log& log, std::optional<bool> automaticAnswer = std::nullopt);

    bool isGranted(std::string_view permission) const override { return granted_.find(permission) != granted_.end(); }
    void request(std::string_view permission) override;
    // Gives the automatic answer to requests made before this call; run at the start of a frame.
    void answerPending();

    bool modal() const override { return !waiting_.empty() && !automaticAnswer_; }
    void draw(Canvas& canvas, int pressed) override;
    std::uint64_t look() const override { return changes_; }
    std::span<const OverlayButton> buttons() const override { return buttons_; }
    void activate(int index) override { answer(index == kAllow); }
    void key(Key key) override { answer(key == Key::Return); }

    // The question shown for a permission.
    static std::string question(std::string_view permission);

private:
    static constexpr int kAllow = 0;
    void answer(bool allow);

    engine::Log& log_;
    std::optional<bool> automaticAnswer_;
    std::set<std::string, std::less<>> granted_;
    std::set<std::string, std::less<>> answered_;
    std::deque<std::string> waiting_;  // the front one is on screen
    std::vector<OverlayButton> buttons_;
    std::uint64_t changes_ = 0;  // requests and answers
};

}  // namespace host
