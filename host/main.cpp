// The game executable: the host application around the engine, from start-up to the ordered shutdown.
#include "core/Source/Root/NiloHostEngine.h"
#include "host/ExitHeap.h"
#include "platform/Source/Audio2/AudioSystem.h"
#include "platform/Source/Host/Application.h"
#include "platform/Source/Platform/CrashGuard.h"
#include "platform/Source/Platform/Log.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

int main(int, char**)
{
    // Before anything can fail: a fatal signal or an exception escaping a frame is logged with its call stack
    // and ends the process with a failure code.
    Tovra::InstallCrashGuard();
    // Without a display SDL would fall back to a driver that shows nothing: the game would run unseen. A
    // video driver named in SDL_VIDEODRIVER is the caller's own choice and is left to SDL.
    const auto unset = [](const char* name)
    {
        const char* value = std::getenv(name);
        return value == nullptr || value[0] == '\0';
    };
    if (unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("SDL_VIDEODRIVER"))
    {
        std::fprintf(stderr, "tovra: no display to show the game on (neither DISPLAY nor WAYLAND_DISPLAY is set). "
                             "Start it in a desktop session; without one, tools/play-demo.sh plays the demo under "
                             "Xvfb and saves screenshots.\n");
        return 1;
    }
    // SDL turns SIGINT and SIGTERM into its quit event, which takes the window-close path.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        TV_LOG_ERROR(0, "Failed to initialize SDL: %s", SDL_GetError());
        return -1;
    }
    // A frame that never ends (hostile content, a stuck device) must not keep the game from ending.
    Tovra::InstallTerminationDeadline(Tovra::kTerminationDeadlineSeconds);
    int exitCode = -1;
    // The sound device's close (SDL lets two buffers drain first) runs beside the rest of the shutdown.
    Tovra::cDSAudioSystem::SetCloseDeviceInBackground(true);
    {
        Tovra::SNiloHostEngineOptions options;
        options.m_PaceFrames = true;
        Tovra::Application application(Tovra::CreateNiloHostEngine(std::move(options)));
        if (application.Initialize())
        {
            exitCode = application.Run();
        }
        // The teardown below ends the process: the device it lets go of is left for the exit to close, and
        // the memory it frees for the exit to give back.
        Tovra::cDSAudioSystem::SetLeaveDeviceToExit(true);
        Tovra::LeaveFreedMemoryToExit();
    }
    Tovra::cDSAudioSystem::QuitSdlForExit();
    Tovra::EndProcess(exitCode);
}
