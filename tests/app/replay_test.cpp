// fakecall run headless: a replayed call checked through its log, its sound and its screenshots,
// and the messages for options and files it cannot use.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <sstream>
#include <vector>

#include <fmt/format.h>

#include "run_program.h"
#include "runtime/audio/sound_clip.h"
#include "runtime/widgets/picture.h"

namespace {

using testing_support::runProgram;

// A fresh directory for each instance, removed with everything in it when the instance goes out of
// scope. A test has to keep it alive until its last read of a log, sound or picture.
class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string, and the
        // final name is known only after it returns. That is why path_ is set afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "fakecall-app-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // The stream is a temporary that ends with its statement, which flushes and closes the file.
    // The text is therefore on disk before the path is returned and handed to the program.
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name) << text;
        return (path_ / name).string();
    }

private:
    std::filesystem::path path_;
};

// One parsed log line: the app time in seconds, the level, and the message without either of them.
struct LogLine {
    double seconds;
    std::string level, text;
};

// Reads a log into its lines, in file order. A line in another form fails the test but is left
// out, and reading goes on. A file that cannot be opened gives an empty vector, so tests check for
// that before they use front() or back().
std::vector<LogLine> readLog(const std::filesystem::path& file) {
    std::ifstream in(file);
    const std::regex format(R"(^(\d+\.\d{3}) (INFO|WARNING|ERROR) (.*)$)");
    std::vector<LogLine> lines;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        // This is EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
        // value. The match refers into line, so its parts are copied into the LogLine before the
        // next getline overwrites that string.
        EXPECT_TRUE(std::regex_match(line, m, format)) << "not SECONDS LEVEL TEXT: " << line;
        if (!m.empty()) lines.push_back({std::stod(m[1]), m[2], m[3]});
    }
    return lines;
}

struct Rgb {
    int r, g, b;
};

// Pixels lie row by row, four bytes each, and the fourth is dropped here. In a picture 540 wide,
// (388, 790) starts at byte (790 * 540 + 388) * 4 = 1707952. The point must lie inside the
// picture.
Rgb pixel(const engine::Texture& picture, int x, int y) {
    const auto p = picture.pixels().subspan((static_cast<std::size_t>(y) * picture.width() + x) * 4, 4);
    return {p[0], p[1], p[2]};
}

// Each channel may differ by up to 12 either way, the limit included. For a wanted red of 47, the
// values 35 to 59 pass.
bool near(Rgb got, Rgb want) {
    return std::abs(got.r - want.r) <= 12 && std::abs(got.g - want.g) <= 12 && std::abs(got.b - want.b) <= 12;
}

