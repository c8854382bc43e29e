// Which kind of GL draws: Mesa's CPU rasteriser or a GPU.
#pragma once

namespace host {

// Whether the GL context current on this thread is Mesa's CPU rasteriser rather than a GPU's.
bool glRasterisesOnCpu();

}  // namespace host
