// The command line of fakecall.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame_driver.h"
#include "platform/engine/services.h"

namespace fakecall {

// A refused command line; what() says which option and why.
class OptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class RendererChoice { Automatic, Gl, Software };

struct Options {
    bool help = false;
    bool version = false;
    std::filesystem::path assets;   // the assets folder (scenes, pictures, sounds); empty: not given
    std::filesystem::path config;   // the folder of deployment.json: not an option, found beside the assets
    std::string scene = "Menu";     // the first scene
    int width = 540, height = 960;  // window or headless frame, pixels
    bool fullscreen = false;        // the window covers the screen (not when headless)
    std::string camera;             // "synthetic", "test" or a device name; empty: first device, else synthetic
    bool listCameras = false;
    bool mute = false;
    std::optional<std::filesystem::path> audioOut;  // WAV file of everything played
    std::optional<std::filesystem::path> ads;       // settings of the simulated ad networks
    bool denyCamera = false;
    bool headless = false;
    int fps = 60;                   // frames per second of app time when headless
    std::optional<double> seconds;  // stop after this much app time
    std::optional<std::filesystem::path> script;
    std::vector<Screenshot> screenshots;  // in the order given
    std::optional<std::string> log;       // a file, or "-" for standard output
    RendererChoice renderer = RendererChoice::Automatic;
    std::optional<engine::RequestedCall> call;  // --call NAME --in SECONDS
};

// Parses the arguments after the program name (data_folders.h fills the folders). Throws OptionError.
Options parseOptions(std::span<const std::string> args);

// The text of --help.
std::string helpText();

}  // namespace fakecall