std::string describe(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Root mean square of the left channel between two app times.
double loudness(const runtime::SoundClip& sound, double from, double to) {
    // Samples are interleaved left, right, so frame i has its left sample at 2 * i. Times are cut
    // to whole frames: at 48000 frames a second, 1.0 starts at frame 48000. The end frame is not
    // counted. The range must hold at least one frame, as the sum is divided by its length, and
    // must lie inside the recording.
    const auto samples = sound.stereo();
    double sum = 0.0;
    const auto first = static_cast<std::size_t>(from * sound.sampleRate()),
               last = static_cast<std::size_t>(to * sound.sampleRate());
    for (std::size_t i = first; i < last; ++i) sum += samples[2 * i] * samples[2 * i];
    return std::sqrt(sum / static_cast<double>(last - first));
}

// One run provides the log, the sound and two pictures, and the checks below follow the script's
// times: ringing from 0.5 to 2, answered at 2, the reveal at 4, ended at 6.5.
TEST(HeadlessReplay, AWholeCall) {
    TempDir dir;
    const std::string script = dir.write("call.txt",
                                         "# menu, call, answer, end\n"
                                         "0.5 press StartCall\n"
                                         "2   press AnswerButton   # the answer shows at 4\n"
                                         "6.5 press EndCallButton\n");
    // The picture at 1.5 falls in the ringing and the one at 6 between the reveal and the end of
    // the call. Seven seconds leave half a second after the last press for the menu to load and be
    // logged.
    const auto result =
        runProgram({FAKECALL_BINARY, "--headless", "--seconds", "7", "--script", script, "--log",
                    (dir / "log.txt").string(), "--audio-out", (dir / "sound.wav").string(), "--screenshot",
                    (dir / "ringing.png").string() + "@1.5", "--screenshot", (dir / "answered.png").string() + "@6"});
    // Without a finished run the files below may be missing or cut short, so the test stops here.
    ASSERT_EQ(result.status, 0) << result.output;

    const auto log = readLog(dir / "log.txt");
    // Collects the times of the lines whose whole text equals the argument, in log order.
    auto at = [&](const std::string& text) {
        std::vector<double> times;
        for (const auto& line : log)
            if (line.text == text) times.push_back(line.seconds);
        return times;
    };
    for (const auto& line : log) EXPECT_NE(line.level, "ERROR") << line.text;
    // The times can be compared exactly because the log's decimals parse to the same doubles as
    // these literals. The first entry is menu to call, the second call to menu.
    EXPECT_EQ(at("ShowInter"), (std::vector<double>{0.5, 6.5}))
        << "the scene changes, each logged as the app writes it";
    const auto beats = at("beat");
    ASSERT_FALSE(beats.empty()) << "the caller's picture pulses to the ringtone";
    EXPECT_GT(beats.front(), 0.5);
    EXPECT_LT(beats.back(), 2.0) << "no beats once the ringtone has stopped";

    // The timer counts from the answer on: its first line one frame later, a new second each second.
    std::vector<std::pair<double, std::string>> times;
    // regex_match needs the whole text to fit, so only a line that is nothing but a timer value is
    // taken.
    for (const auto& line : log)
        if (std::regex_match(line.text, std::regex(R"(\d\d:\d\d)"))) times.emplace_back(line.seconds, line.text);
    ASSERT_FALSE(times.empty());
    EXPECT_EQ(times.front().second, "00:00");
    // One sixtieth of a second after the press at 2 is 2.0167, which the log's three decimals show
    // as 2.017.
    EXPECT_NEAR(times.front().first, 2.017, 0.001);
    EXPECT_EQ(times.back().second, "00:04");
    EXPECT_NEAR(times.back().first, 6.517, 0.001) << "the frame in which the end-call press loads the menu";
    for (const auto& [seconds, text] : times)
        if (text == "00:01") {
            // Only the first 00:01 is checked, one second after the answer at 2. Later lines may
            // show the same value again, hence the break.
            EXPECT_NEAR(seconds, 3.0, 0.02);
            break;
        }

    // The voice clip plays at the reveal, two seconds after the answer; before it, silence.
    const auto sound = std::dynamic_pointer_cast<runtime::SoundClip>(runtime::loadClip(dir / "sound.wav", 48000));
    // loudness needs a SoundClip, and the cast gives null for another kind of clip, so it is
    // checked before it is dereferenced.
    ASSERT_TRUE(sound);
    // Each window stops short of the events at 2 and 4 by 0.05 to 0.1 s, so sound at the very edge
    // of a change does not count. The silence limit is a hundred times lower than the level asked
    // of the ringtone and the voice.
    EXPECT_GT(loudness(*sound, 1.0, 1.9), 0.01) << "the ringtone while it rings";
    EXPECT_LT(loudness(*sound, 2.1, 3.95), 1e-4) << "nothing between the answer and the reveal";
    EXPECT_GT(loudness(*sound, 4.05, 5.5), 0.01) << "the voice clip from the reveal on";

    // Frames of 540x960: the ringing screen's two buttons, then the answer and the camera pop-up.
    const auto ringing = runtime::loadPicture(dir / "ringing.png");
    // The points below are meant for this size, and pixel() does not check its coordinates, so
    // another size ends the test.
    ASSERT_EQ(ringing->width(), 540);
    ASSERT_EQ(ringing->height(), 960);
    EXPECT_TRUE(near(pixel(*ringing, 388, 790), {47, 191, 113}))
        << "answer button " << describe(pixel(*ringing, 388, 790));
    EXPECT_TRUE(near(pixel(*ringing, 151, 790), {229, 57, 53}))
        << "end call button " << describe(pixel(*ringing, 151, 790));
    const auto answered = runtime::loadPicture(dir / "answered.png");
    EXPECT_TRUE(near(pixel(*answered, 85, 662), {47, 191, 113}))
        << "the answer " << describe(pixel(*answered, 85, 662));
    // This is the point where the ringing picture had the green answer button, so the new colour
    // also shows that the button was replaced.
    EXPECT_TRUE(near(pixel(*answered, 388, 790), {84, 110, 122}))
        << "restart button " << describe(pixel(*answered, 388, 790));
    const Rgb marker = pixel(*answered, 377, 139);  // the camera picture's top-left marker, upright in the pop-up
    EXPECT_TRUE(marker.r > 150 && marker.g < 90 && marker.b < 90) << "marker " << describe(marker);
}

// The first call is chosen at 1 and rings at 11. The second is chosen at 15 for 45 but cancelled
// at 17, and the run goes on to 50 so that a ring at 45 would still be logged.
TEST(HeadlessReplay, AScheduledCallAndItsDeviceRequestsInTheLog) {
    TempDir dir;
    const std::string script = dir.write("later.txt",
                                         "0.5 press CallLater\n"
                                         "1   press CallIn10s        # black until 11\n"
                                         "3   press WaitingScreen    # Cancel call shown until 6\n"
                                         "12  press AnswerButton\n"
                                         "13  press EndCallButton\n"
                                         "14  press CallLater\n"
                                         "15  press CallIn30s\n"
                                         "16  press WaitingScreen\n"
                                         "17  press CancelCallButton\n");
    const auto result = runProgram(
        {FAKECALL_BINARY, "--headless", "--seconds", "50", "--script", script, "--log", (dir / "log.txt").string()});
    ASSERT_EQ(result.status, 0) << result.output;
    // Picks the lines to compare and ignores the rest. "missed call" needs its own alternative
    // because "call .*" must match from the first character. None is expected, so one in the log
    // would fail the test.
    const std::regex device(R"(vibrate .*|wake lock .*|full screen .*|call .*|missed call|ShowInter)");
    std::vector<std::string> got;
    // Times become text with three decimals, so the comparison below is between strings and covers
    // order, times and any extra line.
    for (const auto& line : readLog(dir / "log.txt"))
        if (std::regex_match(line.text, device)) got.push_back(fmt::format("{:.3f} {}", line.seconds, line.text));
    EXPECT_EQ(got,
              (std::vector<std::string>{
                  "1.000 full screen on", "1.000 wake lock on", "1.000 call due in 10 s",  // the choice's tap
                  "11.000 vibrate [1000, 500, 1000, 2500] repeated",                       // rings at +10 s
                  "12.000 vibrate off",                                                    // answered
                  "13.000 ShowInter", "13.017 wake lock off", "13.017 full screen off",    // the call ends, a frame on
                  "15.000 full screen on", "15.000 wake lock on", "15.000 call due in 30 s", "17.000 wake lock off",
                  "17.000 full screen off", "17.000 call cancelled"}))
        << "and nothing rings at 45 s";
}

// The call is scheduled in the first frame, at 0.017, so a delay of 5 rings at 5.017 and a run of
// 5.1 s just includes it. A delay of 0 rings at once with no "call due" line. An unknown name is
// logged, yet the run still ends with status 0. runProgram's default data folder does not exist,
// so "Alex Morgan" has to be found without any stored data.
TEST(HeadlessReplay, CallAndInScheduleACallFromASavedCallerAtStart) {
    TempDir dir;
    struct Case {
        std::string name, in, seconds;
        std::vector<std::string> lines;  // the call's, with their times
    };
    for (const Case& c :
         {Case{"Alex Morgan", "5", "5.1", {"0.017 call due in 5 s", "5.017 vibrate [1000, 500, 1000, 2500] repeated"}},
          Case{"Alex Morgan", "0", "0.1", {"0.017 vibrate [1000, 500, 1000, 2500] repeated"}},
          Case{"Nobody", "5", "0.1", {"0.017 --call: No saved caller is named \"Nobody\""}}}) {
        SCOPED_TRACE(c.name + " in " + c.in);
        // The cases share one log path, so the exact comparison below also relies on each run
        // starting its log afresh.
        const auto result = runProgram({FAKECALL_BINARY, "--headless", "--seconds", c.seconds, "--call", c.name, "--in",
                                        c.in, "--log", (dir / "log.txt").string()});
        ASSERT_EQ(result.status, 0) << result.output;
        std::vector<std::string> got;
        for (const auto& line : readLog(dir / "log.txt"))
            if (std::regex_match(line.text, std::regex(R"(call due .*|vibrate \[.*|.*saved caller.*)")))
                got.push_back(fmt::format("{:.3f} {}", line.seconds, line.text));
        EXPECT_EQ(got, c.lines);
    }
}

// Returns the file's bytes unchanged, or an empty string when it cannot be opened. The
// default-built second iterator marks the end of the stream.
std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs the same script twice under two file name prefixes and compares the results pairwise. The
// answer at 2 brings the reveal at 4, so the picture at 4.1 and the end at 4.2 take in the start
// of the voice clip as well.
TEST(HeadlessReplay, TheSameScriptWritesTheSameLogSoundAndFrames) {
    TempDir dir;
    const std::string script = dir.write("call.txt", "0.5 press StartCall\n2 press AnswerButton\n");
    // The order matters: the run below picks the log, sound and two pictures by index.
    const std::vector<std::string> files = {"log.txt", "sound.wav", "ringing.png", "answered.png"};
    for (const std::string run : {"first-", "second-"}) {
        const auto result = runProgram(
            {FAKECALL_BINARY, "--headless", "--seconds", "4.2", "--script", script, "--log",
             (dir / (run + files[0])).string(), "--audio-out", (dir / (run + files[1])).string(), "--screenshot",
             (dir / (run + files[2])).string() + "@1.5", "--screenshot", (dir / (run + files[3])).string() + "@4.1"});
        ASSERT_EQ(result.status, 0) << result.output;
    }
    for (const std::string& file : files) {
        const std::string first = contentOf(dir / ("first-" + file)), second = contentOf(dir / ("second-" + file));
        // Two missing files would both read as empty and count as equal, so the first must have
        // content.
        EXPECT_FALSE(first.empty()) << file;
        // Comparing hashes makes a failure print two numbers instead of the bytes of a whole sound
        // or picture.
        EXPECT_EQ(std::hash<std::string>{}(first), std::hash<std::string>{}(second)) << file << " differs";
    }
}

// A refusal has to be the first thing logged, and must not lead to an error or a failed run.
TEST(HeadlessReplay, ADeniedCameraShowsNoPicture) {
    TempDir dir;
    const std::string script = dir.write("deny.txt", "0.5 press StartCall\n1 press AnswerButton\n");
    const auto result = runProgram({FAKECALL_BINARY, "--headless", "--deny-camera", "--script", script, "--log",
                                    (dir / "log.txt").string(), "--screenshot", (dir / "call.png").string() + "@1.5"});
    ASSERT_EQ(result.status, 0) << result.output;
    const auto log = readLog(dir / "log.txt");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().text, "permission dialog: android.permission.CAMERA denied");
    for (const auto& line : log) EXPECT_NE(line.level, "ERROR") << line.text;
    // The same point and the same test for red as the camera marker in AWholeCall, here expected
    // not to hold.
    const Rgb popup = pixel(*runtime::loadPicture(dir / "call.png"), 377, 139);
    EXPECT_FALSE(popup.r > 150 && popup.g < 90 && popup.b < 90) << "no camera marker: " << describe(popup);
}

