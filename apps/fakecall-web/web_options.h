// What the page passes to the web program: the URL's parameters, as "--name value" pairs.
//   fixed=N       a fixed frame time of 1/N s, one frame per display frame (default: real time)
//   seconds=S     stop after S seconds of app time (default: run on; with a script, fixed:
//                 until its last action)
//   script=FILE   replay actions, as fakecall --script does
//   ads=FILE      settings of the simulated ad networks (JSON)
//   scene=NAME    the scene to start in (default: Menu)
//   renderer=gl|software   SDL's WebGL renderer or its software one (default: gl; with no
//                 renderer= boot.js passes the one it picks for the browser)
//   call=NAME     a call from the saved caller of that name (boot.js takes it from this site's
//                 own links only), rung in=SECONDS later (0 to 86400, default 0); scene=Menu only
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "host/sdl_ui/renderer_kind.h"
#include "platform/engine/services.h"

namespace fakecall {

struct WebOptions {
    std::optional<int> fixedFps;
    std::optional<double> seconds;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> ads;
    std::string scene = "Menu";
    host::RendererKind renderer = host::RendererKind::Gl;
    std::optional<engine::RequestedCall> call;
};

// Throws InputError (app_core.h) naming the parameter and why.
WebOptions parseWebOptions(std::span<const std::string> args);

}  // namespace fakecall
