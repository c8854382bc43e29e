/*
 * Keeps a user's saved callers on disk, a numbered folder each, with a caller.json that names the
 * picture and sound files beside it. Saving checks and converts the whole draft first, then writes
 * the media under new numbered names, and replaces caller.json last, so a stop midway leaves the
 * earlier caller readable. Reading goes the other way: caller.json is checked strictly, then the
 * files it names. Listing reports a damaged caller as a problem, while loading one raises. The
 * chosen caller's id sits in a small file of its own.
 */
#include "runtime/callers/caller_files.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "checked_json/checked_json.h"
#include "runtime/widgets/picture.h"
#include "runtime/widgets/text_field.h"

namespace runtime {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxTextCharacters = 1000;  // as a Text shows
constexpr std::uintmax_t kMaxPictureBytes = 8u << 20;

std::string systemError(const fs::path& file, const char* what) {
    return fmt::format("{}: {} ({})", file.string(), what, std::strerror(errno));
}

// Flushes the written file to the disk and renames it into place; raises naming the file.
void syncAndRename(const fs::path& written, const fs::path& final) {
    const int fd = ::open(written.c_str(), O_RDONLY);
    if (fd < 0) throw std::runtime_error(systemError(written, "cannot be opened"));
    // Flushed before the rename: otherwise a power cut could leave the final name on a file whose
    // contents never reached the disk.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced) throw std::runtime_error(systemError(written, "cannot be written to the disk"));
    // Replaces an existing file in one step, so a reader finds the old contents or the new, never
    // a mixture. The callers here put both names in the same folder, as a rename cannot cross file
    // systems.
    if (::rename(written.c_str(), final.c_str()) != 0) throw std::runtime_error(systemError(final, "cannot be made"));
}

// Makes a rename itself durable: the new name is an entry of the folder, which fsync on the file
// alone need not flush. This is best effort, and its result is not reported.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;  // a file system without folder handles keeps the rename anyway
    ::fsync(fd);
    ::close(fd);
}

// Writes next to the target under the name plus ".new" and renames at the end, so a failed write
// leaves the target as it was. A ".new" file left by an earlier stop is truncated and used again.
void writeAtomically(const fs::path& file, std::string_view bytes) {
    const fs::path written = file.string() + ".new";
    const int fd = ::open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) throw std::runtime_error(systemError(written, "cannot be made"));
    // One write may take only part of the bytes. If 4096 of 10000 are taken, the next call starts
    // at 4096 with 5904 to go.
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // Built before close and unlink, since either may change the errno it reads.
            const std::string message = systemError(written, "cannot be written");
            ::close(fd);
            ::unlink(written.c_str());
            throw std::runtime_error(message);
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    syncAndRename(written, file);
}

// Expects side * side * 4 bytes in rgba, rows packed without padding, which is what squarePicture
// returns.
void writePicture(const fs::path& file, int side, const std::vector<std::uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(side);
    image.height = static_cast<png_uint_32>(side);
    image.format = PNG_FORMAT_RGBA;
    // Rows unfiltered and lighter compression: a caller's picture is read at every call, and
    // reading unfiltered rows takes half the time (the file is a little larger).
    image.flags = PNG_IMAGE_FLAG_FAST;
    // Encoded twice: with no buffer the first call only works out the size, and the second fills a
    // string of that size.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error(file.string() + ": cannot be encoded");
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error(file.string() + ": cannot be encoded");
    writeAtomically(file, bytes);
}

// The reader's save writes straight to the path it is given, so it gets the ".new" name, and the
// sound takes its real name only once it is complete and flushed.
void writeSound(const fs::path& file, const SoundClip& clip, const SoundReader& sounds) {
    const fs::path written = file.string() + ".new";
    try {
        sounds.save(written, clip);
    } catch (const std::exception&) {
        std::error_code ignored;
        // The error_code form does not throw on a file error, so the exception passed on is the
        // one from save.
        fs::remove(written, ignored);
        throw;
    }
    syncAndRename(written, file);
}