// Each case gives options or files the program must turn down with status 2 and a message that
// names the culprit. Messages are searched for as a part of the output, so a case may list just
// the telling piece.
TEST(HeadlessReplay, RefusedInputIsNamedAndFails) {
    TempDir dir;
    const std::string badTime = dir.write("bad-time.txt", "1 press StartCall\nlater press Share\n");
    const std::string badKey = dir.write("bad-key.txt", "# keys\n1 key Space\n");
    const std::string missing = (dir / "missing.txt").string();
    // 1e999 is beyond the largest double, about 1.8e308, and is expected to be reported as invalid
    // JSON.
    const std::string hugeSeed = dir.write("ads.json", R"({"seed": 1e999})");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // Several cases sit just past a limit: 61 bytes for a name of at most 60, and 86401 s where a
    // day of 24 * 60 * 60 = 86400 is the most. In "Alex\nMorgan" the newline is byte 5, counted
    // from one.
    const std::vector<Case> cases = {
        {{"--frobnicate"}, 2, "unknown option \"--frobnicate\""},
        {{"--size", "540by960"}, 2, "--size: \"540by960\" is not WIDTHxHEIGHT"},
        {{"--size", "0x960"}, 2, "--size: \"0x960\""},
        {{"--fps", "0"}, 2, "--fps: \"0\""},
        {{"--seconds", "-1"}, 2, "--seconds: \"-1\" is not a number of seconds"},
        {{"--screenshot", "shot.png"}, 2, "--screenshot: \"shot.png\" is not FILE.png@SECONDS"},
        {{"--renderer", "vulkan"}, 2, "--renderer: \"vulkan\""},
        {{"--scene"}, 2, "--scene needs a value"},
        {{"--headless", "--scene", "Lobby"}, 2, "--scene: no scene \"Lobby\""},
        {{"--headless", "--script", missing}, 2, "the script " + missing + ": cannot be read"},
        {{"--headless", "--script", badTime}, 2, badTime + ":2: \"later\" is not a time in seconds"},
        {{"--headless", "--script", badKey}, 2, badKey + ":2: unknown key \"Space\""},
        {{"--headless", "--ads", missing}, 2, missing},
        {{"--headless", "--ads", hugeSeed}, 2, hugeSeed + ": not valid JSON"},
        {{"--headless", "--camera", "no-such-camera"}, 2, "--camera: no camera \"no-such-camera\""},
        {{"--call", ""}, 2, "--call: \"\" is not a caller's name (1 to 60 bytes)"},
        {{"--call", std::string(61, 'x')}, 2, "(61 bytes) is not a caller's name"},
        {{"--call", "Alex\nMorgan"}, 2, "--call: the name has a control character at byte 5"},
        {{"--call", "Alex Morgan", "--in", "soon"}, 2, "--in: \"soon\" is not a number of seconds (0 to 86400)"},
        {{"--call", "Alex Morgan", "--in", "-5"}, 2, "--in: \"-5\" is not a number of seconds"},
        {{"--call", "Alex Morgan", "--in", "86401"}, 2, "--in: \"86401\""},
        {{"--in", "10"}, 2, "--in needs --call NAME"},
        {{"--call", "Alex Morgan", "--scene", "Call"}, 2, "--call: the menu schedules the call: it needs --scene Menu"},
        {{"--headless", "--assets", (dir / "nowhere").string()},
         2,
         "--assets: no scenes/scenes.json in " + (dir / "nowhere").string()},
    };
    for (const Case& c : cases) {
        // runProgram starts argv[0] by its path, so the program goes first and the case's options
        // follow.
        std::vector<std::string> argv{FAKECALL_BINARY};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const auto result = runProgram(argv);
        EXPECT_EQ(result.status, c.status) << c.args.front() << ": " << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos)
            << "expected \"" << c.message << "\" in: " << result.output;
    }

    ::setenv("FAKECALL_BANNER_UNIT_ID", "f69bdb69\n\x1b[2J", 1);
    // The program inherits this process's environment, which is how the variable set above reaches
    // it. It is removed straight after the run, before the checks, so that later tests do not
    // inherit it.
    const auto result = runProgram({FAKECALL_BINARY, "--headless", "--seconds", "0.1"});
    ::unsetenv("FAKECALL_BANNER_UNIT_ID");
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.output.find("FAKECALL_BANNER_UNIT_ID: expected 16 lower-case hexadecimal digits"),
              std::string::npos)
        << result.output;
    // The value holds an escape sequence that a terminal would act on, so finding the escape byte
    // in the output would mean the message had echoed it.
    EXPECT_EQ(result.output.find('\x1b'), std::string::npos) << "the value is not repeated";
}

