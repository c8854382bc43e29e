// The callers kept in files: a caller saved whole, taken in as the call screen needs it, found
// again after a restart; damaged stores listed as damaged and deletable; a save that fails keeps
// what was saved.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <fstream>

#include "runtime/callers/caller_files.h"
#include "runtime/widgets/picture.h"
#include "support/sound_file.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::CallerDraft;

// The tests read the project's own assets out of the source tree, through a path the build passes
// in, so they don't depend on the directory they are run from.
const fs::path kAssets = fs::path(FAKECALL_SOURCE_DIR) / "assets";
const std::string kPicture = (kAssets / "pictures" / "pill.png").string();  // 480x128: not square
const std::string kVoice = (kAssets / "sounds" / "voice.wav").string();     // mono 16-bit

// A caller store in a temporary folder of its own, so each test starts with no callers and leaves
// nothing behind. The helpers look at the files directly, which lets a test check or damage what
// is on disk without going through CallerFiles.
struct Store {
    Store() : dir(testing_support::makeTempDir()), files(settings()) {}
    ~Store() { fs::remove_all(dir); }
    // Gives the same root on each call, so a second CallerFiles built from it opens the same
    // store, as a restarted program would.
    runtime::CallerFilesSettings settings() const {
        return {.root = dir / "fakecall", .pictureSide = 460, .sampleRate = 48000, .sounds = {}, .changed = {}};
    }
    fs::path folder(const std::string& id) const { return dir / "fakecall" / "callers" / id; }
    // Looks for the prefix because the number in the name depends on which save wrote the voice.
    // The result is an empty path when the caller has no voice.
    fs::path voiceFile(const std::string& id) const {
        for (const std::string& name : fileNames(id))
            if (name.starts_with("voice-")) return folder(id) / name;
        return {};
    }
    std::vector<std::string> fileNames(const std::string& id) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder(id))) names.push_back(e.path().filename().string());
        // Directory iteration has no fixed order; sorting lets tests compare the whole list with
        // an expected one.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Must stay above files: members are initialised in declaration order, and settings(), which
    // files is built from, reads dir.
    fs::path dir;
    runtime::CallerFiles files;
};

// A complete draft that tests copy and then alter in one respect. The accented letter in the name
// takes non-ASCII text through the save and the reload.
CallerDraft sam() {
    return {.name = "Sam Lée",
            .message = "Hi?",
            .answer = "Yes!",
            .pictureFile = kPicture,
            .voiceFile = kVoice,
            .ringtoneFile = {},
            .picture = {},
            .voice = {}};
}

TEST(CallerFiles, ASavedCallerIsTakenInAndFoundAgainAfterARestart) {
    Store s;
    ASSERT_EQ(s.files.save("", sam()), "");
    ASSERT_EQ(s.files.choose("1"), "");

    // The second store shares only the folder with the first, so what it reports must have come
    // from disk, the choice included.
    runtime::CallerFiles restarted(s.settings());
    const auto callers = restarted.callers();
    ASSERT_EQ(callers.size(), 1u);
    EXPECT_EQ(callers[0].id, "1");
    EXPECT_EQ(callers[0].name, "Sam Lée");
    EXPECT_EQ(callers[0].answer, "Yes!");
    EXPECT_EQ(callers[0].problem, "");
    EXPECT_EQ(restarted.chosen(), "1");
    ASSERT_TRUE(restarted.findByName("Sam Lée"));
    // A lookup takes the whole name; the beginning of one is not a match.
    EXPECT_FALSE(restarted.findByName("Sam"));

    const runtime::LoadedCaller loaded = restarted.load("1");
    ASSERT_TRUE(loaded.picture && loaded.voice);
    // The 480x128 source has become a square of pictureSide, so load gives the prepared picture
    // and not the file that was chosen.
    EXPECT_EQ(loaded.picture->width(), 460);
    EXPECT_EQ(loaded.picture->height(), 460);
    EXPECT_FALSE(loaded.ringtone) << "none given: the project's rings";
    EXPECT_NEAR(loaded.voice->seconds(), runtime::checkClipHeader(kVoice), 1e-3);
}

// The channels and sample format a kept sound file has.
std::pair<int, int> soundFormat(const fs::path& file) {
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    // No expected pair equals {0, 0}, so a file that won't open fails the caller's comparison.
    if (!sound) return {0, 0};
    sf_close(sound);
    EXPECT_EQ(info.samplerate, 48000) << file;
    return {info.channels, info.format & SF_FORMAT_SUBMASK};
}

