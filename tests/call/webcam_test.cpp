// The camera feed: which camera is chosen, both views fitted, turned and flipped in the same
// frame, the failure of each empty setting, and the camera released with its scene.
#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include <nlohmann/json.hpp>

#include "call/classes.h"
#include "runtime/camera/synthetic_cameras.h"
#include "runtime/widgets/layout.h"
#include "runtime/widgets/picture.h"
#include "support/test_runtime.h"

using testing_support::TestRuntime;

namespace {

using Json = nlohmann::json;

// Two settings name the Popup object, and they fail separately when emptied: "Popup" is needed to
// give it the texture, "backgroundpopup" to turn and flip it.
const Json kAllSettings = {{"background", "Background"}, {"backgroundpopup", "Popup"}, {"fit", "Background"},
                           {"fitpopup", "Popup"},        {"frontFacing", true},        {"Popup", "Popup"}};

// Works on a copy, so the shared settings stay complete for the other tests. A null value stands
// for a setting left empty in the scene.
Json settingsWith(const std::string& key, Json value) {
    Json settings = kAllSettings;
    settings[key] = std::move(value);
    return settings;
}

// Screen carries the Webcam and nothing else. The test of a pop-up without a RawImage relies on
// that by naming Screen as the pop-up.
std::string callScene(const Json& settings) {
    return R"({"objects": [
        {"name": "Screen", "components": [{"class": "Webcam", "settings": )" +
           settings.dump() + R"(}]},
        {"name": "Background", "components": [{"class": "RectTransform"}, {"class": "RawImage"},
                                              {"class": "AspectRatioFitter"}]},
        {"name": "Popup", "components": [{"class": "RectTransform"}, {"class": "RawImage"},
                                         {"class": "AspectRatioFitter"}]}]})";
}

// The synthetic cameras, with a record of what was opened.
struct RecordingCameras final : runtime::CameraBackend {
    RecordingCameras(engine::Log& log, std::vector<engine::CameraDevice> devices) : inner(log, std::move(devices)) {}
    const std::vector<engine::CameraDevice>& devices() const override { return inner.devices(); }
    std::shared_ptr<engine::CameraTexture> open(std::string_view name, int width, int height) override {
        // Noted before the call is passed on, so the record holds what was asked for whatever the
        // inner cameras return.
        opened.emplace_back(std::string(name), width, height);
        return inner.open(name, width, height);
    }
    void update(double now) override { inner.update(now); }

    runtime::SyntheticCameras inner;
    std::vector<std::tuple<std::string, int, int>> opened;
};

const std::vector<engine::CameraDevice> kFrontAndRear = {{"Front", true}, {"Rear", false}};

struct CallScreen {
    explicit CallScreen(const Json& settings = kAllSettings, std::vector<engine::CameraDevice> devices = kFrontAndRear)
        : rt(0.1f, smallScreen()) {
        call::addClasses(rt.classes());
        rt.addScene("Call", callScene(settings));
        rt.addScene("Menu", R"({"objects": []})");
        // The cameras need the runtime's log, so they can be made only once the runtime exists,
        // which is why the member is optional. They are put in place before the load so that the
        // scene's Webcam finds these devices.
        cameras.emplace(rt->runtimeLog(), std::move(devices));
        runtime::useCameras(rt.runtime(), *cameras);
        EXPECT_TRUE(rt->loadScene("Call"));
        // Set after the load but before the first frame. A test can then tell a view that was
        // never given a camera, which still shows this texture, from one that was.
        rawImage("Background").setTexture(sceneTexture);  // as if authored in the scene
    }
    engine::RawImage& rawImage(const std::string& name) { return rt.component<engine::RawImage>(name); }
    engine::AspectRatioFitter& fitter(const std::string& name) { return rt.component<engine::AspectRatioFitter>(name); }
    // Null while Background shows something other than a synthetic camera's texture, such as the
    // scene's own, so the tests also use it to ask whether a camera is shown.
    std::shared_ptr<runtime::SyntheticCameraTexture> camera() {
        return std::dynamic_pointer_cast<runtime::SyntheticCameraTexture>(rawImage("Background").texture());
    }
    engine::Vec3 scale(const std::string& name) { return rt.object(name).localScale(); }
    float turn(const std::string& name) { return rt.object(name).localRotation().z; }