// The script itself is well formed, so this fails during the run with status 1, not with the 2 of
// refused input.
TEST(HeadlessReplay, AnObjectMissingAtItsTimeStopsTheRunNamingTheLine) {
    TempDir dir;
    // The answer button is on the call screen, not on the menu that shows at 1 s.
    const std::string script = dir.write("early.txt", "1 press AnswerButton\n3 press StartCall\n");
    const auto result =
        runProgram({FAKECALL_BINARY, "--headless", "--script", script, "--log", (dir / "log.txt").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find(script + ":1: no active object \"AnswerButton\" with a button at 1.000 s"),
              std::string::npos)
        << result.output;
    const auto log = readLog(dir / "log.txt");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().level, "ERROR");
    // The ERROR line must be the last one and come before 1.1, which shows that the press at 3 was
    // never reached.
    EXPECT_LT(log.back().seconds, 1.1) << "the run stops there";
}

// Checks only that each name occurs somewhere in the text. The two tests after this one compare
// the wording.
TEST(HeadlessReplay, HelpListsEveryOption) {
    const auto result = runProgram({FAKECALL_BINARY, "--help"});
    EXPECT_EQ(result.status, 0);
    for (const char* option :
         {"--scene", "--size", "--fullscreen", "--camera", "--list-cameras", "--mute", "--audio-out", "--ads",
          "--deny-camera", "--headless", "--fps", "--seconds", "--script", "--screenshot", "--log"})
        EXPECT_NE(result.output.find(option), std::string::npos) << option;
}

