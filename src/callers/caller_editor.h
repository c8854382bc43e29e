// A caller's page: the name, message and answer typed, and the files of its picture, voice and
// ringtone (a path typed or dropped on the window; left empty, the caller keeps what it has).
// "Take it now" opens the camera in a preview; "Take" keeps its frame as the picture, stood
// upright as the camera reports, and closes the camera at once, as does "Cancel" and leaving the
// page. "Record" records the voice from the microphone with a level meter, for 60 s at most;
// "Stop" closes the microphone, "Play" plays the recording back, "Keep" makes it the voice. A
// microphone missing or refused (at once, or after the browser asked) is said in the status; a
// recording of nothing is never kept. Save keeps the caller and goes back to the list; a save
// refused says why and changes nothing.
#pragma once

#include <string>

#include "platform/engine/audio.h"
#include "platform/engine/callers.h"
#include "platform/engine/camera.h"
#include "platform/engine/class_info.h"
#include "platform/engine/component.h"
#include "platform/engine/microphone.h"
#include "platform/engine/widgets.h"

namespace callers {

class CallerEditor : public engine::Component {
public:
    engine::Ref<engine::TextField> nameField, messageField, answerField;
    engine::Ref<engine::TextField> pictureField, voiceField, ringtoneField;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> status;  // what went wrong, or empty
    engine::ObjectRef cameraPanel;     // shown while the camera is open
    engine::Ref<engine::RawImage> cameraPreview;
    engine::ObjectRef recordPanel;              // shown while recording and before keeping
    engine::ObjectRef levelMeter;               // its x scale follows the microphone's level
    engine::Ref<engine::Text> recordTime;       // seconds recorded
    engine::Ref<engine::AudioSource> playback;  // plays the recording back
    std::string listScene;

    static void describe(engine::ClassBuilder<CallerEditor>& c);

    void save();
    void cancel();
    void openCamera();
    void takePicture();
    void closeCamera();
    void record();
    void stopRecording();
    void playRecording();
    void keepRecording();
    void cancelRecording();

protected:
    void onFirstFrame() override;
    void onFrame() override;
    void onDestroy() override;

private:
    std::shared_ptr<engine::CameraTexture> camera_;
    std::shared_ptr<engine::Texture> taken_;    // the frame taken, until saved
    std::shared_ptr<engine::AudioClip> voice_;  // the recording kept, until saved
};

}  // namespace callers
