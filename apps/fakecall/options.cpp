/*
 * Turns the argument list into an Options, or throws an OptionError whose message quotes what was
 * refused. parseOptions walks the arguments once, with small parsers for the values that have a
 * format, and then checks the rules that tie options to each other. Those wait until the end so
 * that the order of the options does not matter. No file is opened or looked for here.
 */
#include "options.h"

#include <charconv>
#include <cmath>
#include <map>

#include "app_core.h"
#include "requested_call.h"

namespace fakecall {

namespace {

constexpr int kMaxSide = 16384;  // pixels; larger frames are a typo, not a wish
constexpr int kMaxFps = 1000;

// The whole text must be the number: "30" passes, while "30x", " 30", "+30" and an empty text do
// not. std::from_chars ignores the locale, so the decimal sign is a point everywhere.
template <class T>
bool parseNumber(std::string_view text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

double parseSeconds(const std::string& option, std::string_view text) {
    double seconds = 0.0;
    // std::from_chars also reads "inf" and "nan", which the finite check refuses. Exponents pass:
    // "1e3" is 1000 seconds.
    if (!parseNumber(text, seconds) || !std::isfinite(seconds) || seconds < 0.0)
        throw OptionError(option + ": \"" + std::string(text) + "\" is not a number of seconds (0 or more)");
    return seconds;
}

void parseSize(std::string_view text, Options& o) {
    // Split at the first x: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" for the
    // height and is refused. The options are set only once both sides have passed.
    const auto x = text.find('x');
    int w = 0, h = 0;
    if (x == std::string_view::npos || !parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h) ||
        w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
        throw OptionError("--size: \"" + std::string(text) + "\" is not WIDTHxHEIGHT in pixels (1 to " +
                          std::to_string(kMaxSide) + " each)");
    o.width = w;
    o.height = h;
}

Screenshot parseScreenshot(std::string_view text) {
    const auto at = text.rfind('@');
    if (at == std::string_view::npos || at == 0)
        throw OptionError("--screenshot: \"" + std::string(text) + "\" is not FILE.png@SECONDS");
    return {std::filesystem::path(text.substr(0, at)), parseSeconds("--screenshot", text.substr(at + 1))};
}

}  // namespace

Options parseOptions(std::span<const std::string> args) {
    Options o;
    // Held back until the loop ends, because --in may come before --call and --scene after both.
    std::optional<std::string> callName, callIn;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        // It is taken whatever it looks like: "--scene --mute" names a scene "--mute". The
        // reference name still refers to the option itself afterwards.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw OptionError(name + " needs a value (see --help)");
            return args[++i];
        };
        // An option given twice keeps its last value, except --screenshot, which adds to the list.
        // Parsing goes on after --help and --version, so a wrong option beside them is still
        // refused.
        if (name == "--help" || name == "-h") o.help = true;
        else if (name == "--version") o.version = true;
        else if (name == "--assets") o.assets = value();
        else if (name == "--scene") o.scene = value();
        else if (name == "--size") parseSize(value(), o);
        else if (name == "--fullscreen") o.fullscreen = true;
        else if (name == "--camera") o.camera = value();
        else if (name == "--list-cameras") o.listCameras = true;
        else if (name == "--mute") o.mute = true;
        else if (name == "--audio-out") o.audioOut = value();
        else if (name == "--ads") o.ads = value();
        else if (name == "--deny-camera") o.denyCamera = true;
        else if (name == "--headless") o.headless = true;
        else if (name == "--fps") {
            const std::string& text = value();
            // Parsed straight into the options; a value out of range does no harm there, since the
            // throw discards them.
            if (!parseNumber(std::string_view(text), o.fps) || o.fps < 1 || o.fps > kMaxFps)
                throw OptionError("--fps: \"" + text + "\" is not a whole number of frames per second (1 to " +
                                  std::to_string(kMaxFps) + ")");
        } else if (name == "--seconds") o.seconds = parseSeconds(name, value());
        else if (name == "--script") o.script = value();
        else if (name == "--screenshot") o.screenshots.push_back(parseScreenshot(value()));
        else if (name == "--log") o.log = value();
        else if (name == "--renderer") {
            const std::string& text = value();
            static const std::map<std::string, RendererChoice, std::less<>> choices{
                {"auto", RendererChoice::Automatic},
                {"gl", RendererChoice::Gl},
                {"software", RendererChoice::Software}};
            const auto it = choices.find(text);
            if (it == choices.end()) throw OptionError("--renderer: \"" + text + "\" is not auto, gl or software");
            o.renderer = it->second;
        } else if (name == "--call") callName = value();
        else if (name == "--in") callIn = value();
        else throw OptionError("unknown option \"" + name + "\" (see --help)");
    }
    // An empty --log value is refused here, before anything tries to open it.
    if (o.log && o.log->empty()) throw OptionError("--log needs a file name, or - for standard output");
    if (callIn && !callName) throw OptionError("--in needs --call NAME (see --help)");
    // The scene is compared after all options are read, so leaving --scene out passes through its
    // default, "Menu".
    if (callName && o.scene != "Menu") throw OptionError("--call: the menu schedules the call: it needs --scene Menu");
    if (callName) {
        try {
            // Without --in the delay is "0". The option names are passed along for the messages,
            // and the InputError is turned into an OptionError because that is the one type main
            // catches around parseOptions.
            o.call = parseRequestedCall(*callName, callIn.value_or("0"), "--call", "--in");
        } catch (const InputError& e) {
            throw OptionError(e.what());
        }
    }
    return o;
}

// The defaults in this text are written by hand: the scene, 540x960 and 60 frames per second
// repeat the initializers in Options, so a change there needs one here too. A new option likewise
// needs both a branch in parseOptions and an entry here.
std::string helpText() {
    return R"(Usage: fakecall [OPTION]...
Stages a pretend video call: a menu screen and a call screen.

  --help                    show this text and exit
  --version                 show the version and exit
  --assets DIR              the folder with scenes/, pictures/ and sounds/ (default: the installed one)
  --scene NAME              the scene to start in (default: Menu)
  --size WxH                window or frame size in pixels (default: 540x960)
  --fullscreen              the window covers the whole screen, at the screen's size
  --camera synthetic|test|DEVICE
                            the camera: the synthetic scene, the GStreamer test source, or a
                            device by name (default: the first device, else synthetic,
                            looked for when the call screen first asks)
  --list-cameras            list the camera devices and exit
  --mute                    play no sound
  --audio-out FILE.wav      also write everything played to a WAV file
  --ads FILE                settings of the simulated ad networks (JSON)
  --deny-camera             answer the camera permission request with Deny
  --headless                no window: render to memory with a fixed frame time
  --fps N                   frames per second of app time when headless (default: 60)
  --seconds S               stop after S seconds of app time
  --script FILE             replay actions, one a line: "SECONDS press OBJECT_NAME" or
                            "SECONDS key NAME"; # starts a comment
  --screenshot FILE.png@SECONDS
                            write the frame rendered at that app time (may be repeated)
  --log FILE|-              write the engine log to FILE, or - for standard output:
                            one entry a line, "SECONDS LEVEL TEXT"
  --renderer auto|gl|software
                            the renderer (default: GL in a window where a GPU draws it,
                            else software; software when headless)
  --call NAME               a call from the saved caller of that name, rung as the menu
                            shows (an unknown name is a notice on the menu)
  --in SECONDS              with --call: ring after that many seconds (0 to 86400, default 0)

Keys: Escape closes the dialog, sheet or ad on top (and quits when there is none);
Return accepts the dialog on top.
)";
}

}  // namespace fakecall
