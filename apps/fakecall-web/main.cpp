// fakecall-web: the pretend video call as a web page. The page (index.html, boot.js) passes the
// URL's parameters as arguments (see web_options.h); the frame loop runs on the display's frames.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <fmt/format.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app_core.h"
#include "caller_scene.h"
#include "frame_driver.h"
#include "host/sdl_ui/ad_overlay.h"
#include "host/sdl_ui/camera_note.h"
#include "host/sdl_ui/camera_permission.h"
#include "host/sdl_ui/screen_ui.h"
#include "host/web/browser.h"
#include "host/web/web_accessibility.h"
#include "host/web/web_audio_output.h"
#include "host/web/web_cameras.h"
#include "host/web/web_microphone.h"
#include "host/web/web_os.h"
#include "host/web/web_permissions.h"
#include "host/web/web_sounds.h"
#include "host/web/web_video.h"
#include "runtime/widgets/layout.h"
#include "version.h"
#include "web_options.h"

namespace fakecall {

namespace {

constexpr double kAdEventsDelay = 4;  // milliseconds from a first ad SDK's event to its delivery
constexpr const char* kAssets = "/assets";
constexpr const char* kDeployment = "/config/deployment.json";
constexpr const char* kRegularFont = "/fonts/DejaVuSans.ttf";      // it may come after the start
constexpr const char* kFirstFont = "/fonts/DejaVuSans-First.ttf";  // the cut of it the menu needs, until then
constexpr const char* kBoldFont = "/fonts/DejaVuSans-Bold.ttf";    // the ads' texts: it may come after the start
constexpr const char* kCallers = "/data/fakecall";                 // under the browser's storage, mounted by boot.js

class WebApp {
public:
    explicit WebApp(const WebOptions& options);
    ~WebApp();
    // One display frame; false once the run has ended.
    bool frame();
    // 0: the run went as asked; 1: a replayed press found no object.
    int status() const { return driver_->failure().empty() ? 0 : 1; }

private:
    // The engine log to the console, one line an entry.
    void writeLog(const runtime::LogEntry& e);
    void pollEvents();
    // Once the whole regular font, or the bold one, has come: text is set in it from then on.
    void takeFonts();
    // Keeps the page's <input> over the focused text field (browser.h).
    void followTextField();

