// fakecall: runs the app's scenes. For now headless only: the menu for a few seconds, with the
// engine log on standard output.
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>

#include "call/classes.h"
#include "menu/classes.h"
#include "runtime/runtime.h"
#include "runtime/runtime_classes.h"

int main() {
    const std::filesystem::path assets = FAKECALL_ASSETS_DIR;
    runtime::ClassTable classes;
    runtime::addRuntimeClasses(classes);
    menu::addClasses(classes);
    call::addClasses(classes);

    runtime::SceneList scenes;
    try {
        scenes = runtime::SceneList::load(assets / "scenes" / "scenes.json");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fakecall: %s\n", e.what());
        return 1;
    }
    runtime::FixedStepClock clock(1.0f / 60.0f);
    runtime::Runtime app(classes, scenes, clock, {.assetsRoot = assets});
    app.runtimeLog().addSink([](const runtime::LogEntry& e) {
        std::puts(fmt::format("{:.3f} {} {}", e.time, runtime::levelName(e.level), e.text).c_str());
    });
    if (!app.loadScene("Menu")) return 1;
    app.runFor(3.0);
    return 0;
}
