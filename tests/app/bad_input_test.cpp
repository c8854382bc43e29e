// Hostile and mistaken input, each run as a child process with a time limit: it never crashes,
// hangs or eats memory, and every failure exits non-zero naming what failed. Each case prints its
// time and peak memory.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <fmt/format.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "child_process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildLimits;
using testing_support::runChild;

constexpr double kMostMiB = 1024;                    // more than this for any of these runs is eating memory
constexpr std::size_t kMostOutputBytes = 64 * 1024;  // more is a message echoing a huge input

// A folder of its own under the temporary directory, removed with everything in it when the object
// goes. Hand it on by reference, as appAssets() takes it: a copy would delete the folder when it
// ends.
class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "fakecall-bad-input-XXXXXX").string();
        // mkdtemp() writes the unique name over the X's in place, so it needs this writable
        // string, not a constant.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
    }
    ~Scratch() { fs::remove_all(root_); }
    std::string path(const std::string& name) const { return (root_ / name).string(); }
    std::string write(const std::string& name, const std::string& text) const {
        // Names may contain folders, such as "slow/scenes/s00.json"; the parents are made on
        // demand.
        fs::create_directories((root_ / name).parent_path());
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before a child process opens it.
        std::ofstream(root_ / name, std::ios::binary) << text;
        return path(name);
    }
    // An assets folder of one scene, "Menu", holding these objects (JSON, without the brackets).
    std::string sceneAssets(const std::string& folder, const std::string& objects) const {
        write(folder + "/scenes/scenes.json", R"({"Menu": "menu.json"})");
        write(folder + "/scenes/menu.json", R"({"objects": [)" + objects + "]}");
        return path(folder);
    }
    // A mono sound file of silence, written a block at a time.
    std::string sound(const std::string& name, int format, int rate, double seconds) const {
        fs::create_directories((root_ / name).parent_path());
        SF_INFO info{};
        info.samplerate = rate, info.channels = 1, info.format = format;
        SNDFILE* file = sf_open(path(name).c_str(), SFM_WRITE, &info);
        if (!file) throw std::runtime_error("cannot write " + name);
        const std::vector<short> block(65536);
        // left counts frames, which for mono are single samples, and the last block is cut to what
        // remains. Two hours at 8000 Hz are 57,600,000 frames in 879 blocks, so memory stays at
        // one block however long the sound.
        for (auto left = static_cast<sf_count_t>(seconds * rate); left > 0; left -= 65536)
            sf_writef_short(file, block.data(), std::min<sf_count_t>(left, 65536));
        // Closing completes the header, from which the length of the sound is read.
        sf_close(file);
        return path(name);
    }

private:
    fs::path root_;
};

// settings is pasted in as the inside of a JSON object, so the caller supplies the quotes and
// escapes. Text is the second component, which is why the error paths in the tests say
// components/1.
std::string textObject(const std::string& name, const std::string& settings) {
    return R"({"name": ")" + name + R"(", "components": [{"class": "RectTransform"}, {"class": "Text", "settings": {)" +
           settings + "}}]}";
}

std::string soundObject(const std::string& clip) {
    return R"({"name": "Sound", "components": [{"class": "AudioSource", "settings": {"clip": ")" + clip + R"("}}]})";
}

// One run of the app. The cases expect status 2 where input is refused at the start, 1 where the
// run could not do all it was asked, and 128 plus the signal number after a stop, such as 130 for
// SIGINT (2). limits has a default, so a case that needs none leaves it out.
struct Case {
    std::string name;
    std::vector<std::string> args;
    int status;
    std::vector<std::string> messages;  // each in the output, once
    ChildLimits limits = {};
};