// Refuses a text rather than repairing it: what typeableText would alter raises an error. Used
// both on a draft before saving and on caller.json when reading, so the two agree on what is
// valid.
std::string checkedText(const std::string& text, std::size_t maxCharacters, const char* what) {
    if (typeableText(text) != text)
        throw std::runtime_error(fmt::format("the {} holds characters that are no text", what));
    if (characterCount(text) > maxCharacters)
        throw std::runtime_error(fmt::format("the {} is longer than {} characters", what, maxCharacters));
    return text;
}

// A file name that caller.json gives: one of the caller's own files, nothing else.
fs::path ownFile(const fs::path& folder, const checked_json::Cursor& name, const char* stem, const char* extension) {
    const std::string text = name.text();
    const std::string prefix = std::string(stem) + "-";
    // "picture-12.png" passes: the first character after "picture-" that is no digit is at 10,
    // which is 14 - 4, where ".png" starts. "picture-.png" is too short, and "picture-1a.png"
    // stops at 9 instead of 10. Since only digits may stand in the middle, no path separator gets
    // in and the file stays in the caller's folder.
    const bool plain = text.size() > prefix.size() + std::strlen(extension) && text.starts_with(prefix) &&
                       text.ends_with(extension) &&
                       text.find_first_not_of("0123456789", prefix.size()) == text.size() - std::strlen(extension);
    if (!plain) name.fail(fmt::format("expected a file name {}-NUMBER{}", stem, extension));
    return folder / text;
}

// Ids are a single digit counted from 1, so the scheme holds for at most 9 callers. load, save,
// remove and chosen call this before an id from outside becomes part of a path.
bool validId(const std::string& id) {
    return id.size() == 1 && id[0] >= '1' && id[0] < static_cast<char>('1' + engine::kMaxSavedCallers);
}

struct CallerJson {
    engine::SavedCaller caller;
    // Goes up by one when a readable caller is saved again, and numbers the files that save
    // writes. A file carried over keeps its older number, so generation 4 may still name
    // voice-2.wav.
    std::int64_t generation = 0;
    std::optional<fs::path> picture, voice, ringtone;
};