TEST(HeadlessReplay, TheReadmesOptionBlockIsWhatHelpSays) {
    const std::string readme = contentOf(std::filesystem::path(FAKECALL_SOURCE_DIR) / "README.md");
    const auto section = readme.find("\n## Options\n");
    ASSERT_NE(section, std::string::npos) << "README.md has an Options section";
    // Skips the fence itself: three backticks and a newline are four characters.
    const auto blockStart = readme.find("```\n", section) + 4;
    const std::string block = readme.substr(blockStart, readme.find("```", blockStart) - blockStart);

    const std::string help = runProgram({FAKECALL_BINARY, "--help"}).output;
    const auto optionsStart = help.find("  --help");
    ASSERT_NE(optionsStart, std::string::npos) << help;
    // The options end at the first blank line. The + 1 keeps one of the two newlines, because the
    // README's block also ends with a newline before its closing fence. The comparison is exact,
    // down to indentation.
    const std::string options = help.substr(optionsStart, help.find("\n\n", optionsStart) + 1 - optionsStart);
    EXPECT_EQ(block, options) << "README.md's option block and --help differ";
}

// Words with single spaces between them.
std::string collapsed(const std::string& text) {
    // Extraction skips spaces, tabs and newlines alike, so "  a   b " becomes "a b" and blank text
    // becomes an empty string.
    std::istringstream words(text);
    std::string word, out;
    while (words >> word) out += (out.empty() ? "" : " ") + word;
    return out;
}

