// fakecall-web: the pretend video call as a web page. The page (index.html, boot.js) passes the
// URL's parameters as arguments (see web_options.h); the frame loop runs on the display's frames.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <fmt/format.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app_core.h"
#include "host/desktop/ad_overlay.h"
#include "host/desktop/camera_permission.h"
#include "host/desktop/desktop_ui.h"
#include "host/web/browser.h"
#include "host/web/web_audio_output.h"
#include "host/web/web_cameras.h"
#include "host/web/web_os.h"
#include "host/web/web_permissions.h"
#include "host/web/web_sounds.h"
#include "host/web/web_video.h"
#include "web_options.h"

namespace fakecall {

namespace {

constexpr double kTimeEpsilon = 1e-6;  // seconds: an action at T is due once app time reaches T
constexpr double kAdEventsDelay = 4;   // milliseconds from a first ad SDK's event to its delivery
constexpr const char* kAssets = "/assets";
constexpr const char* kDeployment = "/config/deployment.json";

class WebApp {
public:
    explicit WebApp(const WebOptions& options);
    ~WebApp();
    // One display frame; false once the run has ended.
    bool frame();
    int status() const { return status_; }

private:
    // The engine log to the console, one line an entry.
    void writeLog(const runtime::LogEntry& e);
    void pollEvents();
    // false when the run must stop.
    bool perform(const runtime::ReplayAction& action);
    double endTime() const;

    WebOptions options_;
    LogRelay relay_;
    host::WebVideo video_;
    host::Canvas canvas_;
    std::unique_ptr<runtime::Clock> clock_;
    host::WebCameras cameras_{relay_};
    host::WebPermissions permissions_{relay_};
    host::PermittedCameras permittedCameras_{cameras_, permissions_};
    host::WebShareSheet shareSheet_{relay_};
    host::WebAddressOpener addressOpener_{relay_};
    std::vector<runtime::ReplayAction> script_;
    std::size_t nextAction_ = 0;
    std::unique_ptr<AppCore> core_;
    runtime::Runtime* runtime_ = nullptr;  // the core's
    std::unique_ptr<host::WebAudioOutput> sound_;
    std::unique_ptr<host::AdOverlay> adOverlay_;
    std::unique_ptr<host::DesktopUi> ui_;
    fmt::memory_buffer logLine_;  // kept: writing the log allocates nothing
    int adTimer_ = 0;
    int status_ = 0;
};

WebApp::WebApp(const WebOptions& options)
    : options_(options),
      video_(options.renderer, "#canvas"),
      canvas_(video_.renderer(), "/fonts/DejaVuSans.ttf", "/fonts/DejaVuSans-Bold.ttf") {
    if (options.script)
        script_ = loadScript(*options.script, [](std::string_view name) { return host::keyByName(name).has_value(); });
    core_ = std::make_unique<AppCore>(
        InputFiles{.assets = kAssets, .scene = options.scene, .adSettings = options.ads, .deployment = kDeployment},
        host::pageSounds());
    if (options.fixedFps)
        clock_ = std::make_unique<runtime::FixedStepClock>(1.0f / static_cast<float>(*options.fixedFps));
    else clock_ = std::make_unique<runtime::SteadyClock>();
    const host::Viewport viewport = video_.viewport();
    core_->install(HostServices{.permissions = permissions_,
                                .shareSheet = shareSheet_,
                                .addressOpener = &addressOpener_,
                                .cameras = permittedCameras_,
                                .beforeFrame = [this] { permissions_.answerPending(); },
                                .clock = *clock_,
                                .relay = relay_,
                                .log = [this](const runtime::LogEntry& e) { writeLog(e); }},
                   CoreSettings{.screenWidth = viewport.width,
                                .screenHeight = viewport.height,
                                .mixOnFrameClock = true,
                                .adEvents = adsim::EventDelivery::Polled});
    runtime_ = &core_->runtime();
    sound_ = std::make_unique<host::WebAudioOutput>(core_->audio().recent(), kSampleRate);
    ui_ = std::make_unique<host::DesktopUi>(*runtime_, canvas_, video_.kind());
    adOverlay_ = std::make_unique<host::AdOverlay>(core_->ads());
    ui_->addOverlay(*adOverlay_);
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
    logLine_.clear();
    appendLogLine(logLine_, e);
    logLine_.push_back('\0');
    fakecall_log(static_cast<int>(e.level), logLine_.data());
}

WebApp::~WebApp() {
    if (adTimer_ != 0) emscripten_clear_timeout(adTimer_);
    ui_.reset();
    core_.reset();
}

double WebApp::endTime() const {
    if (options_.seconds) return *options_.seconds;
    if (options_.fixedFps && !script_.empty()) return script_.back().seconds;
    return std::numeric_limits<double>::infinity();
}

bool WebApp::perform(const runtime::ReplayAction& action) {
    if (action.kind == runtime::ReplayAction::Kind::Key) {
        if (const auto key = host::keyByName(action.target)) ui_->key(*key);
        return true;
    }
    if (runtime_->press(action.target)) return true;
    runtime_->log().error(fmt::format("{}:{}: no active object \"{}\" with a button at {:.3f} s",
                                      options_.script.value_or("").string(), action.line, action.target,
                                      runtime_->time().now()));
    status_ = 1;
    return false;
}

void WebApp::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The canvas's pixels are the window's coordinates: one output pixel each.
        if (ui_->pointerEvent(e, 1.0f, video_.outputWidth(), video_.outputHeight())) continue;
        if (e.type != SDL_KEYDOWN || e.key.repeat) continue;
        const SDL_Keycode k = e.key.keysym.sym;
        if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) ui_->key(host::Key::Escape);  // a page is not closed by it
        else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) ui_->key(host::Key::Return);
    }
}

bool WebApp::frame() {
    if (video_.fitToPage()) ui_->redraw();  // a resized canvas has lost its pixels
    pollEvents();
    bool goOn = true;
    while (goOn && nextAction_ < script_.size() &&
           script_[nextAction_].seconds <= runtime_->time().now() + kTimeEpsilon)
        goOn = perform(script_[nextAction_++]);
    if (!goOn) return false;

    const host::Viewport viewport = video_.viewport();
    runtime_->setScreenSize(viewport.width, viewport.height);
    runtime_->step();
    // Drawn and presented only when it would look different: the canvas keeps the last frame.
    if (ui_->needsDraw(viewport)) {
        ui_->draw(viewport);
        video_.present();
        ui_->endFrame();
        fakecall_frame_presented();
    }
    sound_->post();
    return runtime_->time().now() + kTimeEpsilon < endTime();
}

std::unique_ptr<WebApp> app;

void frame(void*) {
    if (app->frame()) return;
    emscripten_cancel_main_loop();
    fakecall_finished(app->status());
}

}  // namespace

}  // namespace fakecall

int main(int argc, char** argv) {
    using namespace fakecall;
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        app = std::make_unique<WebApp>(parseWebOptions(args));
    } catch (const std::exception& e) {
        app.reset();
        fakecall_fail(fmt::format("fakecall: {}", e.what()).c_str());
        fakecall_finished(2);
        return 2;
    }
    emscripten_set_main_loop_arg(frame, nullptr, 0, false);
    return 0;
}