// A clip of another type gives an empty vector, which fails the comparison with real samples
// instead of dereferencing a null pointer.
std::vector<float> samplesOf(const engine::AudioClip& clip) {
    const auto* sound = dynamic_cast<const runtime::SoundClip*>(&clip);
    return sound ? sound->stereo() : std::vector<float>{};
}

// Sounds are kept as the project's are, 16-bit at the mixer's rate in the source's channels, and
// come back with the very samples of a 16-bit source; those kept as stereo floats before load too.
TEST(CallerFiles, SoundsAreKeptAsSixteenBitInTheirChannelsAndOlderFloatFilesStillLoad) {
    Store s;
    ASSERT_EQ(s.files.save("", sam()), "");
    EXPECT_EQ(soundFormat(s.voiceFile("1")), std::make_pair(1, int{SF_FORMAT_PCM_16})) << "a mono source";
    // The source loaded directly is the yardstick: the copy in the store must play the same
    // samples, with no tolerance.
    const std::vector<float> project = samplesOf(*runtime::loadClip(kVoice, 48000));
    EXPECT_EQ(samplesOf(*s.files.load("1").voice), project);

    // A recording of two different channels (full scale and past it on the left) stays stereo.
    std::vector<float> stereo = {1.5f, 0.25f, -1.0f, -0.5f, 0.5f, 0.0f};
    // The recording is passed in memory, so the file path is cleared to leave one source for the
    // voice. Its three interleaved frames are 1.5, -1 and 0.5 on the left and 0.25, -0.5 and 0 on
    // the right.
    CallerDraft recorded = sam();
    recorded.voiceFile.clear();
    recorded.voice = std::make_shared<runtime::SoundClip>("recording", 48000, stereo);
    ASSERT_EQ(s.files.save("1", recorded), "");
    EXPECT_EQ(soundFormat(s.voiceFile("1")), std::make_pair(2, int{SF_FORMAT_PCM_16}));
    // 16-bit samples run from -32768 to 32767 over 32768, so 1.5 ends at 32767/32768 while -1 fits
    // exactly. The other values are whole multiples of 1/32768 (0.25 is 8192 of them) and come
    // back unchanged, which is why exact equality can be asked for.
    stereo[0] = 32767.0f / 32768.0f;  // beyond full scale is kept at it
    EXPECT_EQ(samplesOf(*s.files.load("1").voice), stereo);

    // A voice kept by an earlier version: stereo 32-bit floats.
    ASSERT_TRUE(testing_support::writeSoundFile(s.voiceFile("1"), project, 2, 48000, SF_FORMAT_FLOAT));
    // The float file was written under the name caller.json already refers to, so only the sample
    // format differs from what a save leaves there.
    EXPECT_EQ(s.files.callers().at(0).problem, "");
    EXPECT_EQ(samplesOf(*s.files.load("1").voice), project);
}

TEST(CallerFiles, SavingAgainReplacesOnlyWhatWasGivenAndLeavesNoOldFiles) {
    Store s;
    ASSERT_EQ(s.files.save("", sam()), "");
    // An empty file field in a draft for an existing caller means "keep what is there", not
    // "remove it".
    CallerDraft renamed = sam();
    renamed.name = "Sam";
    renamed.pictureFile.clear();
    renamed.voiceFile.clear();
    ASSERT_EQ(s.files.save("1", renamed), "");
    EXPECT_EQ(s.fileNames("1"), (std::vector<std::string>{"caller.json", "picture-1.png", "voice-1.wav"}));
    CallerDraft newPicture = renamed;
    newPicture.pictureFile = kPicture;
    ASSERT_EQ(s.files.save("1", newPicture), "");
    // The number is that of the save which wrote the file: the second save wrote no picture, so
    // the third goes from picture-1 to picture-3. The voice, untouched since the first save, keeps
    // its 1, and the replaced picture is gone.
    EXPECT_EQ(s.fileNames("1"), (std::vector<std::string>{"caller.json", "picture-3.png", "voice-1.wav"}));
    EXPECT_EQ(s.files.callers().at(0).name, "Sam");
}