    LogRelay relay_;
    host::WebVideo video_;
    host::Canvas canvas_;
    std::unique_ptr<runtime::Clock> clock_;
    host::WebCameras cameras_{relay_};
    host::WebPermissions permissions_{relay_};
    host::PermittedCameras permittedCameras_{cameras_, permissions_};
    host::WebShareSheet shareSheet_{relay_};
    host::WebAddressOpener addressOpener_{relay_};
    host::WebAccessibility accessibility_;
    host::WebDeviceControls deviceControls_;
    runtime::CallerFiles callers_{runtime::CallerFilesSettings{.root = kCallers,
                                                               .pictureSide = kCallerPictureSide,
                                                               .sampleRate = kSampleRate,
                                                               .sounds = host::pageSounds(),
                                                               .changed = [] { fakecall_store_changed(); }}};
    host::WebMicrophone microphoneDevice_;
    std::unique_ptr<runtime::MicrophoneRecorder> microphone_;
    std::unique_ptr<AppCore> core_;
    runtime::Runtime* runtime_ = nullptr;  // the core's
    std::unique_ptr<host::WebAudioOutput> sound_;
    host::CameraNote cameraNote_{
        permittedCameras_,
        host::CameraRefusal::InTheSettings,
        {.possible = [] { return fakecall_permission_can_ask() != 0; }, .ask = [this] { permissions_.askAgain(); }}};
    std::unique_ptr<host::AdOverlay> adOverlay_;
    std::unique_ptr<host::ScreenUi> ui_;
    std::unique_ptr<FrameDriver> driver_;
    LogLines logLines_;
    int adTimer_ = 0;
    bool restOfScenesUnchecked_ = false;  // until the page is first idle after the first frame
    bool firstFrameDrawn_ = false;        // the page's twins of the buttons wait for it
    bool regularFontComing_ = fakecall_file_coming(kRegularFont) != 0;
    bool boldFontComing_ = fakecall_file_coming(kBoldFont) != 0;
    struct ShownField {
        engine::Handle field;
        float x = 0, y = 0, width = 0, height = 0;  // canvas pixels
        friend bool operator==(const ShownField&, const ShownField&) = default;
    } shownField_;

public:
    runtime::Runtime& runtime() { return *runtime_; }
};

WebApp::WebApp(const WebOptions& options)
    : video_(options.renderer, "#canvas"),
      canvas_(video_.renderer(), fakecall_file_coming(kRegularFont) != 0 ? kFirstFont : kRegularFont,
              fakecall_file_coming(kBoldFont) != 0 ? "" : kBoldFont, fakecall_file_coming(kRegularFont) != 0) {
    Replay replay = Replay::load(options.script, {});
    // A plain visit shows the menu before it checks the other scenes; a replay checks them all first.
    core_ = std::make_unique<AppCore>(InputFiles{.assets = kAssets,
                                                 .scene = options.scene,
                                                 .adSettings = options.ads,
                                                 .deployment = kDeployment,
                                                 .restOfScenesLater = !options.fixedFps},
                                      host::pageSounds());
    restOfScenesUnchecked_ = !options.fixedFps;
    if (options.fixedFps)
        clock_ = std::make_unique<runtime::FixedStepClock>(1.0f / static_cast<float>(*options.fixedFps));
    else clock_ = std::make_unique<runtime::SteadyClock>();
    const host::Viewport viewport = video_.viewport();
    core_->install(HostServices{.permissions = permissions_,
                                .shareSheet = shareSheet_,
                                .addressOpener = &addressOpener_,
                                .deviceControls = &deviceControls_,
                                .callers = &callers_,
                                .cameras = permittedCameras_,
                                .beforeFrame = [this] { permissions_.answerPending(); },
                                .clock = *clock_,
                                .relay = relay_,
                                .log = [this](const runtime::LogEntry& e) { writeLog(e); }},
                   CoreSettings{.screenWidth = viewport.width,
                                .screenHeight = viewport.height,
                                .mixOnFrameClock = true,
                                .adEvents = adsim::EventDelivery::Polled,
                                .requestedCall = options.call});
    runtime_ = &core_->runtime();
    permittedCameras_.followScenes(runtime_->scenes());
    // The call screen's sounds come after the menu shows: a screen opened before they are all in
    // waits for them, the page showing the wait.
    runtime_->setSceneLoadGate([] { return fakecall_files_awaited() == 0; });
    microphone_ = std::make_unique<runtime::MicrophoneRecorder>(microphoneDevice_, kSampleRate, runtime_->log());
    runtime::useMicrophone(*runtime_, *microphone_);
    sound_ = std::make_unique<host::WebAudioOutput>(core_->audio().recent(), kSampleRate);
    ui_ = std::make_unique<host::ScreenUi>(*runtime_, canvas_, video_.kind());
    ui_->addOverlay(cameraNote_);
    adOverlay_ = std::make_unique<host::AdOverlay>(core_->ads());
    ui_->addOverlay(*adOverlay_);
    // With a fixed frame time, a script's run ends at its last action.
    const DriverSettings settings{.seconds = options.seconds,
                                  .endsWithReplay = options.fixedFps && !replay.actions.empty(),
                                  .escapeQuits = false};  // a page is not closed by it
    auto present = [this] {
        video_.present();
        fakecall_frame_presented();  // the page counts the frames shown
    };
    driver_ = std::make_unique<FrameDriver>(*runtime_, *ui_, std::move(replay), settings,
                                            FrameOutput{.present = present, .saveScreenshot = {}});
    // The first SDK's events come from a browser timer, between frames, as from a thread of its own;
    // the timer is set only when an event is waiting, so an idle page has none.
    core_->ads().firstSdk().setOnQueued([this] {
        if (adTimer_ != 0) return;  // the pending one delivers this event too
        adTimer_ = emscripten_set_timeout(
            [](void* self) {
                auto* app = static_cast<WebApp*>(self);
                app->adTimer_ = 0;
                app->core_->ads().firstSdk().deliverQueued();
            },
            kAdEventsDelay, this);
    });
    if (!core_->loadFirstScene())  // checked at start: only a file changed since fails here
        throw InputError(fmt::format("cannot load the scene \"{}\": {}", options.scene, core_->lastError()));
}

void WebApp::writeLog(const runtime::LogEntry& e) {
    fakecall_log(static_cast<int>(e.level), logLines_.format(e, '\0').data());
}

WebApp::~WebApp() {
    if (adTimer_ != 0) emscripten_clear_timeout(adTimer_);
    driver_.reset();
    ui_.reset();
    core_.reset();
}

void WebApp::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The canvas's pixels are the window's coordinates: one output pixel each.
        if (ui_->pointerEvent(e, 1.0f, video_.outputWidth(), video_.outputHeight())) continue;
        if (ui_->textEvent(e)) continue;
        if (const auto key = host::keyPressed(e)) driver_->key(*key);
    }
}