// --help's options block as "SYNOPSIS: DESCRIPTION" entries (the synopsis ends at two spaces).
std::vector<std::string> helpEntries(const std::string& help) {
    // The text must contain this line, as substr throws when given npos. Starting there also means
    // the first line read opens an entry, so back() below has one to extend.
    const auto start = help.find("  --help");
    std::istringstream lines(help.substr(start, help.find("\n\n", start) - start));
    std::vector<std::string> entries;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  --", 0) == 0) {
            // The search starts behind the two-space indent. In "  --opt ARG  Some text" the gap
            // is at 11, which gives "--opt ARG: Some text". Where there is no gap the whole line
            // is the synopsis, and the description comes from the lines after it.
            const auto gap = line.find("  ", 2);
            entries.push_back(collapsed(line.substr(0, gap)) + ":");
            if (gap != std::string::npos) entries.back() += " " + collapsed(line.substr(gap));
        } else entries.back() += " " + collapsed(line);
    }
    return entries;
}

// The manual page's OPTIONS section as the same entries: ".TP", ".B --opt" or ".BI --opt " ARG"",
// then the description's lines.
std::vector<std::string> manualEntries(const std::string& page) {
    // The section runs to the next .SH heading, or to the end of the page when it is the last.
    // Callers check first that the heading is there.
    const auto start = page.find(".SH OPTIONS\n");
    std::istringstream lines(page.substr(start, page.find("\n.SH ", start + 1) - start));
    std::vector<std::string> entries;
    bool synopsis = false;
    for (std::string line; std::getline(lines, line);) {
        // The page writes its hyphens as \-, so they are turned back before anything is matched or
        // compared.
        line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
        if (line == ".TP") synopsis = true;
        else if (synopsis) {
            // Removes the leading macro and all quotes: .BI --opt " ARG" is left as --opt, two
            // spaces and ARG, which collapsed() makes "--opt ARG". The colon matches the form
            // helpEntries gives.
            entries.push_back(collapsed(std::regex_replace(line, std::regex(R"(^\.BI? |")"), "")) + ":");
            synopsis = false;
        } else if (!entries.empty()) entries.back() += " " + collapsed(line);
    }
    return entries;
}

// Both sides are reduced to the same list of entries, so order, synopses and wording must agree
// while line breaks and spacing may differ.
TEST(HeadlessReplay, TheManualPagesOptionsAreWhatHelpSays) {
    const std::string page = contentOf(std::filesystem::path(FAKECALL_SOURCE_DIR) / "packaging" / "fakecall.1");
    ASSERT_NE(page.find(".SH OPTIONS\n"), std::string::npos) << "the manual page has an OPTIONS section";
    const std::string help = runProgram({FAKECALL_BINARY, "--help"}).output;
    EXPECT_EQ(manualEntries(page), helpEntries(help)) << "packaging/fakecall.1's options and --help differ";
}

}  // namespace
