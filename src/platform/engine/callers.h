// The callers the user made, kept on the device: each a name, a picture, a voice, a ringtone and
// the message and answer texts. At most kMaxSavedCallers; the project's own caller is not among
// them (it is the call scene as authored). Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/widgets.h"

namespace engine {

inline constexpr int kMaxSavedCallers = 5;

// A caller as the user fills it in. Files are paths on the device, taken in when saved (a
// picture cropped square and scaled, a sound converted to the mixer's rate); an empty path
// keeps what the caller had (a new caller: no picture, the project's ringtone).
struct CallerDraft {
    std::string name;
    std::string message, answer;
    std::string pictureFile, voiceFile, ringtoneFile;
    std::shared_ptr<Texture> picture;  // a picture taken (from the camera, say): before pictureFile
    std::shared_ptr<AudioClip> voice;  // a voice recorded (with the microphone): before voiceFile
};

// A saved caller as the store lists it.
struct SavedCaller {
    std::string id;  // the store's own name for it
    std::string name, message, answer;
    // Why it cannot be used (a file damaged or missing), or empty. A damaged caller can only be deleted.
    std::string problem;
};

class CallerStore {
public:
    virtual ~CallerStore() = default;
    // The saved callers, read afresh, in the order they were made; damaged ones included.
    virtual std::vector<SavedCaller> callers() = 0;
    // The sound caller of that name (the first one, names being the user's), or nothing.
    virtual std::optional<SavedCaller> findByName(const std::string& name) = 0;
    // Saves the draft as a new caller (id empty) or over the one of that id, whole or not at all:
    // returns an empty text, or the message saying why nothing was saved.
    virtual std::string save(const std::string& id, const CallerDraft& draft) = 0;
    // Deletes the caller; an empty text, or the message saying why it could not.
    virtual std::string remove(const std::string& id) = 0;
    // The caller the call screen shows: an id, or empty for the project's own.
    virtual std::string chosen() = 0;
    // Returns an empty text, or the message saying why the choice could not be kept.
    virtual std::string choose(const std::string& id) = 0;

    // Which caller the editor edits: an id, or empty for a new one. Kept while the app runs.
    virtual void setEditing(const std::string& id) = 0;
    virtual const std::string& editing() const = 0;
};

}  // namespace engine
