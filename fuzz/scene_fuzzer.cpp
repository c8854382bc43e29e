// Any scene file text gives a scene or a SceneError that names the file; an asset path never
// resolves outside the assets folder. A scene that parses is then loaded and run for a few
// frames with every button pressed: whatever its settings, the runtime logs and goes on.
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "app_classes/app_classes.h"
#include "runtime/runtime.h"
#include "runtime/scene_file.h"

namespace {

const std::filesystem::path kRoot = "/fuzz-assets";
const std::string kFileName = "fuzz.json";

struct StubTexture : engine::Texture {
    int width() const override { return 1; }
    int height() const override { return 1; }
    std::span<const std::uint8_t> pixels() const override { return pixel; }
    std::uint8_t pixel[4] = {255, 255, 255, 255};
};

struct StubClip : engine::AudioClip {
    const std::string& name() const override { return kFileName; }
    double seconds() const override { return 1.0; }
};

// Hands out stubs, after checking that the scene parser kept the path inside the root.
struct CheckingLoader : runtime::AssetLoader {
    static void requireInsideRoot(const std::filesystem::path& file) {
        const auto relative = file.lexically_normal().lexically_relative(kRoot);
        if (relative.empty() || *relative.begin() == "..") std::abort();
    }
    std::shared_ptr<engine::Texture> loadTexture(const std::filesystem::path& file) override {
        requireInsideRoot(file);
        return std::make_shared<StubTexture>();
    }
    std::shared_ptr<engine::AudioClip> loadClip(const std::filesystem::path& file) override {
        requireInsideRoot(file);
        return std::make_shared<StubClip>();
    }
};

runtime::ClassTable& appClasses() {
    static runtime::ClassTable classes = [] {
        runtime::ClassTable table;
        fakecall::addAppClasses(table);
        return table;
    }();
    return classes;
}

// Loads the scene from a file (the runtime's only way in), runs it and presses every object.
void run(std::string_view text, const runtime::SceneData& scene, CheckingLoader& loader) {
    struct TempFile {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("fakecall-scene-fuzzer-" + std::to_string(getpid()) + ".json");
        ~TempFile() {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    };
    static const TempFile file;
    std::ofstream(file.path, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    runtime::SceneList scenes;
    scenes.add("Fuzz", file.path);
    runtime::FixedStepClock clock(0.1f);
    runtime::Runtime rt(appClasses(), scenes, clock, runtime::RuntimeSettings{kRoot});
    rt.setAssetLoader(&loader);
    if (!rt.loadScene("Fuzz")) std::abort();  // it parsed, so it loads
    rt.run(2);
    for (const runtime::SceneObjectData& o : scene.objects) rt.press(o.name);
    rt.run(3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static CheckingLoader loader;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const runtime::SceneContext context{appClasses(), kRoot, &loader};
    runtime::SceneData scene;
    try {
        scene = runtime::parseScene(text, kFileName, context);
    } catch (const runtime::SceneError& e) {
        if (!std::string_view(e.what()).starts_with(kFileName + ": ")) std::abort();
        return 0;
    }
    run(text, scene, loader);
    return 0;
}
