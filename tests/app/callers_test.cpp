// A caller of one's own, made in the app by a replayed script: typed, given a picture and a
// voice, chosen, called, found again after a restart, deleted; and a damaged store, with which
// the app still starts and calls with the project's caller.
#include <gtest/gtest.h>
#include <png.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "loudness.h"
#include "run_program.h"
#include "runtime/audio/sound_clip.h"
#include "runtime/widgets/picture.h"
#include "support/sound_file.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::loudness;
using testing_support::runProgram;

struct Folder {
    Folder() : path(testing_support::makeTempDir("fakecall-callers")) {}
    ~Folder() { fs::remove_all(path); }
    fs::path operator/(const std::string& name) const { return path / name; }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name) << text;
        return (path / name).string();
    }
    fs::path path;
};

// A 300x200 picture, magenta: the caller's picture is its centred 200x200 square.
void writePicture(const fs::path& file) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 300 * 200; ++i) pixels.insert(pixels.end(), {230, 20, 230, 255});
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 300, image.height = 200, image.format = PNG_FORMAT_RGBA;
    ASSERT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr));
}

// One second of a 440 Hz tone at half scale, mono at 22.05 kHz: converted when saved.
void writeVoice(const fs::path& file) {
    std::vector<float> samples(22050);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 440.0 * static_cast<double>(i) / 22050.0));
    ASSERT_TRUE(testing_support::writeSoundFile(file, samples, 1, 22050, SF_FORMAT_PCM_16));
}

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A call from the menu: ringing (a screenshot at 1.5 s after the press), answered at +1.5 s,
// the voice at +3.5 s; started at `from` seconds.
std::string callFrom(double from) {
    return std::to_string(from) + " press StartCall\n" + std::to_string(from + 1.5) + " press AnswerButton\n";
}

std::vector<int> rgba(const engine::Texture& t, int x, int y) {
    const auto p = t.pixels().subspan((static_cast<std::size_t>(y) * t.width() + x) * 4, 4);
    return {p[0], p[1], p[2]};
}

// Whether two frames differ in the rows from y0 to y1.
bool rowsDiffer(const engine::Texture& a, const engine::Texture& b, int y0, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < a.width(); ++x)
            if (rgba(a, x, y) != rgba(b, x, y)) return true;
    return false;
}

struct Runs {
    const Folder& folder;
    fs::path data;
    testing_support::ProgramResult run(const std::string& name, const std::string& script, double callAt,
                                       double seconds) const {
        return runProgram(
            {FAKECALL_BINARY, "--headless", "--seconds", std::to_string(seconds), "--script",
             folder.write(name + ".txt", script), "--log", (folder / (name + ".log")).string(), "--audio-out",
             (folder / (name + ".wav")).string(), "--screenshot",
             (folder / (name + "-ringing.png")).string() + "@" + std::to_string(callAt + 1.0), "--screenshot",
             (folder / (name + "-answered.png")).string() + "@" + std::to_string(callAt + 4.2)},
            data.string());
    }
};

const std::string kMakeSam =
    "0.5 press CallersButton\n"
    "1.0 press NewCaller\n"
    "1.5 press NameFieldBox\n"
    "1.6 type Sam Lee\n"
    "1.7 press MessageFieldBox\n"
    "1.8 type Are you there?\n"
    "1.9 press AnswerFieldBox\n"
    "2.0 type Right behind you.\n"
    "2.1 press PictureFieldBox\n"
    "2.2 type PICTURE\n"
    "2.3 press VoiceFieldBox\n"
    "2.4 type VOICE\n"
    "2.5 press Save\n"
    "3.0 press Caller1Choose\n"
    "3.5 press Back\n";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

