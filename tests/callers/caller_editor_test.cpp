// The caller's page over a store in memory: a picture taken from a camera that delivers its frames
// turned or mirrored is kept upright; a microphone refused at once or after asking is said in the
// status and leaves the voice as it was, never an empty one.
#include <gtest/gtest.h>

#include "callers/caller_editor.h"
#include "callers/classes.h"
#include "platform/engine/callers.h"
#include "runtime/audio/microphone.h"
#include "runtime/camera/synthetic_cameras.h"
#include "runtime/log.h"
#include "support/test_runtime.h"

namespace {

// Keeps every draft it is given, so a test can look at the picture and voice the page handed over.
// It reports no stored callers, so no name is already taken.
class MemoryStore final : public engine::CallerStore {
public:
    std::vector<engine::CallerDraft> saves;
    std::string editingId;

    std::vector<engine::SavedCaller> callers() override { return {}; }
    std::optional<engine::SavedCaller> findByName(const std::string&) override { return std::nullopt; }
    std::string save(const std::string&, const engine::CallerDraft& draft) override {
        saves.push_back(draft);
        return {};
    }
    std::string remove(const std::string&) override { return {}; }
    std::string chosen() override { return {}; }
    std::string choose(const std::string&) override { return {}; }
    void setEditing(const std::string& id) override { editingId = id; }
    const std::string& editing() const override { return editingId; }
};

// Records a constant, or refuses: at once when opened, or (as a browser that asks first) after
// opening, in the next frame.
class TestMicrophone final : public runtime::MicrophoneDevice {
public:
    enum class Mode { Works, RefusesAtOnce, RefusesLater } mode = Mode::Works;
    // The failure text is filled in even when opening works; only the result says whether it
    // failed. RefusesLater opens normally and refuses in drain().
    bool open(int, std::string& failure) override {
        failure = "no capture device";
        return mode != Mode::RefusesAtOnce;
    }
    void close() override {}
    // Each call adds 480 samples, which is 0.01 s at the 48000 a second used below. They are added
    // even when the call refuses, so the test can show that sound delivered with a refusal is not
    // kept.
    bool drain(std::vector<float>& into, double, std::string& failure) override {
        failure = "not allowed";
        into.insert(into.end(), 480, 0.5f);
        return mode == Mode::Works;
    }
};

std::string field(const std::string& name) {
    return R"({"name": ")" + name +
           R"(", "components": [{"class": "Text"}, {"class": "TextField", "settings": {"label": ")" + name + R"("}}]})";
}

// Apart from "listScene", which names a scene, the values are the names of objects that Page
// builds. A name changed in one place must be changed in the other.
constexpr const char* kEditorSettings = R"({"nameField": "Name", "messageField": "Message", "answerField": "Answer",
    "pictureField": "Picture", "voiceField": "Voice", "ringtoneField": "Ringtone", "title": "Title",
    "status": "Status", "cameraPanel": "CameraPanel", "cameraPreview": "CameraPreview", "recordPanel": "RecordPanel",
    "levelMeter": "LevelMeter", "recordTime": "RecordTime", "listScene": "List"})";

struct Page {
    Page() {
        callers::addClasses(rt.classes());
        std::string objects;
        // Each piece ends in a comma, which is valid only because the panels and the editor are
        // added after them.
        for (const char* name : {"Name", "Message", "Answer", "Picture", "Voice", "Ringtone"})
            objects += field(name) + ", ";
        for (const char* name : {"Title", "Status", "RecordTime"})
            objects += R"({"name": ")" + std::string(name) + R"(", "components": [{"class": "Text"}]}, )";
        // Both panels start hidden, as they are opened by the editor when it uses the camera or
        // the microphone.
        objects += R"({"name": "CameraPanel", "active": false, "components": [], "children": [
                        {"name": "CameraPreview", "components": [{"class": "RawImage"}]}]},
                      {"name": "RecordPanel", "active": false, "components": [], "children": [{"name": "LevelMeter"}]},
                      {"name": "Editor", "components": [{"class": "CallerEditor", "settings": )" +
                   std::string(kEditorSettings) + "}]}";
        rt.addScene("Editor", R"({"objects": [)" + objects + "]}");
        rt.addScene("List", R"({"objects": []})");
        // The store, cameras and microphone are handed over before the load, so that they are
        // there when the editor starts.
        rt->provide<engine::CallerStore>(store);
        runtime::useCameras(rt.runtime(), cameras);
        runtime::useMicrophone(rt.runtime(), microphone);
        // The message is built only when the load fails, so at(0) is not reached with an empty
        // error list after a good load.
        EXPECT_TRUE(rt->loadScene("Editor")) << rt.errors().at(0);
        // One frame, so that the editor has started before a test calls it.
        rt->step();
    }
    callers::CallerEditor& editor() { return rt.component<callers::CallerEditor>("Editor"); }
    std::string status() { return rt.component<runtime::RuntimeText>("Status").text(); }

    // The services outlive the runtime, which is made after them.
    MemoryStore store;
    // A log of its own, as the cameras and the recorder need one before the runtime exists.
    // Members are made from top to bottom, so it has to stay above both, and the device above its
    // recorder.
    runtime::RuntimeLog devicesLog;
    runtime::SyntheticCameras cameras{devicesLog};
    TestMicrophone device;
    runtime::MicrophoneRecorder microphone{device, 48000, devicesLog};
    testing_support::TestRuntime rt;
};

