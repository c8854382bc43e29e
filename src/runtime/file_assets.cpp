/*
 * Shares loaded pictures and sounds through weak pointers, so that callers alone keep them alive
 * and a file is read again once its last user is gone.
 */
#include "runtime/file_assets.h"

#include "runtime/widgets/picture.h"

namespace runtime {

namespace {

template <class T, class Load>
std::shared_ptr<T> cached(std::map<std::filesystem::path, std::weak_ptr<T>>& cache, const std::filesystem::path& file,
                          Load load) {
    // Paths match as spelled, unnormalised; a new slot starts empty and stays so if load throws.
    std::weak_ptr<T>& slot = cache[file];
    if (auto held = slot.lock()) return held;
    std::shared_ptr<T> loaded = load();
    slot = loaded;
    return loaded;
}

}  // namespace

std::shared_ptr<engine::Texture> FileAssets::loadTexture(const std::filesystem::path& file) {
    return cached(textures_, file, [&] { return loadPicture(file); });
}

std::shared_ptr<engine::AudioClip> FileAssets::loadClip(const std::filesystem::path& file) {
    return cached(clips_, file, [&] { return sounds_.load(file, sampleRate_); });
}

}  // namespace runtime