TEST(Callers, AMadeCallerIsCalledKeptAcrossARestartAndDeleted) {
    Folder folder;
    writePicture(folder / "sam.png");
    writeVoice(folder / "sam.wav");
    const Runs run{folder, folder / "data"};

    // The project's own caller, for comparison: every run calls at 4 s, so that frames and
    // sound differ only in what the caller changes.
    ASSERT_EQ(run.run("own", callFrom(4.0), 4.0, 9.5).status, 0);

    const std::string make =
        replaced(replaced(kMakeSam, "PICTURE", (folder / "sam.png").string()), "VOICE", (folder / "sam.wav").string());
    const auto made = run.run("made", make + callFrom(4.0), 4.0, 9.5);
    ASSERT_EQ(made.status, 0) << made.output << contentOf(folder / "made.log");
    EXPECT_EQ(contentOf(folder / "made.log").find("WARNING"), std::string::npos) << contentOf(folder / "made.log");

    const auto own = runtime::loadPicture(folder / "own-ringing.png");
    const auto ringing = runtime::loadPicture(folder / "made-ringing.png");
    // 540x960 frames: the caller's picture is centred at (270, 288), the name at y 456.
    const auto picture = rgba(*ringing, 270, 288);
    EXPECT_TRUE(picture[0] > 2 * picture[1] && picture[2] > 2 * picture[1])
        << "the magenta picture, however tinted: " << picture[0] << ", " << picture[1] << ", " << picture[2];
    EXPECT_TRUE(rowsDiffer(*own, *ringing, 430, 480)) << "another name on the ringing screen";
    EXPECT_TRUE(rowsDiffer(*runtime::loadPicture(folder / "own-answered.png"),
                           *runtime::loadPicture(folder / "made-answered.png"), 30, 90))
        << "another name in the answered call's top bar";

    // The voice: a one-second tone from the reveal (2 s after the answer) on, then silence, where
    // the project's voice lasts seven seconds.
    const auto sound = std::dynamic_pointer_cast<runtime::SoundClip>(runtime::loadClip(folder / "made.wav", 48000));
    ASSERT_TRUE(sound);
    EXPECT_LT(loudness(*sound, 5.6, 7.45), 1e-4) << "nothing between the answer and the reveal";
    EXPECT_NEAR(loudness(*sound, 7.6, 8.4), 0.5 / std::sqrt(2.0), 0.05) << "the tone at the reveal";
    EXPECT_LT(loudness(*sound, 8.6, 9.4), 1e-4) << "and only a second of it";

    // Started again: the caller is still there and still chosen.
    ASSERT_EQ(run.run("again", callFrom(4.0), 4.0, 9.5).status, 0);
    EXPECT_TRUE(contentOf(folder / "again-ringing.png") == contentOf(folder / "made-ringing.png"));

    // A quick start by name makes that caller the chosen one: the project's, then the saved one.
    const auto quickStart = [&](const std::string& name, const std::string& shot) {
        const auto result = runProgram({FAKECALL_BINARY, "--headless", "--seconds", "2.5", "--call", name, "--in", "1",
                                        "--screenshot", (folder / shot).string() + "@2.0"},
                                       run.data.string());
        EXPECT_EQ(result.status, 0) << name << ": " << result.output;
        return rgba(*runtime::loadPicture(folder / shot), 270, 288);
    };
    const auto isMagenta = [](const std::vector<int>& p) { return p[0] > 2 * p[1] && p[2] > 2 * p[1]; };
    EXPECT_FALSE(isMagenta(quickStart("Alex Morgan", "quick-own.png"))) << "the project's caller's picture";
    EXPECT_TRUE(isMagenta(quickStart("Sam Lee", "quick-sam.png"))) << "Sam Lee's picture";

    // Deleted, after the question: the project's caller rings again.
    const auto deleted = run.run("deleted",
                                 "0.5 press CallersButton\n"
                                 "1.0 press Caller1Delete\n"
                                 "1.5 press ConfirmDeleteYes\n"
                                 "2.0 press Back\n" +
                                     callFrom(4.0),
                                 4.0, 9.5);
    ASSERT_EQ(deleted.status, 0) << deleted.output;
    EXPECT_TRUE(contentOf(folder / "deleted-ringing.png") == contentOf(folder / "own-ringing.png"))
        << "the project's caller, as if none had been made";
    EXPECT_FALSE(fs::exists(folder / "data" / "fakecall" / "callers" / "1"));
}

TEST(Callers, WithADamagedStoreTheAppStartsAndCallsWithTheProjectsCaller) {
    struct Case {
        const char* label;
        std::function<void(const fs::path& caller)> damage;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"truncated caller.json", [](const fs::path& c) { fs::resize_file(c / "caller.json", 30); }, "not valid JSON"},
        {"missing picture", [](const fs::path& c) { fs::remove(c / "picture-1.png"); }, "picture-1.png: missing"},
        {"a picture of another format", [](const fs::path& c) { std::ofstream(c / "picture-1.png") << "RIFF...."; },
         "picture-1.png"},
        {"too large a caller.json",
         [](const fs::path& c) { std::ofstream(c / "caller.json") << std::string(70000, ' '); },
         "larger than the limit"},
    };
    Folder folder;
    writePicture(folder / "sam.png");
    writeVoice(folder / "sam.wav");
    const std::string make =
        replaced(replaced(kMakeSam, "PICTURE", (folder / "sam.png").string()), "VOICE", (folder / "sam.wav").string());
    const Runs own{folder, folder / "none"};
    ASSERT_EQ(own.run("own", callFrom(0.5), 0.5, 5.0).status, 0);
    for (const Case& c : cases) {
        const Runs run{folder, folder / c.label};
        ASSERT_EQ(run.run("make", make, 0.0, 4.5).status, 0) << c.label;
        c.damage(folder / c.label / "fakecall" / "callers" / "1");
        const auto result = run.run("damaged", callFrom(0.5), 0.5, 5.0);
        EXPECT_EQ(result.status, 0) << c.label << ": " << result.output;
        const std::string log = contentOf(folder / "damaged.log");
        EXPECT_NE(log.find("WARNING the chosen caller is not used: "), std::string::npos) << c.label << ": " << log;
        EXPECT_NE(log.find(c.warning), std::string::npos) << c.label << ": " << log;
        EXPECT_TRUE(contentOf(folder / "damaged-ringing.png") == contentOf(folder / "own-ringing.png"))
            << c.label << ": the project's caller";
    }
}

}  // namespace

