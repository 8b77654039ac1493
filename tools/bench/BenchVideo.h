#pragma once
// The video side of the OpenGL benchmarks: an X display is needed (tools/bench.sh starts Xvfb when there is
// none), and Mesa's software rasteriser draws, as in the pixel tests.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>

namespace Tovra::Bench
{
// Starts SDL's video for an OpenGL window; false, with the case skipped, without a display.
inline bool StartVideo(benchmark::State& state)
{
    if (!std::getenv("DISPLAY"))
    {
        state.SkipWithError("no X display (tools/bench.sh starts Xvfb)");
        return false;
    }
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("SDL_VIDEODRIVER", "x11", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        state.SkipWithError(SDL_GetError());
        return false;
    }
    return true;
}
} // namespace Tovra::Bench
