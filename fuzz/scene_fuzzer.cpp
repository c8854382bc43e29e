// Any scene file text gives a scene or a SceneError that names the file; an asset path never
// resolves outside the assets folder.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "call/classes.h"
#include "menu/classes.h"
#include "runtime/runtime_classes.h"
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

const runtime::ClassTable& appClasses() {
    static const runtime::ClassTable classes = [] {
        runtime::ClassTable table;
        runtime::addRuntimeClasses(table);
        menu::addClasses(table);
        call::addClasses(table);
        return table;
    }();
    return classes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static CheckingLoader loader;
    const runtime::SceneContext context{appClasses(), kRoot, &loader};
    try {
        runtime::parseScene(std::string_view(reinterpret_cast<const char*>(data), size), kFileName, context);
    } catch (const runtime::SceneError& e) {
        if (!std::string_view(e.what()).starts_with(kFileName + ": ")) std::abort();
    }
    return 0;
}