    static runtime::RuntimeSettings smallScreen() {
        runtime::RuntimeSettings settings;
        // The size asked of the camera comes from here: 216 by 384, a ratio of 0.5625.
        settings.screenWidth = 216, settings.screenHeight = 384;
        return settings;
    }

    TestRuntime rt;
    std::optional<RecordingCameras> cameras;
    std::shared_ptr<engine::Texture> sceneTexture =
        std::make_shared<runtime::PixelTexture>(1, 1, std::vector<std::uint8_t>(4));
};

TEST(WebcamTest, ChoosesTheFirstCameraFacingTheWayAskedAtTheScreenSize) {
    struct Case {
        std::vector<engine::CameraDevice> devices;
        bool frontFacing;
        std::optional<std::string> opened;
    };
    // The first row has two cameras facing the right way, and the earlier one wins. In the next
    // three the facing decides, not the position. In the fifth only a front camera exists and a
    // rear one is asked for: nothing is opened, as there is no fallback to the wrong side.
    const std::vector<Case> cases = {
        {{{"A", true}, {"B", true}}, true, "A"},
        {{{"Front", true}, {"Rear", false}}, false, "Rear"},
        {{{"Rear", false}, {"Front", true}}, false, "Rear"},
        {{{"Rear", false}, {"Front", true}}, true, "Front"},
        {{{"Front", true}}, false, std::nullopt},
        {{}, true, std::nullopt},
    };
    for (const auto& c : cases) {
        CallScreen screen(settingsWith("frontFacing", c.frontFacing), c.devices);
        screen.rt->run(2);
        const std::string label = std::to_string(c.devices.size()) + " cameras, " + c.opened.value_or("none");
        EXPECT_TRUE(screen.rt.errors().empty()) << label;
        if (!c.opened) {
            // Finding no camera is not an error. Background keeps the texture it had and Popup,
            // which had none, stays empty.
            EXPECT_TRUE(screen.cameras->opened.empty()) << label;
            EXPECT_EQ(screen.rawImage("Background").texture(), screen.sceneTexture) << label;
            EXPECT_EQ(screen.rawImage("Popup").texture(), nullptr) << label;
            continue;
        }
        // Exactly one open over both frames: the camera is not opened again in later frames, nor
        // once for each view.
        ASSERT_EQ(screen.cameras->opened.size(), 1u) << label;
        EXPECT_EQ(screen.cameras->opened[0], std::make_tuple(*c.opened, 216, 384)) << label;
        ASSERT_TRUE(screen.camera()) << label;
        EXPECT_TRUE(screen.camera()->isPlaying()) << label;
        // Both views share the one texture object, so a new size or picture reaches them together.
        EXPECT_EQ(screen.rawImage("Popup").texture(), screen.camera()) << label;
    }
}

TEST(WebcamTest, BothViewsFollowTheReportedSizeMirrorAndAngleInTheSameFrame) {
    CallScreen screen;
    screen.rt->run(2);
    // Until the camera reports another size, the ratio is that of the size asked for.
    EXPECT_FLOAT_EQ(screen.fitter("Background").aspectRatio(), 216.0f / 384.0f);

    // The first change gives a ratio of 640 / 480 = 1.333, a flip and a turn of -90. The second
    // takes the flip back and the third the turn, so a view that only ever added its changes would
    // fail.
    const std::vector<std::tuple<int, int, bool, int>> changes = {
        {640, 480, true, 90}, {480, 640, false, 270}, {100, 100, true, 0}};
    for (const auto& [width, height, mirrored, degrees] : changes) {
        // The size belongs to the texture and the orientation to the backend. Both must be set
        // before the step, since the test allows no extra frame for the views to catch up.
        screen.camera()->resize(width, height);
        screen.cameras->inner.setOrientation(mirrored, degrees);
        screen.rt->step();  // the new frame arrives at the start of the frame
        const float ratio = static_cast<float>(width) / static_cast<float>(height);
        // A mirrored picture is flipped through y; x keeps its scale of 1.
        const engine::Vec3 flip{1.0f, mirrored ? -1.0f : 1.0f, 1.0f};
        for (const char* view : {"Background", "Popup"}) {
            EXPECT_FLOAT_EQ(screen.fitter(view).aspectRatio(), ratio) << view << " " << width << "x" << height;
            EXPECT_EQ(screen.scale(view), flip) << view << " " << width << "x" << height;
            // The turn is the negated angle as it stands: 270 gives -270, not the equal turn of
            // 90.
            EXPECT_FLOAT_EQ(screen.turn(view), static_cast<float>(-degrees)) << view << " " << degrees;
        }
    }
}

