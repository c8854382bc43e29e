// Hostile and mistaken input, each run as a child process with a time limit: it never crashes,
// hangs or eats memory, and every failure exits non-zero naming what failed. Each case prints its
// time and peak memory.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "child_process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildLimits;
using testing_support::runChild;

constexpr double kMostMiB = 1024;  // more than this for any of these runs is eating memory

class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "fakecall-bad-input-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
    }
    ~Scratch() { fs::remove_all(root_); }
    std::string path(const std::string& name) const { return (root_ / name).string(); }
    std::string write(const std::string& name, const std::string& text) const {
        fs::create_directories((root_ / name).parent_path());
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
        for (auto left = static_cast<sf_count_t>(seconds * rate); left > 0; left -= 65536)
            sf_writef_short(file, block.data(), std::min<sf_count_t>(left, 65536));
        sf_close(file);
        return path(name);
    }

private:
    fs::path root_;
};

std::string textObject(const std::string& name, const std::string& settings) {
    return R"({"name": ")" + name + R"(", "components": [{"class": "RectTransform"}, {"class": "Text", "settings": {)" +
           settings + "}}]}";
}

std::string soundObject(const std::string& clip) {
    return R"({"name": "Sound", "components": [{"class": "AudioSource", "settings": {"clip": ")" + clip + R"("}}]})";
}

struct Case {
    std::string name;
    std::vector<std::string> args;
    int status;
    std::vector<std::string> messages;  // each in the output, once
    ChildLimits limits = {};
};

void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        std::vector<std::string> argv{FAKECALL_BINARY};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const auto result = runChild(argv, c.limits);
        std::cout << c.name << ": exit " << result.status << ", " << result.seconds << " s, " << result.peakMiB
                  << " MiB\n";
        EXPECT_FALSE(result.timedOut) << c.name << " hangs: " << result.output.substr(0, 2000);
        EXPECT_EQ(result.killedBy, 0) << c.name << " crashed: " << result.output.substr(0, 2000);
        EXPECT_EQ(result.status, c.status) << c.name << ": " << result.output.substr(0, 2000);
        EXPECT_LT(result.peakMiB, kMostMiB) << c.name;
        for (const std::string& m : c.messages) {
            const auto at = result.output.find(m);
            EXPECT_NE(at, std::string::npos)
                << c.name << ": expected \"" << m << "\" in: " << result.output.substr(0, 2000);
            if (at != std::string::npos) {
                EXPECT_EQ(result.output.find(m, at + 1), std::string::npos) << c.name << ": said twice: " << m;
            }
        }
    }
}

TEST(BadInput, TextsOfAnySizeAndManyOfThem) {
    Scratch s;
    std::string many;
    for (int i = 0; i < 20000; ++i)
        many += (i ? ", " : "") +
                textObject("T" + std::to_string(i), R"("text": "x)" + std::to_string(i % 50) + R"(", "fontSize": 30)");
    std::string tall;  // every character a line of its own, at the largest size
    for (int i = 0; i < 500; ++i) tall += "W\\n";
    const std::string place = "menu.json: /objects/0/components/1/settings/";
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
    const std::string oneHertz = s.sound("one/sounds/c.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000);
    const std::string hundred = s.sound("hundred/sounds/c.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 100, 80);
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
        {"2 h FLAC of " + std::to_string(fs::file_size(twoHours) / 1024) + " KB",
         {"--headless", "--assets", s.sceneAssets("long", soundObject("sounds/c.flac"))},
         2,
         {twoHours + "\": it lasts 2:00:00; a clip lasts 5:00 at most"}},
    });
}

TEST(BadInput, EveryRunEndsAndSaysWhatWasNotDone) {
    Scratch s;
    const std::string call = s.write("call.txt", "0.5 press StartCall\n");
    const std::string farScript = s.write("far.txt", "1e300 press StartCall\n");
    const std::string escape = s.write("escape.txt", "0.5 key Escape\n");
    const std::string log = s.path("log.txt"), shot = s.path("late.png");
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
        {"a folder as --script",
         {"--headless", "--script", s.path("")},
         2,
         {"the script " + s.path("") + " is a folder, not a file"}},
    });
}

TEST(BadInput, EveryListedSceneIsCheckedAtStart) {
    Scratch s;
    const fs::path source = fs::path(FAKECALL_SOURCE_DIR) / "assets";
    for (const char* folder : {"broken", "misnamed"}) fs::copy(source, s.path(folder), fs::copy_options::recursive);
    const std::string brokenCall = s.path("broken/scenes/call.json");
    s.write("broken/scenes/call.json", R"({"objects": [{"name": "Call", "components": [{"class": "Txet"}]}]})");
    std::ifstream menuIn(s.path("misnamed/scenes/menu.json"));
    std::string menu((std::istreambuf_iterator<char>(menuIn)), {});
    menu.replace(menu.find(R"("argument": "Call")"), 18, R"("argument": "Cal")");
    const std::string misnamedMenu = s.write("misnamed/scenes/menu.json", menu);
    runCases({
        {"a broken call.json, started on the menu",
         {"--headless", "--assets", s.path("broken")},
         2,
         {brokenCall + ": /objects/0/components/0/class: unknown component class \"Txet\""}},
        {"OpenScene naming no scene",
         {"--headless", "--assets", s.path("misnamed")},
         0,
         {misnamedMenu + ": the button on \"StartCall\" opens the scene \"Cal\", which is not in the scene list"}},
    });
}

}  // namespace