namespace {

TEST(Callers, APictureTakenFromTheCameraIsTheCallersPicture) {
    Folder folder;
    const auto result =
        runProgram({FAKECALL_BINARY, "--headless", "--camera", "synthetic", "--seconds", "4", "--script",
                    folder.write("take.txt",
                                 "0.5 press CallersButton\n"
                                 "1.0 press NewCaller\n"
                                 "1.5 press NameFieldBox\n"
                                 "1.6 type Cam\n"
                                 "2.0 press TakePicture\n"
                                 "2.2 press CameraCancel  # closed without a picture\n"
                                 "2.5 press TakePicture\n"
                                 "3.0 press Take\n"
                                 "3.5 press Save\n"),
                    "--screenshot", (folder / "preview.png").string() + "@2.8"},
                   (folder / "data").string());
    ASSERT_EQ(result.status, 0) << result.output;
    const fs::path caller = folder / "data" / "fakecall" / "callers" / "1";
    const auto picture = runtime::loadPicture(caller / "picture-1.png");
    EXPECT_EQ(picture->width(), 460);
    EXPECT_EQ(picture->height(), 460);
    // The synthetic camera's red marker in its top-left corner, upright in the picture as in the preview.
    const auto marker = rgba(*picture, 10, 10);
    EXPECT_TRUE(marker[0] > 150 && marker[1] < 90 && marker[2] < 90)
        << marker[0] << ", " << marker[1] << ", " << marker[2];
    const auto preview = runtime::loadPicture(folder / "preview.png");
    EXPECT_GT(rgba(*preview, 60, 207)[0], 150) << "the camera shown while it is open";
}

}  // namespace

namespace {

TEST(Callers, AVoiceRecordedWithTheMicrophoneIsPlayedBackAndAnswers) {
    Folder folder;
    // Headless, the microphone is a 440 Hz tone at a quarter of full scale: a second of it is recorded.
    const auto result = runProgram(
        {FAKECALL_BINARY, "--headless", "--seconds", "11.6", "--script",
         folder.write("record.txt",
                      "0.5 press CallersButton\n"
                      "1.0 press NewCaller\n"
                      "1.5 press NameFieldBox\n"
                      "1.6 type Rec\n"
                      "2.0 press Record\n"
                      "3.0 press StopRecording\n"
                      "3.2 press PlayRecording\n"
                      "4.5 press KeepRecording\n"
                      "5.0 press Save\n"
                      "5.5 press Caller1Choose\n"
                      "6.0 press Back\n"
                      "6.5 press StartCall\n"
                      "8.0 press AnswerButton   # the voice at 10\n"),
         "--audio-out", (folder / "sound.wav").string(), "--screenshot", (folder / "recording.png").string() + "@2.5"},
        (folder / "data").string());
    ASSERT_EQ(result.status, 0) << result.output;
    const auto sound = std::dynamic_pointer_cast<runtime::SoundClip>(runtime::loadClip(folder / "sound.wav", 48000));
    ASSERT_TRUE(sound);
    const double tone = 0.25 / std::sqrt(2.0);
    EXPECT_LT(loudness(*sound, 1.0, 3.1), 1e-4) << "nothing plays while it records";
    EXPECT_NEAR(loudness(*sound, 3.3, 4.1), tone, 0.02) << "played back";
    EXPECT_LT(loudness(*sound, 4.3, 6.4), 1e-4) << "a second of it";
    EXPECT_NEAR(loudness(*sound, 10.1, 10.9), tone, 0.02) << "the recorded voice answers";
    EXPECT_LT(loudness(*sound, 11.1, 11.5), 1e-4);
    // The level meter's bar: a quarter of its 400 pixels, from its left end at x 70, row 383.
    const auto frame = runtime::loadPicture(folder / "recording.png");
    EXPECT_EQ(rgba(*frame, 160, 383), (std::vector<int>{47, 191, 113}));
    EXPECT_NE(rgba(*frame, 180, 383), (std::vector<int>{47, 191, 113}));
}

}  // namespace
