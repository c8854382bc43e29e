// A runtime with a fixed frame time, kept log entries and scenes written from JSON text.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/runtime_classes.h"
#include "support/temp_dir.h"

namespace testing_support {

class TestRuntime {
public:
    explicit TestRuntime(float frameSeconds = 0.1f, runtime::RuntimeSettings settings = {})
        : clock_(frameSeconds), dir_(makeTempDir()) {
        runtime::addRuntimeClasses(classes_);
        settings_ = std::move(settings);
        if (settings_.assetsRoot.empty()) settings_.assetsRoot = dir_;
    }
    ~TestRuntime() {
        runtime_.reset();
        std::filesystem::remove_all(dir_);
    }

    runtime::ClassTable& classes() { return classes_; }
    runtime::FixedStepClock& clock() { return clock_; }
    const std::filesystem::path& dir() const { return dir_; }

    // Adds a scene to the list, written to a file from JSON text. Call before runtime().
    void addScene(const std::string& name, const std::string& json) {
        const auto file = dir_ / (name + ".json");
        std::ofstream(file) << json;
        scenes_.add(name, file);
    }

    // Made on first use, after the classes and scenes are in place.
    runtime::Runtime& runtime() {
        if (!runtime_) {
            runtime_ = std::make_unique<runtime::Runtime>(classes_, scenes_, clock_, settings_);
            runtime_->runtimeLog().keepEntries(true);
        }
        return *runtime_;
    }
    runtime::Runtime* operator->() { return &runtime(); }

    std::vector<std::string> infos() { return runtime().runtimeLog().texts(runtime::LogLevel::Info); }
    std::vector<std::string> warnings() { return runtime().runtimeLog().texts(runtime::LogLevel::Warning); }
    std::vector<std::string> errors() { return runtime().runtimeLog().texts(runtime::LogLevel::Error); }

    engine::SceneObject& object(const std::string& name) {
        engine::ObjectRef ref = runtime().objects().find(name);
        if (!ref) {
            auto* node = runtime().world().findObject([&](const runtime::ObjectNode& n) { return n.name() == name; });
            if (!node) throw std::runtime_error("no object " + name);
            return *node;
        }
        return *ref;
    }
    // Live objects, those marked for destruction included.
    std::size_t objectCount() {
        std::size_t count = 0;
        runtime().world().forEachObject([&count](const runtime::ObjectNode&) { ++count; });
        return count;
    }
    template <class T>
    T& component(const std::string& objectName) {
        return object(objectName).requireComponent<T>();
    }

private:
    runtime::ClassTable classes_;
    runtime::SceneList scenes_;
    runtime::FixedStepClock clock_;
    runtime::RuntimeSettings settings_;
    std::filesystem::path dir_;
    std::unique_ptr<runtime::Runtime> runtime_;
};

}  // namespace testing_support
