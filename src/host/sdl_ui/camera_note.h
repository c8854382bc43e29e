// A short note on the screen while a camera view shows nothing for want of a camera: none was
// found on the device, or the camera permission was refused. It says so and, when refused, how
// to allow it. Where the host can still ask (a browser whose permission state is "prompt"), the
// note for a refusal is a button that asks again; it is not modal, so the rest of the screen
// keeps its clicks.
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

// How a refused camera can come to be allowed, which the note says.
enum class CameraRefusal {
    HeldForTheRun,  // the app's own dialog, whose answer holds until the app starts again
    InTheSettings,  // the browser's settings for the site
};

class CameraNote final : public Overlay {
public:
    // The cameras must outlive this. asking: empty where the host cannot ask again.
    CameraNote(const PermittedCameras& cameras, CameraRefusal refusal, CameraAsking asking = {});

    bool modal() const override { return false; }
    bool clickable() const override { return asksAgain(); }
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
    // A missing camera is said first: allowing one that is not there would show nothing.
    bool missing() const { return cameras_.cameraMissing(); }
    bool refused() const { return !missing() && cameras_.waitingForPermission(); }
    bool canAsk() const { return asking_.possible && asking_.possible(); }
    bool asksAgain() const { return refused() && canAsk(); }

    const PermittedCameras& cameras_;
    CameraRefusal refusal_;
    CameraAsking asking_;
    OverlayButton button_;
};

}  // namespace host
