// A short note on the screen while a camera view shows nothing for want of the camera
// permission: it says so and how to allow it. Where the host can still ask (a browser whose
// permission state is "prompt"), the note is a button that asks again; it is not modal, so the
// rest of the screen keeps its clicks.
#pragma once

#include <functional>
#include <string_view>

#include "host/sdl_ui/camera_permission.h"
#include "host/sdl_ui/overlay.h"

namespace host {

struct CameraAsking {
    std::function<bool()> possible;  // whether asking again can bring the browser's prompt now
    std::function<void()> ask;
};

class CameraNote final : public Overlay {
public:
    // The cameras must outlive this. asking: empty where the host cannot ask again.
    CameraNote(const PermittedCameras& cameras, CameraAsking asking = {});

    bool modal() const override { return false; }
    bool clickable() const override { return shown() && canAsk(); }
    void draw(Canvas& canvas, int pressed) override;
    std::uint64_t look() const override;
    std::span<const OverlayButton> buttons() const override;
    void activate(int index) override;
    void key(Key) override {}

    // What it says now; empty while it is not shown.
    std::string_view message() const;
    // Its rectangle in the viewport's output pixels.
    static Rect rectIn(const Viewport& viewport);

private:
    bool shown() const { return cameras_.waitingForPermission(); }
    bool canAsk() const { return asking_.possible && asking_.possible(); }

    const PermittedCameras& cameras_;
    CameraAsking asking_;
    OverlayButton button_;
};

}  // namespace host