// Where the layout draws the texture's corners (top-left, top-right, bottom-right, bottom-left),
// the synthetic picture's red marker must land top-left on the screen, its arm running right.
TEST(WebcamTest, ThePictureStandsUprightAndUnmirroredOnTheScreen) {
    for (const auto& [mirrored, degrees] : {std::pair{false, 0}, std::pair{true, 0}, std::pair{false, 90},
                                            std::pair{true, 90}, std::pair{false, 180}, std::pair{true, 270}}) {
        CallScreen screen;
        screen.cameras->inner.setOrientation(mirrored, degrees);
        screen.rt->run(2);
        // The layout is worked out here, after the frames, because the corners depend on the
        // fitted ratio, the flip and the turn that those frames set.
        runtime::Layout layout;
        layout.update(screen.rt.runtime());
        const auto& quad = runtime::Layout::rectOf(screen.rt.object("Background"))->corners;
        // The shared pointer returned here is gone after this line. The reference stays good
        // because the Background view still holds the texture.
        const auto& texture = *screen.camera();

        // The last column and row, so that the corner positions below are texels inside the
        // picture.
        const float w = static_cast<float>(texture.width() - 1), h = static_cast<float>(texture.height() - 1);
        // Same corner order as the quad, so one index names a corner of the texture and the place
        // where it is drawn.
        const std::array<std::pair<float, float>, 4> texel = {{{0, 0}, {w, 0}, {w, h}, {0, h}}};
        // Rows follow each other with four bytes a texel, so the texel at (x, y) starts at (y *
        // width + x) * 4. Red must be high and green low, which keeps white from counting as red.
        auto redAt = [&](std::pair<float, float> p) {
            const auto i = (static_cast<std::size_t>(p.second) * static_cast<std::size_t>(texture.width()) +
                            static_cast<std::size_t>(p.first)) *
                           4;
            return texture.pixels()[i] > 200 && texture.pixels()[i + 1] < 60;
        };
        // A point two fifths of the way along an edge, far enough from the corner to tell the
        // marker's arm from the marker itself.
        auto toward = [&](int from, int to) {
            return std::pair{texel[from].first + 0.4f * (texel[to].first - texel[from].first),
                             texel[from].second + 0.4f * (texel[to].second - texel[from].second)};
        };
        // Stays -1 when no corner is red. The assertion after the loop must stop the test then,
        // since the value is used as an index.
        int marker = -1;
        for (int i = 0; i < 4; ++i)
            if (redAt(texel[i])) marker = i;
        ASSERT_GE(marker, 0);
        // The arm runs along one of the two edges that meet at the marker. From corner 0 these
        // lead to 1 and to (0 + 3) % 4 = 3. If the edge to the next corner is not red, the arm is
        // taken to run to the previous one.
        const int arm = redAt(toward(marker, (marker + 1) % 4)) ? (marker + 1) % 4 : (marker + 3) % 4;

        // The index of the drawn corner with the highest score; on a tie the earlier one stays.
        auto most = [&](auto score) {
            int best = 0;
            for (int i = 1; i < 4; ++i)
                if (score(quad[i]) > score(quad[best])) best = i;
            return best;
        };
        const std::string label = std::to_string(degrees) + (mirrored ? " mirrored" : "");
        // Screen y grows downward, so the top-left corner has the smallest x + y. For a quad from
        // (0, 0) to (216, 384) the scores are 0, -216, -600 and -384, and corner 0 wins.
        EXPECT_EQ(marker, most([](engine::Point p) { return -p.x - p.y; })) << label << ": top-left";
        // The marker alone would not show a mirrored picture. The arm must also point to the
        // top-right, where x - y is largest.
        EXPECT_EQ(arm, most([](engine::Point p) { return p.x - p.y; })) << label << ": the arm to the top-right";
    }
}

