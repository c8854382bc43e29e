/*
 * Shows why a camera view is blank, and lets a press ask for the permission where that is
 * possible. The state is not stored: message(), look() and buttons() each derive it from the
 * cameras and the asking callbacks when called.
 */
#include "host/sdl_ui/camera_note.h"

namespace host {

namespace {

constexpr Rect kNote{90, 250, 900, 150};  // reference pixels: below a call's top bar
constexpr const char* kMissing = "No camera found on this device.";
constexpr const char* kDeniedForTheRun =
    "No camera: Fake Call may not use it. Start the app again and allow the camera when it asks.";
constexpr const char* kDeniedInTheSettings =
    "No camera: Fake Call may not use it. Allow the camera in the settings, then call again.";
constexpr const char* kAsk = "No camera: Fake Call may not use it. Tap here to allow it.";

}  // namespace

// The button's label can be fixed here because buttons() offers it only while message() returns
// kAsk.
CameraNote::CameraNote(const PermittedCameras& cameras, CameraRefusal refusal, CameraAsking asking)
    : cameras_(cameras), refusal_(refusal), asking_(std::move(asking)), button_{kNote, kAsk} {}

std::string_view CameraNote::message() const {
    if (missing()) return kMissing;
    if (!refused()) return {};
    if (canAsk()) return kAsk;
    return refusal_ == CameraRefusal::HeldForTheRun ? kDeniedForTheRun : kDeniedInTheSettings;
}

Rect CameraNote::rectIn(const Viewport& viewport) {
    const float u = viewport.scale();
    // At scale 0.5 with the frame at 0,0 the note is at 45,125 and measures 450 by 75.
    return {viewport.frame.x + kNote.x * u, viewport.frame.y + kNote.y * u, kNote.width * u, kNote.height * u};
}

void CameraNote::draw(Canvas& canvas, int pressed) {
    const std::string_view text = message();
    if (text.empty()) return;
    const Rect r = toViewport(kNote, canvas);
    const float u = canvas.unit();
    const float shade = pressed == 0 ? 0.6f : 1.0f;  // the pressed look: darker
    canvas.fillRounded(r, 32 * u, {0.12f * shade, 0.13f * shade, 0.16f * shade, 0.92f});
    canvas.text(text, {r.x + 40 * u, r.y, r.width - 80 * u, r.height}, {.size = 38 * u, .color = engine::kWhite});
}

// One bit for each condition that message() tests, so refused and able to ask gives 3. refusal_ is
// left out because it is set only at construction.
std::uint64_t CameraNote::look() const { return (refused() ? 1u : 0u) | (canAsk() ? 2u : 0u) | (missing() ? 4u : 0u); }

std::span<const OverlayButton> CameraNote::buttons() const {
    if (!clickable()) return {};
    return {&button_, 1};
}

void CameraNote::activate(int index) {
    // Checked again: the permission may have changed since the button was offered.
    if (index == 0 && clickable()) asking_.ask();
}

}  // namespace host