bool red(const engine::Texture& t, int x, int y) {
    const std::uint8_t* p =
        t.pixels().data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width()) + x) * 4;
    return p[0] > 200 && p[1] < 60 && p[2] < 60;
}

TEST(CallerEditor, APictureTakenFromATurnedOrMirroredCameraIsKeptUpright) {
    // The sides differ, so a quarter turn that failed to swap them would show in the size.
    constexpr int w = 64, h = 48;  // as the camera delivers them
    for (const bool mirrored : {false, true})
        for (const int degrees : {0, 90, 180, 270}) {
            const std::string label = std::to_string(degrees) + (mirrored ? " mirrored" : "");
            Page page;
            page.cameras.setOrientation(mirrored, degrees);
            page.editor().openCamera();
            auto& preview = page.rt.component<runtime::RuntimeRawImage>("CameraPreview");
            auto camera = std::dynamic_pointer_cast<runtime::SyntheticCameraTexture>(preview.texture());
            ASSERT_TRUE(camera) << label;
            // The camera exists only once openCamera() has run. Its new size needs the following
            // frame to reach the page before the picture is taken.
            camera->resize(w, h);
            page.rt->step();
            page.editor().takePicture();
            page.editor().save();
            ASSERT_EQ(page.store.saves.size(), 1u) << label;
            const engine::Texture& taken = *page.store.saves[0].picture;
            // At 90 and 270 degrees the sides change places: 64 by 48 is kept as 48 by 64.
            const bool sideways = degrees % 180 != 0;
            ASSERT_EQ(taken.width(), sideways ? h : w) << label;
            ASSERT_EQ(taken.height(), sideways ? w : h) << label;
            // The camera's marker: in the top-left corner, its arm along the top edge.
            const int tw = taken.width(), th = taken.height();
            EXPECT_TRUE(red(taken, 0, 0)) << label;
            // The other corners must be free of red, so that the marker found at the top-left is
            // the only one.
            EXPECT_FALSE(red(taken, tw - 1, 0) || red(taken, tw - 1, th - 1) || red(taken, 0, th - 1)) << label;
            EXPECT_TRUE(red(taken, tw * 2 / 5, 0)) << label;
            // This rules out a picture reflected across its diagonal, which also has the marker at
            // the top-left but its arm running down. With 64 by 48 the two points checked are (25,
            // 0) and (0, 19).
            EXPECT_FALSE(red(taken, 0, th * 2 / 5)) << label;
        }
}

TEST(CallerEditor, AMicrophoneRefusedIsSaidAndNothingEmptyIsKeptAsTheVoice) {
    using Mode = TestMicrophone::Mode;
    struct Case {
        Mode mode;
        const char* status;
    };
    const Case cases[] = {
        {Mode::RefusesAtOnce, "The microphone cannot be used: no capture device"},
        {Mode::RefusesLater, "The microphone cannot be used: not allowed"},  // the browser asked first
    };
    for (const Case& c : cases) {
        Page page;
        // The first recording works and is kept, so there is a voice that the refused one could
        // wrongly replace.
        page.editor().record();  // a voice recorded and kept first
        page.rt->step();
        page.editor().keepRecording();
        ASSERT_EQ(page.status(), "Voice recorded with the microphone");

        // The recorder holds this device by reference, so the change takes effect at the next
        // record().
        page.device.mode = c.mode;
        page.editor().record();
        // The later refusal comes from drain(), so it is known only after a frame. The refusal at
        // once goes through the same step to show that its status stays.
        page.rt->step();
        EXPECT_EQ(page.status(), c.status);
        EXPECT_FALSE(page.rt.object("RecordPanel").activeSelf()) << c.status;
        // Keeping after a refusal must not store an empty voice. The status says so, and the save
        // below checks that the draft still has the first one.
        page.editor().keepRecording();
        EXPECT_EQ(page.status(), "Nothing was recorded: the voice stays as it was");
        page.editor().save();
        ASSERT_EQ(page.store.saves.size(), 1u);
        ASSERT_TRUE(page.store.saves[0].voice) << c.status << ": the voice kept before";
        // 480 samples at 48000 a second are 0.01 s: the one frame of the first recording, with
        // nothing added by the refused one.
        EXPECT_NEAR(page.store.saves[0].voice->seconds(), 0.01, 1e-9) << c.status;
    }
}

}  // namespace
