// The callers kept as files under one folder (the desktop's $XDG_DATA_HOME/fakecall; the page's
// storage in the browser):
//   ROOT/callers/N/caller.json       {"name", "message", "answer", "generation", and the names of
//                                     its files: "picture", "voice", "ringtone", each optional}
//   ROOT/callers/N/picture-G.png     square, pictureSide pixels on a side
//   ROOT/callers/N/voice-G.wav       16-bit at the mixer's rate, mono or stereo as the source was,
//                                    as is ringtone-G.wav (older ones: stereo 32-bit float, read too)
//   ROOT/chosen                      the chosen caller's N
// N is 1 to kMaxSavedCallers, G the caller's generation. Every file is written under a new name,
// flushed to the disk, then renamed into place, caller.json last; a new caller is made whole in a
// folder of its own and then renamed to N. A stop at any moment leaves the old caller or the new one.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/audio.h"
#include "platform/engine/callers.h"
#include "platform/engine/widgets.h"
#include "runtime/audio/sound_clip.h"

namespace runtime {

struct CallerFilesSettings {
    std::filesystem::path root;
    int pictureSide = 460;   // pixels: the size the call screen draws the caller's picture at
    int sampleRate = 48000;  // the mixer's, frames per second
    SoundReader sounds;
    // After every change that reached the files (a save, a delete, a choice); may be empty. The
    // page flushes its storage to the browser's there.
    std::function<void()> changed;
};

// The largest caller.json read, and the longest sound a caller keeps.
inline constexpr std::size_t kMaxCallerFileBytes = std::size_t{64} * 1024;
inline constexpr double kMaxCallerSoundSeconds = 60.0;
inline constexpr std::size_t kMaxCallerNameCharacters = 100;

// A caller's files, loaded for the call scene; a part the caller does not have is nullptr.
struct LoadedCaller {
    engine::SavedCaller caller;
    std::shared_ptr<engine::Texture> picture;
    std::shared_ptr<engine::AudioClip> voice, ringtone;
};

class CallerFiles final : public engine::CallerStore {
public:
    explicit CallerFiles(CallerFilesSettings settings) : settings_(std::move(settings)) {}

    std::vector<engine::SavedCaller> callers() override;
    std::optional<engine::SavedCaller> findByName(const std::string& name) override;
    std::string save(const std::string& id, const engine::CallerDraft& draft) override;
    std::string remove(const std::string& id) override;
    std::string chosen() override;
    std::string choose(const std::string& id) override;
    void setEditing(const std::string& id) override { editing_ = id; }
    const std::string& editing() const override { return editing_; }

    // The caller of that id with its files loaded; raises std::runtime_error saying why it cannot be.
    LoadedCaller load(const std::string& id);

    const std::filesystem::path& root() const { return settings_.root; }

private:
    std::filesystem::path folderOf(const std::string& id) const;
    engine::SavedCaller read(const std::string& id);

    CallerFilesSettings settings_;
    std::string editing_;
};

// The picture cropped to its centred square and scaled to side x side pixels (RGBA, rows top
// first), each output pixel the mean of the source pixels it covers.
std::vector<std::uint8_t> squarePicture(const engine::Texture& picture, int side);

}  // namespace runtime
