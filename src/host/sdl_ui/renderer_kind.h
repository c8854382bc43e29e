// Which SDL renderer draws the screen: what the scene renderer needs to know of the device.
#pragma once

namespace host {

// Gl: the GL (or WebGL) renderer, which rotates pictures itself. Software: SDL's software
// renderer, for which pictures are turned while their texture is written.
enum class RendererKind { Gl, Software };

}  // namespace host