// Uses EXPECT throughout, so one failing case does not keep the others from running. A timeout and
// a death by signal are checked apart from the exit status, to tell a hang or a crash from a wrong
// status.
void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        std::vector<std::string> argv{FAKECALL_BINARY};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const auto result = runChild(argv, c.limits);
        std::cout << c.name << ": exit " << result.status << ", " << result.seconds << " s, " << result.peakMiB
                  << " MiB\n";
        // The failure messages cut the output to 2000 characters, since a failing case may have
        // echoed its huge input.
        EXPECT_FALSE(result.timedOut) << c.name << " hangs: " << result.output.substr(0, 2000);
        EXPECT_EQ(result.killedBy, 0) << c.name << " crashed: " << result.output.substr(0, 2000);
        EXPECT_EQ(result.status, c.status) << c.name << ": " << result.output.substr(0, 2000);
        EXPECT_LT(result.peakMiB, kMostMiB) << c.name;
        EXPECT_LT(result.output.size(), kMostOutputBytes) << c.name << ": " << result.output.substr(0, 2000);
        for (const std::string& m : c.messages) {
            const auto at = result.output.find(m);
            EXPECT_NE(at, std::string::npos)
                << c.name << ": expected \"" << m << "\" in: " << result.output.substr(0, 2000);
            if (at != std::string::npos) {
                // The search starts one character past the first hit, so a repeat is found even if
                // it overlaps that hit.
                EXPECT_EQ(result.output.find(m, at + 1), std::string::npos) << c.name << ": said twice: " << m;
            }
        }
    }
}

TEST(BadInput, TextsOfAnySizeAndManyOfThem) {
    Scratch s;
    // Holds 20,000 objects with only 50 different texts, x0 to x49: T73, for example, shows x23.
    std::string many;
    for (int i = 0; i < 20000; ++i)
        many += (i ? ", " : "") +
                textObject("T" + std::to_string(i), R"("text": "x)" + std::to_string(i % 50) + R"(", "fontSize": 30)");
    std::string tall;  // every character a line of its own, at the largest size
    // The backslash stays escaped for the JSON, where it becomes a line break. 500 times "W" and a
    // break make 1000 characters, exactly the most a Text may show, so this run must succeed.
    for (int i = 0; i < 500; ++i) tall += "W\\n";
    const std::string place = "menu.json: /objects/0/components/1/settings/";
    // The limits are met one after another: 10 MB is over the 4 MiB a scene file may have, while 1
    // MB and 100 KB fit the file and fail on the length of the text. The two cases within the
    // limits must run to their end, so --seconds keeps them short.
    runCases({
        {"10 MB text",
         {"--headless", "--assets",
          s.sceneAssets("huge", textObject("T", R"("text": ")" + std::string(10'000'000, 'x') + "\""))},
         2,
         {"menu.json: larger than the limit of 4194304 bytes"}},  // the file's limit comes first
        {"1 MB text",
         {"--headless", "--assets",
          s.sceneAssets("large", textObject("T", R"("text": ")" + std::string(1'000'000, 'x') + "\""))},
         2,
         {place + "text: a text of 1000000 characters is longer than the 1000 a Text may show"}},
        {"100 KB text",
         {"--headless", "--assets",
          s.sceneAssets("long", textObject("T", R"("text": ")" + std::string(100'000, 'x') + "\""))},
         2,
         {place + "text: a text of 100000 characters"}},
        {"fontSize 100000",
         {"--headless", "--assets", s.sceneAssets("big", textObject("T", R"("text": "x", "fontSize": 100000)"))},
         2,
         {place + "fontSize: the font size 100000 is outside 1 to 400 reference pixels"}},
        {"1000 lines at the largest size",
         {"--headless", "--seconds", "0.5", "--assets",
          s.sceneAssets("tall", textObject("T", R"("text": ")" + tall + R"(", "fontSize": 400)"))},
         0,
         {}},
        {"20k small texts", {"--headless", "--seconds", "0.1", "--assets", s.sceneAssets("many", many)}, 0, {}},
    });
}

