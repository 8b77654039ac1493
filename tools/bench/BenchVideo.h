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

// A hidden window with an OpenGL 3.3 core context of its own, for the bare programs; empty (the case
// skipped) when either cannot be made.
class CBareGlWindow
{
public:
    CBareGlWindow(benchmark::State& state, int width, int height)
    {
        if (!StartVideo(state))
            return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        m_Window = SDL_CreateWindow("bare", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        m_Context = m_Window ? SDL_GL_CreateContext(m_Window) : nullptr;
        if (!m_Context)
            state.SkipWithError(SDL_GetError());
    }
    ~CBareGlWindow()
    {
        if (m_Context)
            SDL_GL_DeleteContext(m_Context);
        if (m_Window)
            SDL_DestroyWindow(m_Window);
    }
    CBareGlWindow(const CBareGlWindow&) = delete;
    CBareGlWindow& operator=(const CBareGlWindow&) = delete;

    explicit operator bool() const { return m_Context != nullptr; }
    SDL_Window* GetWindow() const { return m_Window; }

private:
    SDL_Window* m_Window = nullptr;
    SDL_GLContext m_Context = nullptr;
};
} // namespace Tovra::Bench