// Checks the form of caller.json only; whether the files it names exist and are usable is left to
// the readers below. The id comes from the folder, not from the file.
CallerJson readCallerJson(const fs::path& folder, const std::string& id) {
    const fs::path file = folder / "caller.json";
    const checked_json::Document document(checked_json::readFile(file, kMaxCallerFileBytes), file.string());
    const checked_json::Cursor root = document.root();
    if (!root.isObject()) root.fail("expected an object");
    root.allowOnly({"name", "message", "answer", "generation", "picture", "voice", "ringtone"});
    CallerJson out;
    out.caller.id = id;
    auto text = [&](const char* key, std::size_t max) {
        const checked_json::Cursor c = root[key];
        try {
            return checkedText(c.text(), max, key);
        } catch (const std::runtime_error& e) {
            // Raised again through the cursor the text came from, as ownFile does with a bad file
            // name.
            c.fail(e.what());
        }
    };
    out.caller.name = text("name", kMaxCallerNameCharacters);
    out.caller.message = text("message", kMaxTextCharacters);
    out.caller.answer = text("answer", kMaxTextCharacters);
    out.generation = root["generation"].whole(0, 1'000'000'000);
    if (auto c = root.find("picture")) out.picture = ownFile(folder, *c, "picture", ".png");
    if (auto c = root.find("voice")) out.voice = ownFile(folder, *c, "voice", ".wav");
    if (auto c = root.find("ringtone")) out.ringtone = ownFile(folder, *c, "ringtone", ".wav");
    return out;
}

// The caller.json, or nothing when it is damaged: a damaged caller saved anew has all its files replaced.
std::optional<CallerJson> readIfWhole(const fs::path& folder, const std::string& id) {
    try {
        return readCallerJson(folder, id);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::shared_ptr<engine::Texture> readStoredPicture(const fs::path& file, int side) {
    std::error_code error;
    // Asking for the size also shows whether the file is there, and the limit of 8 MiB is applied
    // before anything is decoded.
    const auto bytes = fs::file_size(file, error);
    if (error) throw std::runtime_error(file.string() + ": missing");
    if (bytes > kMaxPictureBytes) throw std::runtime_error(file.string() + ": larger than a caller's picture");
    auto picture = loadPicture(file);
    // Stored pictures were scaled when saved and are not scaled again, so changing pictureSide
    // makes the ones already stored fail here.
    if (picture->width() != side || picture->height() != side)
        throw std::runtime_error(fmt::format("{}: {}x{} pixels, not the {}x{} of a caller's picture", file.string(),
                                             picture->width(), picture->height(), side, side));
    return picture;
}

// Looks at the header only, so listing the callers does not decode their sounds. loadStoredSound
// makes the same length check on the decoded clip.
void checkStoredSound(const fs::path& file, const SoundReader& sounds) {
    std::error_code error;
    if (!fs::exists(file, error)) throw std::runtime_error(file.string() + ": missing");
    const double seconds = sounds.checkHeader(file);
    // The slack of 0.01 s (480 frames at 48 kHz) lets a sound that was kept at the full length
    // pass even if it measures slightly longer when read back.
    if (seconds > kMaxCallerSoundSeconds + 0.01)
        throw std::runtime_error(fmt::format("{}: {:.1f} s, longer than a caller's {:.0f} s", file.string(), seconds,
                                             kMaxCallerSoundSeconds));
}

// A kept sound, read once (its header's limits checked as it is read, its length after).
std::shared_ptr<engine::AudioClip> loadStoredSound(const fs::path& file, const CallerFilesSettings& settings) {
    std::error_code error;
    if (!fs::exists(file, error)) throw std::runtime_error(file.string() + ": missing");
    auto clip = settings.sounds.load(file, settings.sampleRate);
    if (clip->seconds() > kMaxCallerSoundSeconds + 0.01)
        throw std::runtime_error(fmt::format("{}: {:.1f} s, longer than a caller's {:.0f} s", file.string(),
                                             clip->seconds(), kMaxCallerSoundSeconds));
    return clip;
}

std::shared_ptr<SoundClip> takeInSound(const std::string& file, const CallerFilesSettings& settings) {
    std::shared_ptr<engine::AudioClip> clip = settings.sounds.load(file, settings.sampleRate);
    // The save function takes a SoundClip, so a clip of another kind, or a null one, cannot be
    // kept and is refused here.
    auto sound = std::dynamic_pointer_cast<SoundClip>(clip);
    if (!sound) throw std::runtime_error(file + ": not a sound this program can convert");
    if (sound->seconds() > kMaxCallerSoundSeconds)
        throw std::runtime_error(fmt::format("{}: {:.1f} s, longer than the {:.0f} s a caller's sound may last", file,
                                             sound->seconds(), kMaxCallerSoundSeconds));
    return sound;
}

std::shared_ptr<SoundClip> recordedSound(const std::shared_ptr<engine::AudioClip>& clip) {
    auto sound = std::dynamic_pointer_cast<SoundClip>(clip);
    if (!sound) throw std::runtime_error("the recording is not a sound this program can keep");
    // A recording gets the same slack as a stored sound, whereas takeInSound holds a file from
    // outside to the exact limit.
    if (sound->seconds() > kMaxCallerSoundSeconds + 0.01)
        throw std::runtime_error(fmt::format("the recording lasts {:.1f} s, longer than a caller's {:.0f} s",
                                             sound->seconds(), kMaxCallerSoundSeconds));
    return sound;
}

}  // namespace

// Cuts the largest centred square out of the picture and scales it to side by side pixels by
// averaging. A 640x480 picture gives a square of 480 with left 80 and top 0.
std::vector<std::uint8_t> squarePicture(const engine::Texture& picture, int side) {
    const int width = picture.width(), height = picture.height();
    const int square = std::min(width, height);
    const int left = (width - square) / 2, top = (height - square) / 2;
    const auto pixels = picture.pixels();
    std::vector<std::uint8_t> out(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4);
    // The source span [start, end) of output pixel i, at least one pixel wide.
    auto span = [&](int i, int& start, int& end) {
        // Shrinking 5 pixels to 2 gives the spans 0..2 and 2..5, which meet without a gap.
        // Enlarging 2 to 4 would give empty spans, so the end is pushed to start + 1 and the
        // pixels repeat as 0, 0, 1, 1. The product is taken in 64 bits so that it cannot overflow
        // an int.
        start = static_cast<int>(static_cast<std::int64_t>(i) * square / side);
        end = std::max(start + 1, static_cast<int>(static_cast<std::int64_t>(i + 1) * square / side));
    };
    for (int y = 0; y < side; ++y) {
        int y0 = 0, y1 = 0;
        span(y, y0, y1);
        for (int x = 0; x < side; ++x) {
            int x0 = 0, x1 = 0;
            span(x, x0, x1);
            std::uint32_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const std::size_t at = (static_cast<std::size_t>(top + sy) * static_cast<std::size_t>(width) +
                                            static_cast<std::size_t>(left + sx)) *
                                           4;
                    for (int c = 0; c < 4; ++c) sum[c] += pixels[at + static_cast<std::size_t>(c)];
                }
            const auto count = static_cast<std::uint32_t>((y1 - y0) * (x1 - x0));
            const std::size_t at =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(side) + static_cast<std::size_t>(x)) * 4;
            for (int c = 0; c < 4; ++c)
                out[at + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
        }
    }
    return out;
}

fs::path CallerFiles::folderOf(const std::string& id) const { return settings_.root / "callers" / id; }

// Reports damage in the result's problem instead of raising. If only a picture or sound is bad,
// the texts are still returned with the problem; if caller.json itself cannot be read, only the id
// and the problem are.
engine::SavedCaller CallerFiles::read(const std::string& id) {
    const fs::path folder = folderOf(id);
    try {
        const CallerJson json = readCallerJson(folder, id);
        engine::SavedCaller caller = json.caller;
        try {
            if (json.picture) readStoredPicture(*json.picture, settings_.pictureSide);
            if (json.voice) checkStoredSound(*json.voice, settings_.sounds);
            if (json.ringtone) checkStoredSound(*json.ringtone, settings_.sounds);
        } catch (const std::exception& e) {
            caller.problem = e.what();
        }
        return caller;
    } catch (const std::exception& e) {
        engine::SavedCaller damaged;
        damaged.id = id;
        damaged.problem = e.what();
        return damaged;
    }
}

// Goes through the possible ids in rising order and skips those without a folder. Folders with
// other names, such as the ".new-" and ".gone-" ones that save and remove use, are therefore never
// listed.
std::vector<engine::SavedCaller> CallerFiles::callers() {
    std::vector<engine::SavedCaller> out;
    for (int n = 1; n <= engine::kMaxSavedCallers; ++n) {
        const std::string id = std::to_string(n);
        std::error_code error;
        if (fs::is_directory(folderOf(id), error)) out.push_back(read(id));
    }
    return out;
}

// Damaged callers are passed over. When two share a name, the one with the lowest id is found.
std::optional<engine::SavedCaller> CallerFiles::findByName(const std::string& name) {
    for (engine::SavedCaller& caller : callers())
        if (caller.problem.empty() && caller.name == name) return std::move(caller);
    return std::nullopt;
}

// Unlike read, raises on the first problem and decodes the picture and sounds, leaving null those
// that caller.json does not name.
LoadedCaller CallerFiles::load(const std::string& id) {
    if (!validId(id)) throw std::runtime_error("no saved caller " + checked_json::quotedName(id));
    const CallerJson json = readCallerJson(folderOf(id), id);
    LoadedCaller loaded{.caller = json.caller, .picture = {}, .voice = {}, .ringtone = {}};
    if (json.picture) loaded.picture = readStoredPicture(*json.picture, settings_.pictureSide);
    if (json.voice) loaded.voice = loadStoredSound(*json.voice, settings_);
    if (json.ringtone) loaded.ringtone = loadStoredSound(*json.ringtone, settings_);
    return loaded;
}

// An empty id saves a new caller, any other replaces that caller. Returns an empty string on
// success and otherwise the message to show.
std::string CallerFiles::save(const std::string& id, const engine::CallerDraft& draft) {
    // Checked before anything is written.
    try {
        // A name of nothing but spaces and tabs counts as missing.
        if (draft.name.find_first_not_of(" \t") == std::string::npos) throw std::runtime_error("a caller needs a name");
        checkedText(draft.name, kMaxCallerNameCharacters, "name");
        checkedText(draft.message, kMaxTextCharacters, "message");
        checkedText(draft.answer, kMaxTextCharacters, "answer");
    } catch (const std::exception& e) {
        return e.what();
    }
    std::optional<CallerJson> old;
    std::string newId = id;
    if (!id.empty()) {
        if (!validId(id)) return "no saved caller " + checked_json::quotedName(id);
        old = readIfWhole(folderOf(id), id);
    } else {
        // Takes the lowest free number: with 1 and 3 in use, the new caller becomes 2.
        for (int n = 1; n <= engine::kMaxSavedCallers && newId.empty(); ++n) {
            std::error_code error;
            if (!fs::exists(folderOf(std::to_string(n)), error)) newId = std::to_string(n);
        }
        if (newId.empty())
            return fmt::format("{} callers are saved already: delete one first", engine::kMaxSavedCallers);
    }
    // A new caller is put together in a folder that callers() does not look at and appears in the
    // list only by the final rename. An existing one is changed in place, where its old
    // caller.json stays valid until it is replaced.
    const fs::path folder = id.empty() ? settings_.root / "callers" / (".new-" + newId) : folderOf(id);
    const std::int64_t generation = old ? old->generation + 1 : 1;
    // The files this save makes, to be deleted again if it fails.
    std::vector<fs::path> written;
    std::set<std::string> kept;  // the file names the new caller.json gives
    try {
        // Everything read and converted before the first file is written.
        std::vector<std::uint8_t> picture;
        // A picture given in memory goes before a picture file, and likewise a recording before a
        // voice file.
        if (draft.picture) picture = squarePicture(*draft.picture, settings_.pictureSide);
        else if (!draft.pictureFile.empty())
            picture = squarePicture(*loadPicture(draft.pictureFile), settings_.pictureSide);
        std::shared_ptr<SoundClip> voice, ringtone;
        if (draft.voice) voice = recordedSound(draft.voice);
        else if (!draft.voiceFile.empty()) voice = takeInSound(draft.voiceFile, settings_);
        if (!draft.ringtoneFile.empty()) ringtone = takeInSound(draft.ringtoneFile, settings_);

        if (id.empty()) fs::remove_all(folder);  // what a stop left of an earlier attempt
        fs::create_directories(folder);
        nlohmann::json json = {
            {"name", draft.name}, {"message", draft.message}, {"answer", draft.answer}, {"generation", generation}};
        // Carries a file over from the old caller.json when the draft brings no new one. A draft
        // without a picture therefore leaves the old picture in place rather than removing it.
        auto keep = [&](const char* key, const std::optional<fs::path>& file) {
            if (!file) return;
            json[key] = file->filename().string();
            kept.insert(file->filename().string());
        };
        // Notes the path in written before the file is made, so that a write failing halfway is
        // cleaned up too. The callers rely on written.back() being this path straight afterwards.
        auto named = [&](const char* stem, const char* extension) {
            const std::string name = fmt::format("{}-{}{}", stem, generation, extension);
            written.push_back(folder / name);
            kept.insert(name);
            return name;
        };
        if (!picture.empty()) {
            json["picture"] = named("picture", ".png");
            writePicture(written.back(), settings_.pictureSide, picture);
        } else if (old) keep("picture", old->picture);
        if (voice) {
            json["voice"] = named("voice", ".wav");
            writeSound(written.back(), *voice, settings_.sounds);
        } else if (old) keep("voice", old->voice);
        if (ringtone) {
            json["ringtone"] = named("ringtone", ".wav");
            writeSound(written.back(), *ringtone, settings_.sounds);
        } else if (old) keep("ringtone", old->ringtone);
        // Has to come after the media files: once this rename is done, the caller consists of the
        // files named here, and they must already be on the disk.
        writeAtomically(folder / "caller.json", json.dump(2));
        if (id.empty()) {
            fs::rename(folder, folderOf(newId));
            syncFolder(settings_.root / "callers");
        } else {
            syncFolder(folder);
        }
    } catch (const std::exception& e) {
        std::error_code ignored;
        // A new caller's folder goes as a whole, while for an existing caller only what this save
        // wrote is deleted.
        if (id.empty()) fs::remove_all(folder, ignored);
        else
            for (const fs::path& file : written) fs::remove(file, ignored);
        return fmt::format("the caller was not saved: {}", e.what());
    }
    // What caller.json no longer names (an earlier generation's files, a stopped save's) goes.
    std::error_code ignored;
    const fs::path saved = folderOf(newId);
    // If generation 4 brought a new picture and kept voice-2.wav, then picture-3.png is deleted
    // here. A failure to delete is ignored, as the caller is already saved.
    for (const auto& entry : fs::directory_iterator(saved, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name != "caller.json" && !kept.contains(name)) fs::remove(entry.path(), ignored);
    }
    if (settings_.changed) settings_.changed();
    return {};
}

std::string CallerFiles::remove(const std::string& id) {
    if (!validId(id)) return "no saved caller " + checked_json::quotedName(id);
    // Out of the list in one rename, then deleted: a stop between leaves no half caller in it.
    const fs::path gone = settings_.root / "callers" / (".gone-" + id);
    std::error_code error;
    // Clears what an earlier stopped removal left, since a folder cannot be renamed onto one that
    // is not empty.
    fs::remove_all(gone, error);
    fs::rename(folderOf(id), gone, error);
    if (error) return fmt::format("the caller was not deleted: {}: {}", folderOf(id).string(), error.message());
    syncFolder(settings_.root / "callers");
    // A failure here is not reported: the caller is already out of the list, and the next removal
    // of the same id tries again.
    fs::remove_all(gone, error);
    if (chosen() == id) choose("");
    if (settings_.changed) settings_.changed();
    return {};
}

std::string CallerFiles::chosen() {
    std::string id;
    try {
        // The file holds the bare id as choose writes it. validId wants exactly one character, so
        // even a trailing newline would make it count as no choice.
        id = checked_json::readFile(settings_.root / "chosen", 16);
    } catch (const checked_json::FileError&) {
        return {};  // none chosen yet, or a damaged choice: the project's own caller
    }
    std::error_code error;
    // A choice whose folder is gone also reads as none.
    return validId(id) && fs::is_directory(folderOf(id), error) ? id : std::string();
}

// An empty id takes the choice back and is stored as an empty file. Whether the caller exists is
// not checked here but in chosen, each time the choice is read.
std::string CallerFiles::choose(const std::string& id) {
    if (!id.empty() && !validId(id)) return "no saved caller " + checked_json::quotedName(id);
    try {
        fs::create_directories(settings_.root);
        writeAtomically(settings_.root / "chosen", id);
    } catch (const std::exception& e) {
        return fmt::format("the choice was not kept: {}", e.what());
    }
    if (settings_.changed) settings_.changed();
    return {};
}

}  // namespace runtime