TEST(BadInput, SoundFilesAreSizedFromTheirHeader) {
    Scratch s;
    // 8000 samples of two bytes take 16 KB, yet at 1 Hz they last 8000 s, over two hours: the size
    // on disk does not tell how long a sound is.
    const std::string oneHertz = s.sound("one/sounds/c.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000);
    // The same 8000 samples now last 80 s, well within the five minutes a clip may last, so the
    // rate alone is the reason to refuse it.
    const std::string hundred = s.sound("hundred/sounds/c.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 100, 80);
    std::string bytes(50'000, '\0');
    // A fixed formula, so each run tests the same bytes. The first one is 0, so the file cannot
    // begin with the RIFF, fLaC or OggS mark of a real sound.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 2654435761u >> 13);
    const std::string noise = s.write("noise/sounds/c.ogg", bytes);
    const std::string empty = s.write("empty/sounds/c.wav", "");
    // Silence compresses very well: these 57,600,000 samples would take 115 MB as plain 16-bit
    // data. The rate is within the range, so the length is what gets refused.
    const std::string twoHours = s.sound("long/sounds/c.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, 7200);
    runCases({
        {"16 KB WAV at 1 Hz",
         {"--headless", "--assets", s.sceneAssets("one", soundObject("sounds/c.wav"))},
         2,
         {oneHertz + "\": its sample rate of 1 Hz is outside 8 to 192 kHz"}},
        {"WAV at 100 Hz",
         {"--headless", "--assets", s.sceneAssets("hundred", soundObject("sounds/c.wav"))},
         2,
         {hundred + "\": its sample rate of 100 Hz is outside 8 to 192 kHz"}},
        {"random bytes as .ogg",
         {"--headless", "--assets", s.sceneAssets("noise", soundObject("sounds/c.ogg"))},
         2,
         {noise + "\": its bytes are not a WAV, FLAC or Ogg sound"}},
        {"an empty .wav",
         {"--headless", "--assets", s.sceneAssets("empty", soundObject("sounds/c.wav"))},
         2,
         {empty + "\": the file is empty"}},
        {"2 h FLAC of " + std::to_string(fs::file_size(twoHours) / 1024) + " KB",
         {"--headless", "--assets", s.sceneAssets("long", soundObject("sounds/c.flac"))},
         2,
         {twoHours + "\": it lasts 2:00:00; a clip lasts 5:00 at most"}},
    });
}

TEST(BadInput, EveryRunEndsAndSaysWhatWasNotDone) {
    Scratch s;
    const std::string call = s.write("call.txt", "0.5 press StartCall\n");
    // 1e300 is a valid number, so the script is accepted and the run waits for a time it will not
    // reach; "nan" below is refused when read.
    const std::string farScript = s.write("far.txt", "1e300 press StartCall\n");
    const std::string escape = s.write("escape.txt", "0.5 key Escape\n");
    const std::string log = s.path("log.txt"), shot = s.path("late.png");
    // Runs of 1e308 s do not end by themselves, so a signal stops them; --log - gives the child
    // output for signalOnOutput to react to. SIGTERM is 15, hence 143. The full-disk cases cap the
    // file size with fileBytes, so the system says "File too large" where /dev/full gives "No
    // space left on device".
    runCases({
        {"--seconds 1e308, SIGINT",
         {"--headless", "--seconds", "1e308", "--log", "-"},
         130,
         {},
         {.signalOnOutput = SIGINT}},
        {"--seconds 1e308, SIGTERM",
         {"--headless", "--seconds", "1e308", "--log", "-"},
         143,
         {},
         {.signalOnOutput = SIGTERM}},
        {"script time 1e300, SIGINT",
         {"--headless", "--script", farScript, "--log", "-"},
         130,
         {},
         {.signalOnOutput = SIGINT}},
        {"--seconds inf", {"--headless", "--seconds", "inf"}, 2, {"--seconds: \"inf\" is not a number of seconds"}},
        {"script time nan",
         {"--headless", "--script", s.write("nan.txt", "nan press StartCall\n")},
         2,
         {"nan.txt:1: \"nan\" is not a time in seconds"}},
        {"the last script line", {"--headless", "--script", call, "--log", "-"}, 0, {"0.500 INFO ShowInter"}},
        {"screenshot after the end",
         {"--headless", "--seconds", "1", "--screenshot", shot + "@2"},
         1,
         {"the screenshot " + shot + " at 2.000 s was not written: the run ended at 1.000 s"}},
        {"screenshot after Escape",
         {"--headless", "--script", escape, "--screenshot", shot + "@2"},
         1,
         {"the screenshot " + shot + " at 2.000 s was not written: the run ended at 0.500 s (Escape quit the app)"}},
        {"--log /dev/full",
         {"--headless", "--seconds", "0.5", "--log", "/dev/full"},
         1,
         {"cannot write /dev/full: No space left on device"}},
        {"--screenshot /dev/full@1",
         {"--headless", "--screenshot", "/dev/full@1"},
         1,
         {"cannot write the screenshot /dev/full"}},
        {"--audio-out on a full disk",
         {"--headless", "--seconds", "3", "--audio-out", s.path("sound.wav")},
         1,
         {"cannot write \"" + s.path("sound.wav") + "\""},
         {.fileBytes = 200'000}},
        {"--log on a full disk",
         {"--headless", "--seconds", "3", "--script", call, "--log", log},
         1,
         {"cannot write " + log + ": File too large"},
         {.fileBytes = 100}},
        {"--script /dev/zero",
         {"--headless", "--script", "/dev/zero"},
         2,
         {"the script /dev/zero: larger than the limit of 1048576 bytes"}},
        {"--audio-out /dev/full",
         {"--headless", "--seconds", "1", "--audio-out", "/dev/full"},
         1,
         {"--audio-out: cannot write \"/dev/full\""}},
        {"a 1 MB object name in a script",
         {"--headless", "--script", s.write("long.txt", "0.1 press " + std::string(1'000'000, 'N') + "\n")},
         1,
         {"long.txt:1: no active object \"" + std::string(60, 'N') + "...\" (1000000 bytes) with a button"}},
        {"a folder as --script",
         {"--headless", "--script", s.path("")},
         2,
         {"the script " + s.path("") + " is a folder, not a file"}},
    });
}

TEST(BadInput, EveryListedSceneIsCheckedAtStart) {
    Scratch s;
    const fs::path source = fs::path(FAKECALL_SOURCE_DIR) / "assets";
    // Copies of the app's own assets, so that the edits below are what each run complains about.
    for (const char* folder : {"broken", "misnamed", "twice"})
        fs::copy(source, s.path(folder), fs::copy_options::recursive);
    const std::string brokenCall = s.path("broken/scenes/call.json");
    // The run starts on the menu and does not open this scene, yet the mistake must still stop it
    // at the start.
    s.write("broken/scenes/call.json", R"({"objects": [{"name": "Call", "components": [{"class": "Txet"}]}]})");
    std::ifstream menuIn(s.path("misnamed/scenes/menu.json"));
    std::string menu((std::istreambuf_iterator<char>(menuIn)), {});
    // 18 is the length of the replaced text, quotes included. If menu.json no longer contains it,
    // find() gives npos and replace() throws, so the test cannot pass on an unedited menu.
    menu.replace(menu.find(R"("argument": "Call")"), 18, R"("argument": "Cal")");
    const std::string misnamedMenu = s.write("misnamed/scenes/menu.json", menu);
    const std::string twiceMenu = s.write("twice/scenes/menu.json", menu);
    // "Menu" and "Lobby" share a file. runCases() fails when a message appears twice, so the case
    // shows that the file is checked once.
    s.write("twice/scenes/scenes.json", R"({"Menu": "menu.json", "Lobby": "menu.json", "Call": "call.json"})");
    runCases({
        {"a broken call.json, started on the menu",
         {"--headless", "--assets", s.path("broken")},
         2,
         {brokenCall + ": /objects/0/components/0/class: unknown component class \"Txet\""}},
        {"OpenScene naming no scene",
         {"--headless", "--assets", s.path("misnamed")},
         0,
         {misnamedMenu + ": the button on \"StartCall\" opens the scene \"Cal\", which is not in the scene list"}},
        {"a file listed under two names is checked once",
         {"--headless", "--assets", s.path("twice")},
         0,
         {twiceMenu + ": the button on \"StartCall\" opens the scene \"Cal\""}},
    });
}

// An assets folder of the app's own scenes, with the scene list and call.json as given.
std::string appAssets(const Scratch& s, const std::string& folder, const std::string& sceneList,
                      const std::string& callFrom = "", const std::string& callTo = "") {
    fs::copy(fs::path(FAKECALL_SOURCE_DIR) / "assets", s.path(folder), fs::copy_options::recursive);
    s.write(folder + "/scenes/scenes.json", sceneList);
    if (!callFrom.empty()) {
        std::ifstream in(s.path(folder + "/scenes/call.json"));
        std::string call((std::istreambuf_iterator<char>(in)), {});
        // Replaces the first match alone. A text that is not there makes replace() throw, so a
        // change to the app's call.json shows up here instead of leaving the case without its
        // edit.
        call.replace(call.find(callFrom), callFrom.size(), callTo);
        s.write(folder + "/scenes/call.json", call);
    }
    return s.path(folder);
}

TEST(BadInput, TheStartHasLimitsAndEndsOnAStop) {
    Scratch s;
    std::string big;  // a scene file of about 500 KB
    for (int i = 0; i < 4000; ++i)
        big += (i ? ", " : "") + textObject("T" + std::to_string(i), R"("text": "x", "fontSize": 30)");
    std::string tooMany = R"({"Menu": "menu.json")";
    // With "Menu" this makes 65 entries, one over the limit. They all name the same file, so it is
    // entries that are counted, not files.
    for (int i = 1; i <= 64; ++i) tooMany += ", \"S" + std::to_string(i) + "\": \"menu.json\"";
    // Files of about 500 KB each before a broken one: a check that went on past the stop would name it.
    std::string slowList = "{";
    for (int i = 0; i < 60; ++i) {
        // Two digits keep s00 to s59 in order and before "zz", whether the scenes are taken by
        // name or as listed.
        const std::string name = fmt::format("s{:02}", i);
        s.write("slow/scenes/" + name + ".json", R"({"objects": [)" + big + "]}");
        slowList += (i ? ", \"" : "\"") + name + "\": \"" + name + ".json\"";
    }
    s.write("slow/scenes/zz.json", "{");
    s.write("slow/scenes/scenes.json", slowList + R"(, "zz": "zz.json", "Menu": "s00.json"})");
    const std::string sound = s.path("hup.wav");
#ifndef FAKECALL_EMULATED
    const std::string fifo = s.path("fifo");
    // Opening one end of a FIFO waits until the other end is opened, which nobody does here, so
    // the signal finds the child blocked in the open.
    mkfifo(fifo.c_str(), 0600);
    const ChildLimits signalAfterStart{.signal = SIGTERM, .signalAfter = std::chrono::milliseconds(300)};
#endif
    runCases({
        {"65 entries",
         {"--headless", "--assets", appAssets(s, "many", tooMany + "}")},
         2,
         {"/: more than 64 scenes listed"}},
        {"a scene listed twice",
         {"--headless", "--assets",
          appAssets(s, "twice", R"({"Menu": "menu.json", "Call": "call.json", "Menu": "call.json"})")},
         2,
         {"scenes.json: /: the key \"Menu\" is given twice"}},
        {"the caller's picture 20000 wide",
         {"--headless", "--scene", "Call", "--assets",
          appAssets(s, "wide", R"({"Menu": "menu.json", "Call": "call.json"})", "[460, 460, 0]", "[20000, 460, 0]")},
         2,
         {"call.json: /objects/0/children/2/children/1/components/0/settings/size: the size (20000, 460) is outside"}},
        {"the caller's picture 3e38 wide",
         {"--headless", "--scene", "Call", "--assets",
          appAssets(s, "huge", R"({"Menu": "menu.json", "Call": "call.json"})", "[460, 460, 0]", "[3e38, 3e38, 0]")},
         2,
         {"is outside -7680 to 7680 reference pixels"}},
#ifndef FAKECALL_EMULATED  // under qemu the start takes longer than any fixed delay: the signal comes too early
        {"SIGTERM during the scene check", {"--headless", "--assets", s.path("slow")}, 143, {}, signalAfterStart},
        {"SIGTERM opening --ads, a FIFO with no writer", {"--headless", "--ads", fifo}, 143, {}, signalAfterStart},
        {"SIGTERM opening --log, a FIFO with no reader", {"--headless", "--log", fifo}, 143, {}, signalAfterStart},
#endif
        {"SIGHUP",
         {"--headless", "--seconds", "1e308", "--log", "-", "--audio-out", sound},
         129,
         {},
         {.signalOnOutput = SIGHUP}},
    });
    // The sound file was closed as after any other end: its header counts what was written.
    std::ifstream wav(sound, std::ios::binary);
    // Zeroed, so that a missing or short file leaves riffBytes at 0 and cannot match by chance.
    char header[8] = {};
    wav.read(header, sizeof header);
    std::uint32_t riffBytes = 0;
    std::memcpy(&riffBytes, header + 4, 4);  // little-endian, as on the machines the tests run on
    // A RIFF file stores at offset 4 its size less the 8 bytes of the first two fields: a file of
    // 96,044 bytes must hold 96,036. A header left unfinished by the signal would not match.
    EXPECT_EQ(riffBytes + 8, fs::file_size(sound));
}

}  // namespace