void WebApp::takeFonts() {
    if (regularFontComing_ && fakecall_file_coming(kRegularFont) == 0) {
        regularFontComing_ = false;
        try {
            if (canvas_.setRegularFont(kRegularFont)) ui_->redraw();  // the texts that waited for it show
        } catch (const std::runtime_error& e) {
            runtime_->log().error(e.what());  // text stays in the first cut
        }
    }
    if (!boldFontComing_ || fakecall_file_coming(kBoldFont) != 0) return;
    boldFontComing_ = false;
    try {
        canvas_.setBoldFont(kBoldFont);
        ui_->redraw();  // what showed in the regular font is set in bold
    } catch (const std::runtime_error& e) {
        runtime_->log().error(e.what());  // bold text stays in the regular font
    }
}

bool WebApp::frame() {
    if (restOfScenesUnchecked_ && fakecall_page_idle()) {
        restOfScenesUnchecked_ = false;
        core_->checkRestOfScenes();  // a refused one ends the app, as at start
    }
    if (video_.fitToPage()) ui_->redraw();  // a resized canvas has lost its pixels
    takeFonts();
    pollEvents();
    if (!driver_->performDue()) return false;
    const host::Viewport viewport = video_.viewport();
    driver_->step(viewport);
    // From the second frame on: the first shows the menu as soon as it can.
    if (firstFrameDrawn_) accessibility_.frame(*runtime_, !ui_->overlayHoldsInput(), cameraNote_, viewport);
    driver_->drawIfChanged(viewport);  // else the canvas keeps the last frame
    firstFrameDrawn_ = true;
    followTextField();
    sound_->post();
    return driver_->goesOn();
}

void WebApp::followTextField() {
    runtime::RuntimeTextField* field = runtime_->textInput().focused();
    const runtime::ScreenRect* rect = field ? runtime::Layout::rectOf(field->object()) : nullptr;
    ShownField now;
    if (rect)
        now = {.field = field->handle(),
               .x = rect->x,
               .y = rect->y,
               .width = rect->width * rect->scaleX,
               .height = rect->height * rect->scaleY};
    if (now == shownField_) return;
    shownField_ = now;
    fakecall_text_field(
        rect ? 1 : 0, now.x, now.y, now.width, now.height,
        rect ? static_cast<host::browser::FieldInput>(field->input())  // the same order
             : host::browser::FieldInput::Text,
        rect ? field->text().c_str() : "",
        rect ? static_cast<int>(runtime::utf16Length(std::string_view(field->text()).substr(0, field->caret()))) : 0);
}

std::unique_ptr<WebApp> app;

// One frame; false once the app has ended.
bool runFrame() {
    try {
        if (app->frame()) return true;
    } catch (const InputError& e) {  // a scene checked once the menu showed: the app ends as at start
        app.reset();
        fakecall_fail(fmt::format("fakecall: {}", e.what()).c_str());
        fakecall_finished(2);
        return false;
    }
    fakecall_finished(app->status());
    return false;
}

void frame(void*) {
    if (!runFrame()) emscripten_cancel_main_loop();
}

}  // namespace

}  // namespace fakecall

// What the page's <input> over the focused text field holds now (host.js), and its caret in
// UTF-16 code units: the <input> is the caret's source while it is up.
extern "C" EMSCRIPTEN_KEEPALIVE void fakecall_set_field_text(const char* text, int caretUtf16) {
    if (!fakecall::app) return;
    runtime::RuntimeTextField* field = fakecall::app->runtime().textInput().focused();
    if (!field) return;
    field->setText(text);
    field->placeCaret(runtime::byteOffsetOfUtf16(field->text(), static_cast<std::size_t>(std::max(caretUtf16, 0))));
}

int main(int argc, char** argv) {
    using namespace fakecall;
    std::printf("Fake Call %s\n", kVersion);  // the page's console names the build
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        app = std::make_unique<WebApp>(parseWebOptions(args));
    } catch (const std::exception& e) {
        app.reset();
        fakecall_fail(fmt::format("fakecall: {}", e.what()).c_str());
        fakecall_finished(2);
        return 2;
    }
    // The first frame at once, not at the display's next frame: the menu is drawn meanwhile.
    if (runFrame()) emscripten_set_main_loop_arg(frame, nullptr, 0, false);
    return 0;
}
