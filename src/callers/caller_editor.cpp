/*
 * Gathers the typed texts, file paths, camera frame and recording into one draft and hands it to
 * the store. The store's editing id links the steps: the first frame fills the fields from the
 * caller with that id, and save passes the same id back. takePicture and keepRecording only park
 * their results in taken_ and voice_, so neither reaches the store before save. The camera is held
 * by this page through camera_, while the microphone is an engine service that has to be stopped
 * explicitly.
 */
#include "callers/caller_editor.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace callers {

namespace {

constexpr int kCameraSide = 720;            // pixels asked of the camera: more than the picture keeps
constexpr double kMaxRecordSeconds = 60.0;  // the longest voice a caller keeps
constexpr const char* kNothingRecorded = "Nothing was recorded: the voice stays as it was";

std::string cannotRecord(const engine::Microphone& microphone) {
    return "The microphone cannot be used: " + microphone.failure();
}

// A camera's frame as it was when taken, stood upright as the camera reports it must be: flipped
// top to bottom when it arrives mirrored, then turned clockwise by its rotation angle.
class TakenFrame final : public engine::Texture {
public:
    explicit TakenFrame(const engine::CameraTexture& camera) {
        const int w = camera.width(), h = camera.height();
        // Quarter turns brought into 0 to 3, for negative angles too: -90 gives -1, then (-1 + 4)
        // % 4 = 3, the same as 270.
        const int turns = (camera.videoRotationAngle() / 90 % 4 + 4) % 4;
        const bool mirrored = camera.videoVerticallyMirrored();
        // An odd number of quarter turns swaps the sides: 640x480 turned once is stored as
        // 480x640.
        width_ = turns % 2 == 1 ? h : w;
        height_ = turns % 2 == 1 ? w : h;
        pixels_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        const std::uint8_t* in = camera.pixels().data();
        for (int y = 0; y < h; ++y) {
            // The flip has to come before the turn: with one or three quarter turns, the other
            // order would leave the picture 180 degrees off.
            const int fy = mirrored ? h - 1 - y : y;
            for (int x = 0; x < w; ++x) {
                int ux = x, uy = fy;  // where (x, fy) lands, turned
                // For a 640x480 frame turned once, the top left pixel (0, 0) lands at (479, 0),
                // the top right of the 480 wide result.
                if (turns == 1) ux = h - 1 - fy, uy = x;
                else if (turns == 2) ux = w - 1 - x, uy = h - 1 - fy;
                else if (turns == 3) ux = fy, uy = w - 1 - x;
                // Reads row y but writes to the place worked out from fy, so the flip happens in
                // the same pass. Both buffers hold four bytes a pixel, row after row without gaps;
                // the output's row length is width_, not w.
                std::copy_n(
                    in + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 4, 4,
                    pixels_.begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(uy) * width_ + ux) * 4));
            }
        }
    }
    int width() const override { return width_; }
    int height() const override { return height_; }
    // The span views this frame's own memory and is valid only while the frame lives.
    std::span<const std::uint8_t> pixels() const override { return pixels_; }

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace

void CallerEditor::describe(engine::ClassBuilder<CallerEditor>& c) {
    c.setting("nameField", &CallerEditor::nameField);
    c.setting("messageField", &CallerEditor::messageField);
    c.setting("answerField", &CallerEditor::answerField);
    c.setting("pictureField", &CallerEditor::pictureField);
    c.setting("voiceField", &CallerEditor::voiceField);
    c.setting("ringtoneField", &CallerEditor::ringtoneField);
    c.setting("title", &CallerEditor::title);
    c.setting("status", &CallerEditor::status);
    c.setting("cameraPanel", &CallerEditor::cameraPanel);
    c.setting("cameraPreview", &CallerEditor::cameraPreview);
    c.setting("listScene", &CallerEditor::listScene);
    c.operation("openCamera", &CallerEditor::openCamera);
    c.operation("takePicture", &CallerEditor::takePicture);
    c.operation("closeCamera", &CallerEditor::closeCamera);
    c.setting("recordPanel", &CallerEditor::recordPanel);
    c.setting("levelMeter", &CallerEditor::levelMeter);
    c.setting("recordTime", &CallerEditor::recordTime);
    c.setting("playback", &CallerEditor::playback);
    c.operation("record", &CallerEditor::record);
    c.operation("stopRecording", &CallerEditor::stopRecording);
    c.operation("playRecording", &CallerEditor::playRecording);
    c.operation("keepRecording", &CallerEditor::keepRecording);
    c.operation("cancelRecording", &CallerEditor::cancelRecording);
    c.operation("save", &CallerEditor::save);
    c.operation("cancel", &CallerEditor::cancel);
}

void CallerEditor::onFirstFrame() {
    engine::CallerStore* store = engine().optionalService<engine::CallerStore>();
    // An empty id means a new caller, so the fields stay as the scene has them.
    if (!store || store->editing().empty()) return;
    for (const engine::SavedCaller& caller : store->callers()) {
        if (caller.id != store->editing()) continue;
        title->setText("Edit " + caller.name);
        nameField->setText(caller.name);
        messageField->setText(caller.message);
        // The three file fields are not filled in: an empty one tells save to keep the file the
        // caller already has.
        answerField->setText(caller.answer);
    }
}

