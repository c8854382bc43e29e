// The app's own scenes in a runtime wired as the program wires it, for the screen's tests: the
// app's classes, a fixed clock of 60 frames a second, the assets folder's files, sound, and
// synthetic cameras.
#pragma once

#include <filesystem>

#include "app_classes/app_classes.h"
#include "runtime/audio/audio_system.h"
#include "runtime/camera/synthetic_cameras.h"
#include "runtime/file_assets.h"
#include "runtime/runtime.h"

namespace testing_support {

class AppRuntime {
public:
    // The screen screenWidth x screenHeight pixels.
    explicit AppRuntime(int screenWidth = 1080, int screenHeight = 1920)
        : app_(classes_.table, runtime::SceneList::load(assets() / "scenes" / "scenes.json"), clock_,
               settingsFor(screenWidth, screenHeight)) {
        app_.setAssetLoader(&files_);
        runtime::useCameras(app_, cameras_);
        runtime::installAudio(app_, audio_);
    }

    runtime::Runtime& operator*() { return app_; }
    runtime::Runtime* operator->() { return &app_; }

private:
    struct AppClasses {
        AppClasses() { fakecall::addAppClasses(table); }
        runtime::ClassTable table;
    };

    static std::filesystem::path assets() { return std::filesystem::path(FAKECALL_SOURCE_DIR) / "assets"; }
    static runtime::RuntimeSettings settingsFor(int screenWidth, int screenHeight) {
        runtime::RuntimeSettings settings;
        settings.assetsRoot = assets();
        settings.screenWidth = screenWidth, settings.screenHeight = screenHeight;
        return settings;
    }

    AppClasses classes_;
    runtime::FixedStepClock clock_{1.0f / 60.0f};
    runtime::FileAssets files_{48000};
    runtime::AudioSystem audio_;
    runtime::RuntimeLog cameraLog_;
    runtime::SyntheticCameras cameras_{cameraLog_};
    runtime::Runtime app_;
};

}  // namespace testing_support
