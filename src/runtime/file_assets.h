// Pictures and sounds named in scene files, read from files: PNG pictures, and sound files
// resampled to the output's rate (by the given reader). A file still in use (by a loaded scene,
// say) is not read again.
#pragma once

#include <map>

#include "runtime/assets.h"
#include "runtime/audio/sound_clip.h"

namespace runtime {

class FileAssets final : public AssetLoader {
public:
    // sampleRate: the audio output's, in frames per second.
    explicit FileAssets(int sampleRate, SoundReader sounds = {}) : sampleRate_(sampleRate), sounds_(sounds) {}

    std::shared_ptr<engine::Texture> loadTexture(const std::filesystem::path& file) override;
    std::shared_ptr<engine::AudioClip> loadClip(const std::filesystem::path& file) override;

private:
    int sampleRate_;
    SoundReader sounds_;
    std::map<std::filesystem::path, std::weak_ptr<engine::Texture>> textures_;
    std::map<std::filesystem::path, std::weak_ptr<engine::AudioClip>> clips_;
};

}  // namespace runtime