void CallerEditor::save() {
    engine::CallerStore* store = engine().optionalService<engine::CallerStore>();
    if (!store) return status->setText("Callers cannot be kept on this device");
    const engine::CallerDraft draft{.name = nameField->text(),
                                    .message = messageField->text(),
                                    .answer = answerField->text(),
                                    .pictureFile = pictureField->text(),
                                    .voiceFile = voiceField->text(),
                                    .ringtoneFile = ringtoneField->text(),
                                    .picture = taken_,
                                    .voice = voice_};
    // An empty id asks for a new caller, any other id changes that one. The answer is the reason
    // for a refusal, or empty on success.
    const std::string refused = store->save(store->editing(), draft);
    if (!refused.empty()) {
        log().warning(refused);
        // Staying on the page keeps the fields, taken_ and voice_, so the user can correct the
        // draft and save again.
        return status->setText(refused);
    }
    engine().scenes().load(listScene);
}

void CallerEditor::cancel() { engine().scenes().load(listScene); }

void CallerEditor::openCamera() {
    auto* cameras = engine().optionalService<engine::Cameras>();
    if (!cameras || cameras->devices().empty()) return status->setText("There is no camera to take a picture with");
    // The front camera where there is one: the caller's picture is a face.
    const auto& devices = cameras->devices();
    const auto front = std::find_if(devices.begin(), devices.end(), [](const auto& d) { return d.isFrontFacing; });
    // The check for an empty list above is what makes devices.front() valid here.
    camera_ = cameras->open((front != devices.end() ? *front : devices.front()).name, kCameraSide, kCameraSide);
    camera_->play();
    cameraPreview->setTexture(camera_);
    cameraPanel->setActive(true);
}

void CallerEditor::takePicture() {
    // An open camera may not have delivered a frame yet, and copying then would keep a picture of
    // nothing.
    if (!camera_ || camera_->frameCount() == 0) return status->setText("The camera has given no picture yet");
    // The frame copies the pixels, so it stays whole after closeCamera lets the camera go.
    taken_ = std::make_shared<TakenFrame>(*camera_);
    // Clears a path entered earlier, so that the draft does not carry both a file and the new
    // frame.
    pictureField->setText("");
    status->setText("Picture taken from the camera");
    closeCamera();
}

void CallerEditor::closeCamera() {
    // The preview shares the texture, so it must let go first, or the reset below would not drop
    // the last reference. onDestroy comes here too, which is why the preview and the panel are
    // tested before use.
    if (cameraPreview) cameraPreview->setTexture(nullptr);
    camera_.reset();  // the last reference: the camera stops
    if (cameraPanel) cameraPanel->setActive(false);
}

void CallerEditor::onDestroy() {
    closeCamera();
    // The microphone belongs to the engine and outlives this page, so a recording still running
    // has to be ended here.
    if (auto* microphone = engine().optionalService<engine::Microphone>()) microphone->stop();
}

void CallerEditor::record() {
    auto* microphone = engine().optionalService<engine::Microphone>();
    if (!microphone) return status->setText("There is no microphone to record with");
    // Catches only a refusal known at once; one that comes after the user was asked is found by
    // onFrame.
    if (!microphone->start(kMaxRecordSeconds)) return status->setText(cannotRecord(*microphone));
    recordPanel->setActive(true);
}

void CallerEditor::onFrame() {
    auto* microphone = engine().optionalService<engine::Microphone>();
    // The active panel marks a recording in progress or waiting to be kept; otherwise there is
    // nothing to draw.
    if (!microphone || !recordPanel || !recordPanel->activeSelf()) return;
    if (!microphone->recording() && !microphone->failure().empty()) {  // refused after asking, say
        status->setText(cannotRecord(*microphone));
        // Hiding the panel also ends this check, so the failure is written once and does not
        // overwrite later messages.
        return recordPanel->setActive(false);
    }
    levelMeter->setLocalScale({microphone->level(), 1.0f, 1.0f});
    // Cut, not rounded, to tenths: 12.39 seconds gives 123, shown as "12.3 s".
    const auto tenths = static_cast<long>(microphone->seconds() * 10.0);
    std::string time = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
    // Tells a recording ended by the limit from one the user stopped: stopped at 59.9 seconds, it
    // gets no such note.
    if (!microphone->recording() && microphone->seconds() >= kMaxRecordSeconds) time += ": the longest a voice lasts";
    recordTime->setText(time);
}

void CallerEditor::stopRecording() {
    if (auto* microphone = engine().optionalService<engine::Microphone>()) microphone->stop();
}

void CallerEditor::playRecording() {
    // Ends a recording still running, so Play can be pressed without Stop and plays what there is
    // so far.
    stopRecording();
    auto* microphone = engine().optionalService<engine::Microphone>();
    if (auto clip = microphone ? microphone->take() : nullptr) playback->playOneShot(clip, 1.0f);
    else status->setText(kNothingRecorded);
}

void CallerEditor::keepRecording() {
    stopRecording();
    auto* microphone = engine().optionalService<engine::Microphone>();
    // Hidden before the result is looked at, so the panel closes even when nothing was recorded.
    recordPanel->setActive(false);
    auto recording = microphone ? microphone->take() : nullptr;
    if (!recording) return status->setText(kNothingRecorded);  // an empty voice is never kept
    // Reached only with a real recording; until then voice_ holds whatever was kept before.
    voice_ = std::move(recording);
    voiceField->setText("");
    status->setText("Voice recorded with the microphone");
}

void CallerEditor::cancelRecording() {
    // voice_ is left alone, so cancelling a second attempt does not lose a recording kept earlier.
    stopRecording();
    recordPanel->setActive(false);
}

}  // namespace callers
