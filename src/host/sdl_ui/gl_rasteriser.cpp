/*
 * Asks the current GL context for its renderer string and searches it for the names of Mesa's
 * software rasterisers.
 */
#include "host/sdl_ui/gl_rasteriser.h"

#include <SDL.h>

#include <string>

namespace host {

bool glRasterisesOnCpu() {
    constexpr unsigned int kRenderer = 0x1F01;  // GL_RENDERER
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    // Without the entry point or a string, the name stays empty and the answer is false.
    const unsigned char* name = getString ? getString(kRenderer) : nullptr;
    const std::string renderer = name ? reinterpret_cast<const char*>(name) : "";
    return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;
}

}  // namespace host