TEST(WebcamTest, AnEmptySettingEndsTheCallThatNeedsIt) {
    struct Case {
        const char* emptied;
        bool opened;            // a camera was opened and shown full-screen
        bool backgroundTurned;  // the full-screen view got the frame's flip
        bool popupFitted;       // the pop-up's fitter got the ratio
        bool popupTurned;
    };
    // The rows show the order of the work. Background is needed before a camera is opened, then
    // "fit" before the full-screen view is flipped, then "fitpopup", then "backgroundpopup". Each
    // gap stops what comes after it and leaves what came before. An empty "Popup" stops none of
    // these steps.
    const std::vector<Case> cases = {
        {"background", false, false, false, false},   {"Popup", true, true, true, true},
        {"fit", true, false, false, false},           {"fitpopup", true, true, false, false},
        {"backgroundpopup", true, true, true, false},
    };
    for (const auto& c : cases) {
        CallScreen screen(settingsWith(c.emptied, nullptr));
        // Mirrored and turned by 90, so a view that was reached has a scale of -1 and a turn of
        // -90, neither of which an untouched view has.
        screen.cameras->inner.setOrientation(true, 90);
        screen.rt->run(3);

        EXPECT_FALSE(screen.rt.errors().empty()) << c.emptied;
        for (const auto& error : screen.rt.errors())
            EXPECT_NE(error.find("null reference"), std::string::npos) << error;
        EXPECT_EQ(!screen.cameras->opened.empty(), c.opened) << c.emptied;
        EXPECT_EQ(screen.camera() != nullptr, c.opened) << c.emptied;
        EXPECT_EQ(screen.scale("Background").y == -1.0f, c.backgroundTurned) << c.emptied;
        // Exact comparison works here because 216 / 384 is 9/16, which a float holds exactly.
        EXPECT_EQ(screen.fitter("Popup").aspectRatio() == 216.0f / 384.0f, c.popupFitted) << c.emptied;
        EXPECT_EQ(screen.turn("Popup") == -90.0f, c.popupTurned) << c.emptied;
    }
}

TEST(WebcamTest, PopupWithoutARawImageStillShowsTheCameraFullScreen) {
    CallScreen screen(settingsWith("Popup", "Screen"));
    screen.rt->run(2);
    // One error over two frames: the failure belongs to the first frame and is not repeated by the
    // later ones.
    ASSERT_EQ(screen.rt.errors().size(), 1u);
    EXPECT_NE(screen.rt.errors()[0].find("Webcam.first frame on \"Screen\": null reference"), std::string::npos);
    ASSERT_TRUE(screen.camera());
    EXPECT_FLOAT_EQ(screen.fitter("Background").aspectRatio(), 216.0f / 384.0f) << "ready: the frames run";
}

TEST(WebcamTest, TheCameraIsReleasedWithItsScene) {
    CallScreen screen;
    screen.rt->run(2);
    // A weak pointer, so the test does not itself keep the camera alive. It can expire only when
    // the views, the Webcam and the backend have all let go.
    std::weak_ptr<runtime::SyntheticCameraTexture> camera = screen.camera();
    ASSERT_FALSE(camera.expired());
    screen.rt->scenes().load("Menu");
    screen.rt->step();
    EXPECT_TRUE(camera.expired());
}

}  // namespace