TEST(CallerFiles, ASaveThatFailsKeepsWhatWasSaved) {
    Store s;
    ASSERT_EQ(s.files.save("", sam()), "");
    struct Case {
        const char* label;
        std::function<void(CallerDraft&)> change;
        std::string message;  // its start
    };
    const std::vector<Case> cases = {
        {"no name", [](CallerDraft& d) { d.name.clear(); }, "a caller needs a name"},
        {"a blank name", [](CallerDraft& d) { d.name = "   "; }, "a caller needs a name"},
        {"a long name", [](CallerDraft& d) { d.name = std::string(101, 'x'); }, "the name is longer than 100"},
        {"a missing picture", [](CallerDraft& d) { d.pictureFile = "/nonexistent.png"; },
         "the caller was not saved: picture \"/nonexistent.png\""},
        {"a sound as a picture", [](CallerDraft& d) { d.pictureFile = kVoice; }, "the caller was not saved: picture"},
        {"a picture as a sound", [](CallerDraft& d) { d.voiceFile = kPicture; }, "the caller was not saved: "},
    };
    for (const Case& c : cases) {
        // Each case breaks one thing in a draft that is otherwise good. "Other" is set before the
        // change, so the cases about names can overwrite it, and in the remaining ones a failed
        // save that got through would show as a changed name.
        CallerDraft draft = sam();
        draft.name = "Other";
        c.change(draft);
        // The empty id asks for a new caller and "1" for replacing the saved one; both have to
        // refuse the draft with the same message.
        for (const std::string id : {"", "1"}) {
            const std::string message = s.files.save(id, draft);
            EXPECT_EQ(message.substr(0, c.message.size()), c.message) << c.label << ": " << message;
        }
    }
    const auto callers = s.files.callers();
    ASSERT_EQ(callers.size(), 1u);
    EXPECT_EQ(callers[0].name, "Sam Lée");
    EXPECT_EQ(callers[0].problem, "");
    EXPECT_EQ(s.fileNames("1"), (std::vector<std::string>{"caller.json", "picture-1.png", "voice-1.wav"}));
    // Counts the entries beside the callers: only folder 1 may remain after the failed attempts to
    // add a new one.
    EXPECT_EQ(std::distance(fs::directory_iterator(s.dir / "fakecall" / "callers"), {}), 1) << "no half-made folder";
}

TEST(CallerFiles, FiveAtMostAndADeletedOneFreesItsPlace) {
    Store s;
    // A name is all a caller needs; the other fields may be empty.
    CallerDraft plain{.name = "A",
                      .message = {},
                      .answer = {},
                      .pictureFile = {},
                      .voiceFile = {},
                      .ringtoneFile = {},
                      .picture = {},
                      .voice = {}};
    for (int i = 0; i < 5; ++i) ASSERT_EQ(s.files.save("", plain), "");
    EXPECT_EQ(s.files.save("", plain), "5 callers are saved already: delete one first");
    ASSERT_EQ(s.files.choose("3"), "");
    ASSERT_EQ(s.files.remove("3"), "");
    EXPECT_EQ(s.files.chosen(), "") << "the deleted caller is no longer chosen";
    EXPECT_EQ(s.files.callers().size(), 4u);
    ASSERT_EQ(s.files.save("", plain), "");
    // The new caller takes the freed id, and the list is in id order: with 1, 2, 4 and 5 left, 3
    // comes back at index 2.
    EXPECT_EQ(s.files.callers().at(2).id, "3");
    // An id becomes a folder name under callers, so one that leads out of that folder must be
    // refused with a message.
    EXPECT_NE(s.files.remove("../x"), "");
}

TEST(CallerFiles, ADamagedCallerIsListedWithItsProblemAndCanBeDeleted) {
    auto write = [](const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; };
    // Apart from the picture name the content is well formed, so the problem reported can only
    // come from that name.
    auto json = [](const std::string& picture) {
        return R"({"name": "Sam", "message": "", "answer": "", "generation": 1, "picture": ")" + picture +
               R"(", "voice": "voice-1.wav"})";
    };
    struct Case {
        const char* label;
        std::function<void(const fs::path& folder)> damage;
        std::string problem;  // a part of it
    };
    // The damage reaches different stages of reading: the JSON text, its fields, whether the files
    // exist, and what is in them. A voice cut to 10 bytes is shorter than the 12-byte RIFF header
    // of a WAV.
    const std::vector<Case> cases = {
        {"truncated caller.json", [&](const fs::path& f) { fs::resize_file(f / "caller.json", 20); }, "not valid JSON"},
        {"no caller.json", [](const fs::path& f) { fs::remove(f / "caller.json"); }, "caller.json: cannot be read"},
        {"missing picture", [](const fs::path& f) { fs::remove(f / "picture-1.png"); }, "picture-1.png: missing"},
        {"picture of another format",
         [&](const fs::path& f) { fs::copy_file(kVoice, f / "picture-1.png", fs::copy_options::overwrite_existing); },
         "picture-1.png"},
        {"picture of another size",
         [&](const fs::path& f) { fs::copy_file(kPicture, f / "picture-1.png", fs::copy_options::overwrite_existing); },
         "480x128 pixels, not the 460x460"},
        {"truncated voice", [](const fs::path& f) { fs::resize_file(f / "voice-1.wav", 10); }, "voice-1.wav"},
        {"caller.json too large", [&](const fs::path& f) { write(f / "caller.json", std::string(70'000, ' ')); },
         "larger than the limit"},
        {"a file outside the folder", [&](const fs::path& f) { write(f / "caller.json", json("../../chosen")); },
         "expected a file name picture-NUMBER.png"},
        {"a name that is no text",
         [&](const fs::path& f) {
             // In a raw string the escape reaches the file as written, so the JSON itself is valid
             // and it is the decoded control character that is refused.
             write(f / "caller.json", R"({"name": "a\u0007", "message": "", "answer": "", "generation": 1})");
         },
         "no text"},
    };
    for (const Case& c : cases) {
        // A fresh store for each case, so that one kind of damage can't hide another.
        Store s;
        ASSERT_EQ(s.files.save("", sam()), "");
        ASSERT_EQ(s.files.choose("1"), "");
        c.damage(s.folder("1"));
        const auto callers = s.files.callers();
        ASSERT_EQ(callers.size(), 1u) << c.label;
        // Listing must not throw or drop the caller: it stays in the list with its problem, so
        // there is still an id to delete it by. Only load throws.
        EXPECT_NE(callers[0].problem.find(c.problem), std::string::npos) << c.label << ": " << callers[0].problem;
        EXPECT_THROW(s.files.load("1"), std::exception) << c.label;
        EXPECT_FALSE(s.files.findByName("Sam")) << c.label;
        EXPECT_EQ(s.files.remove("1"), "") << c.label;
        EXPECT_TRUE(s.files.callers().empty()) << c.label;
        EXPECT_EQ(s.files.save("", sam()), "") << c.label << ": the store works on";
    }
}

TEST(CallerFiles, StorageThatCannotBeWrittenSaysSo) {
    Store s;
    // A plain file at the root path keeps the folders from being created, whatever rights the test
    // runs with. The temporary stream closes at the end of the statement, so the file is complete
    // before the save.
    std::ofstream(s.dir / "fakecall") << "a file where the folder goes";
    const std::string message = s.files.save("", sam());
    // Only the first 26 characters are compared, the fixed part of the message; the reason follows
    // it.
    EXPECT_EQ(message.substr(0, 26), "the caller was not saved: ") << message;
    EXPECT_NE(s.files.choose("1"), "");
    EXPECT_TRUE(s.files.callers().empty());
}

TEST(CallerFiles, APictureIsCroppedToItsCentredSquareAndAveraged) {
    // 4x2: two pixels of a left margin, a 2x2 square of black and white columns, ... of margin.
    const std::vector<std::uint8_t> red{255, 0, 0, 255}, black{0, 0, 0, 255}, white{255, 255, 255, 255};
    std::vector<std::uint8_t> pixels;
    for (int row = 0; row < 2; ++row)
        for (const auto* p : {&red, &black, &white, &red}) pixels.insert(pixels.end(), p->begin(), p->end());
    const runtime::PixelTexture picture(4, 2, pixels);
    // The centred square is columns 1 and 2. Its two black and two white pixels average to 127.5,
    // which is rounded up to 128; red from the margins would make the channels differ.
    EXPECT_EQ(runtime::squarePicture(picture, 1), (std::vector<std::uint8_t>{128, 128, 128, 255}));
    // At side 2 each pixel of the square maps to one of the result, so the columns come out
    // unmixed.
    EXPECT_EQ(runtime::squarePicture(picture, 2),
              (std::vector<std::uint8_t>{0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}));
    // 4 x 4 pixels of 4 bytes make 64.
    EXPECT_EQ(runtime::squarePicture(picture, 4).size(), 64u) << "scaled up too";
}

}  // namespace
