// The headless driver: starts and stops the engine exactly as the game does, without a window, logging to
// standard output. Its runs are deterministic: the frame clock advances by a fixed step per frame, not by
// wall time, the engine's random generator takes a fixed seed, and a background load or save has finished
// when the call that started it returns, so two runs with the same inputs log the same lines.
//
//   tovra-run [--root DIR] [--set KEY=VALUE]... [--frames N] [--dt SECONDS] [--seed N]
//             [--renderer null|hardware] [--screenshot FILE[@FRAME]]... [--draw all|screenshots]
//
// The null renderer (the default) draws nothing and needs no display. The hardware renderer draws into a
// hidden OpenGL window, so it needs an X display (Xvfb will do); --screenshot then saves the back buffer as a
// PNG file after the given frame (default: the last frame of --frames, else the first). With --draw
// screenshots the window's pixels are filled only in the frames photographed: the rest run the same engine
// and renderer calls but leave the software rasteriser, which is most of such a run's time, nothing to fill.
//
// With --root the game's "game.json" is the one beside the content root (the folder that holds DIR), as
// the game finds it beside its executable.
//
// --console FILE runs the file's lines through the project's command entry, one line per frame from the
// first frame the project is not loading on; an empty line lets one frame pass without a command. Without
// --frames the game exits after the last line, or, when a line starts the screenshot tour ("genscrns"), when
// the tour's script is done.
//
// The sound is deterministic too: unless --audio-output device asks for the sound card, the audio system runs
// in manual mode, stepped every 4 ms of each frame's time, so a sound's position, and whether it has ended,
// follow the frame clock and not the card's thread. --audio FILE keeps that mix and writes it as a 16-bit
// stereo WAV file at the end.
// --play NAME plays a sound file of the content, looped, through the engine audio device from the first
// frame on, so that what the game does to its whole output (the console's mute and unmute, the background
// step) can be heard in the mix while nothing of the game's own plays sounds yet.
// --input FILE plays the file's input events (one a line, "@N" the frame before whose input update they
// arrive; positions in game-screen coordinates) through the input service's queue, as the window's events
// would arrive; see platform/Source/Host/InputScript.h. Its "console" lines go to the in-game console in
// their frames. A bad line exits 2 naming it. Without --frames or --console the game closes after the frame
// of the last event.
//
// Exit code 0 after a clean shutdown, 255 when start-up fails, 2 for a bad command line, 3 when a screenshot
// or the mix could not be saved or the --play sound did not play.
#include "core/Source/Audio/CAudio2Device.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Console/IInGameConsole.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/Root/NiloHostEngine.h"
#include "host/ExitHeap.h"
#include "newrenderer/Source/LowLevel/OpenGL/BackBufferCapture.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "platform/Source/Audio2/AudioSystem.h"
#include "platform/Source/Host/Application.h"
#include "platform/Source/Host/InputScript.h"
#include "platform/Source/Host/SdlLowLevelInputSource.h"
#include "platform/Source/Network/INetworkStatus.h"
#include "platform/Source/Platform/CrashGuard.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/Logger.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "platform/Source/Threads/AsyncTask.h"
#include "platform/Source/Threads/Clock.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace
{
using namespace Tovra;

struct SRunOptions
{
    SNiloHostEngineOptions m_Engine;
    int m_Frames = -1;
    double m_FrameStep = 1.0 / 60.0;
    uint32_t m_Seed = 0;
    std::string m_ConsoleFile;
    std::string m_InputFile;
    bool m_Hardware = false;
    // Only the frames photographed fill the window's pixels.
    bool m_DrawScreenshotsOnly = false;
    // Files with the frame after which each is taken; frame 0 means "the default frame".
    std::vector<std::pair<std::string, int>> m_Screenshots;
    // The frame after which the host's full-screen switch (its Alt+Enter) is asked for; 0 for none.
    int m_ToggleFullscreenFrame = 0;
    std::string m_AudioFile;
    std::string m_PlaySound;
    // The sound card's own thread and the audio system's working thread pace the sound in wall time, as in
    // the game; otherwise both are stepped by the frame clock, so that when a song or a voice ends, and what
    // the game does about it, falls in the same frame however busy the machine is.
    bool m_SoundDevice = false;
    // Where to write the monotonic clock's reading, in microseconds, once the first frame is shown.
    std::string m_FirstFrameClockFile;
};

// The fixed-step clock: a counter in microseconds that moves only when the loop is about to run a frame.
// The main thread moves it; the logger reads it on whichever thread logs.
struct SFixedClock
{
    static std::atomic<int64_t> s_Now;
    static int64_t s_Step;
    static int64_t Read() { return s_Now.load(std::memory_order_relaxed); }
    static int64_t Frequency() { return 1000000; }
    static void Advance() { s_Now.fetch_add(s_Step, std::memory_order_relaxed); }
    // The logger's elapsed time follows the same clock, so log lines do not depend on the machine's speed.
    static uint32_t ReadMs() { return static_cast<uint32_t>(Read() / 1000); }
};
std::atomic<int64_t> SFixedClock::s_Now{0};
int64_t SFixedClock::s_Step = 16667;

// The game window without a display. It asks SDL for events only (SIGINT and SIGTERM arrive as SDL's quit
// event) and, each time the loop finds no event and is about to run a frame, moves the clock one step on.
// With the hardware renderer it carries a hidden OpenGL window for the renderer to draw into.
class CHeadlessWindow final : public IHostWindow
{
public:
    explicit CHeadlessWindow(SDL_Window* window = nullptr) : m_Window(window) {}
    ~CHeadlessWindow() override
    {
        if (m_Window)
            SDL_DestroyWindow(m_Window);
    }
    SDL_Window* GetSdlWindow() const override { return m_Window; }
    void Show() override {}
    void Destroy() override {}
    void Minimize() override {}
    void SetTitle(const std::string&) override {}
    // The drawn window's real size: full screen makes it the screen's, and the pointer mapping follows it.
    void GetClientSize(int& width, int& height) const override
    {
        width = m_Width;
        height = m_Height;
        if (m_Window)
            SDL_GetWindowSize(m_Window, &width, &height);
    }
    void SetClientSize(int width, int height, bool) override
    {
        m_Width = width;
        m_Height = height;
        if (m_Window)
            SDL_SetWindowSize(m_Window, width, height);
    }
    void SetFullscreenStyle(bool, int, int) override {}
    // A screen below 900 pixels: the plain "windows" device, the same on every machine.
    int GetScreenHeight() const override { return 768; }
    bool PollEvent(SDL_Event& event) override
    {
        if (SDL_PollEvent(&event) == 1)
            return true;
        SFixedClock::Advance();
        if (m_BeforeFrame)
            m_BeforeFrame();
        return false;
    }
    bool WaitEvent(SDL_Event& event) override { return PollEvent(event); }
    // Runs each time the loop is about to run a frame, before its input update.
    std::function<void()> m_BeforeFrame;
    void ShowMessageBox(const std::string& caption, const std::string& text, bool error) override
    {
        if (error)
            TV_LOG_ERROR(0, "%s: %s", caption.c_str(), text.c_str());
        else
            TV_LOG_INFO(0, "%s: %s", caption.c_str(), text.c_str());
    }
    // Nobody is there to press a button: the box is logged and answered with its default, the last one.
    int ShowMessageBox(const std::string& caption, const std::string& text,
                       const std::vector<std::string>& buttons) override
    {
        std::string shown;
        for (const std::string& button : buttons)
            shown += (shown.empty() ? "" : ", ") + button;
        TV_LOG_INFO(0, "%s: %s [%s]", caption.c_str(), text.c_str(), shown.c_str());
        return static_cast<int>(buttons.size()) - 1;
    }

private:
    SDL_Window* m_Window = nullptr;
    int m_Width = 1024;
    int m_Height = 768;
};

// Mesa unloads its driver with the last OpenGL context, before the leak checker runs at exit; what the driver
// kept for the process would then be reported with no library name and could not be told from a leak of
// ours. Pinning the loaded drivers keeps them mapped to the end, so the checker names them.
void PinLoadedOpenGlDrivers()
{
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found)
        {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.ends_with("_dri.so"))
                static_cast<std::vector<std::string>*>(found)->emplace_back(name);
            return 0;
        },
        &drivers);
    // Opened again outside the iteration, which holds the loader's lock.
    for (const std::string& driver : drivers)
        dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// The single-instance lock guards the player's files, so with a user-data folder of its own a run keeps the
// lock there: runs on different folders (tests side by side) do not stop each other, two on the same folder
// still do. Without one the lock stays in the user's runtime folder, as the game keeps it.
std::string PlayerDataLockFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (!data || data[0] != '/')
        return std::string();
    std::error_code error;
    if (!std::filesystem::create_directories(data, error) && error)
        return std::string();
    return data;
}

// The monotonic clock as a starting process's parent reads it (Python's time.monotonic_ns), so that the
// benchmarks can time a start to its first frame shown from outside, with the same reading in a bare
// program beside it.
void WriteFirstFrameClock(const std::string& path)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (FILE* out = std::fopen(path.c_str(), "w"))
    {
        std::fprintf(out, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000LL + now.tv_nsec / 1000);
        std::fclose(out);
    }
}

// The options and what each does, one line an option; --help prints them on standard output.
void PrintUsage(std::FILE* out = stderr)
{
    std::fputs(
        "usage: tovra-run [OPTION VALUE]...\n"
        "  --root DIR                 the content root: the packed DIR.nlo (made by tovra-pack) beside game.json\n"
        "  --set KEY=VALUE            a settings value, repeatable; a later one wins\n"
        "  --frames N                 run N frames, then close as a window close would\n"
        "  --dt SECONDS               the fixed frame step (default 1/60)\n"
        "  --seed N                   the random seed\n"
        "  --renderer null|hardware   draw nothing (default), or with OpenGL on an X display\n"
        "  --screenshot FILE[@FRAME]  with the hardware renderer, save that frame as a PNG file, repeatable\n"
        "  --draw all|screenshots     with screenshots, fill the window's pixels only in the frames photographed\n"
        "  --toggle-fullscreen FRAME  after that frame, switch between window and full screen at once\n"
        "  --console FILE             run the file's lines as console commands, one a frame; without --frames\n"
        "                             the game closes after the last line (or a genscrns tour's end)\n"
        "  --input FILE               play the file's input events (mouse, keys, text, touch, focus, console\n"
        "                             lines, cheats), each in the frame it names\n"
        "  --audio FILE               save the whole mix as a 16-bit stereo WAV file at the end\n"
        "  --audio-output stepped|device  step the sound by the frame clock (default), or play it through the\n"
        "                             sound card in wall time, as the game does\n"
        "  --play NAME                play that sound file of the content, looped, from the first frame\n"
        "  --first-frame-clock FILE   write the wall-clock times of start-up and the first frame to the file\n"
        "  --help                     print this and exit\n"
        "Exit codes: 0 after a clean shutdown, 255 when start-up fails, 2 for a bad command line, 3 when a\n"
        "screenshot or the mix could not be saved or the --play sound did not play.\n",
        out);
}

// The path named from the working folder, without "." and ".." steps, repeated separators or a separator at
// its end: what std::filesystem::absolute, lexically_normal and dropping an empty last name give, written out
// because those path objects were most of the command line's handling. Empty when the working folder is not
// known.
std::string AbsoluteNormalPath(const char* value)
{
    std::string joined;
    if (value[0] != '/')
    {
        // The library sizes the buffer: a working folder may be deeper than PATH_MAX.
        char* folder = ::getcwd(nullptr, 0);
        if (folder == nullptr)
            return std::string();
        joined = folder;
        std::free(folder);
        joined += '/';
    }
    joined += value;
    std::string normal;
    for (size_t at = 0; at < joined.size();)
    {
        size_t end = joined.find('/', at);
        if (end == std::string::npos)
            end = joined.size();
        const std::string_view part(joined.data() + at, end - at);
        at = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..")
            normal.resize(std::min(normal.size(), normal.rfind('/')));
        else
            normal.append("/").append(part);
    }
    return normal.empty() ? "/" : normal;
}

bool ParseInteger(const char* text, long long minimum, long long maximum, long long& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= minimum && value <= maximum;
}

// Every option takes one value. Later options (console, input script, renderer, screenshot) are added as
// rows of this table.
bool ParseCommandLine(int argc, char** argv, SRunOptions& options)
{
    struct SOption
    {
        const char* m_Name;
        std::function<bool(const char*)> m_Apply;
    };
    const SOption table[] = {
        {"--root",
         [&](const char* value)
         {
             if (value[0] == '\0')
                 return false;
             // A relative root is the user's, named from the working folder; the engine would take it from
             // beside its executable.
             const std::string root = AbsoluteNormalPath(value);
             if (root.empty())
                 return false;
             options.m_Engine.m_RootPaths = root;
             // A game ships its "game.json" beside its content root.
             options.m_Engine.m_GameJsonPath = root.substr(0, root.rfind('/')) + "/game.json";
             return true;
         }},
        {"--set",
         [&](const char* value)
         {
             const char* equals = std::strchr(value, '=');
             if (!equals || equals == value)
                 return false;
             options.m_Engine.m_Options.emplace_back(std::string(value, equals), std::string(equals + 1));
             return true;
         }},
        {"--frames",
         [&](const char* value)
         {
             long long frames = 0;
             if (!ParseInteger(value, 0, 1000000000, frames))
                 return false;
             options.m_Frames = static_cast<int>(frames);
             return true;
         }},
        {"--dt",
         [&](const char* value)
         {
             char* end = nullptr;
             const double step = std::strtod(value, &end);
             if (end == value || *end != '\0' || !std::isfinite(step) || step <= 0.0 || step > 10.0)
                 return false;
             options.m_FrameStep = step;
             return true;
         }},
        {"--seed",
         [&](const char* value)
         {
             long long seed = 0;
             if (!ParseInteger(value, 0, 0xFFFFFFFFLL, seed))
                 return false;
             options.m_Seed = static_cast<uint32_t>(seed);
             return true;
         }},
        {"--console",
         [&](const char* value)
         {
             options.m_ConsoleFile = value;
             return value[0] != '\0';
         }},
        {"--audio",
         [&](const char* value)
         {
             options.m_AudioFile = value;
             return value[0] != '\0';
         }},
        {"--play",
         [&](const char* value)
         {
             options.m_PlaySound = value;
             return value[0] != '\0';
         }},
        {"--audio-output",
         [&](const char* value)
         {
             const std::string_view output = value;
             options.m_SoundDevice = output == "device";
             return output == "device" || output == "stepped";
         }},
        {"--input",
         [&](const char* value)
         {
             options.m_InputFile = value;
             return !options.m_InputFile.empty();
         }},
        {"--renderer",
         [&](const char* value)
         {
             if (std::strcmp(value, "null") != 0 && std::strcmp(value, "hardware") != 0)
                 return false;
             options.m_Hardware = std::strcmp(value, "hardware") == 0;
             return true;
         }},
        {"--draw",
         [&](const char* value)
         {
             if (std::strcmp(value, "all") != 0 && std::strcmp(value, "screenshots") != 0)
                 return false;
             options.m_DrawScreenshotsOnly = std::strcmp(value, "screenshots") == 0;
             return true;
         }},
        {"--toggle-fullscreen",
         [&](const char* value)
         {
             long long frame = 0;
             if (!ParseInteger(value, 1, 1000000000, frame))
                 return false;
             options.m_ToggleFullscreenFrame = static_cast<int>(frame);
             return true;
         }},
        {"--first-frame-clock",
         [&](const char* value)
         {
             options.m_FirstFrameClockFile = value;
             return value[0] != '\0';
         }},
        {"--screenshot",
         [&](const char* value)
         {
             std::string file = value;
             long long frame = 0;
             const size_t at = file.rfind('@');
             if (at != std::string::npos)
             {
                 if (!ParseInteger(file.c_str() + at + 1, 1, 1000000000, frame))
                     return false;
                 file.resize(at);
             }
             if (file.empty())
                 return false;
             options.m_Screenshots.emplace_back(file, static_cast<int>(frame));
             return true;
         }},
    };

    // Every option takes one value: a step is an option and its value.
    for (int i = 1; i < argc; i += 2)
    {
        const SOption* found = nullptr;
        for (const SOption& option : table)
        {
            if (std::strcmp(argv[i], option.m_Name) == 0)
                found = &option;
        }
        if (!found)
        {
            std::fprintf(stderr, "tovra-run: unknown option '%s'\n", argv[i]);
            return false;
        }
        if (i + 1 >= argc)
        {
            std::fprintf(stderr, "tovra-run: option '%s' needs a value\n", argv[i]);
            return false;
        }
        if (!found->m_Apply(argv[i + 1]))
        {
            std::fprintf(stderr, "tovra-run: bad value '%s' for option '%s'\n", argv[i + 1], argv[i]);
            return false;
        }
    }
    if (!options.m_Screenshots.empty() && !options.m_Hardware)
    {
        std::fprintf(stderr, "tovra-run: --screenshot needs --renderer hardware: the null renderer draws "
                             "nothing to save\n");
        return false;
    }
    if (options.m_DrawScreenshotsOnly && options.m_Screenshots.empty())
    {
        std::fprintf(stderr, "tovra-run: --draw screenshots needs a --screenshot\n");
        return false;
    }
    const int defaultFrame = options.m_Frames > 0 ? options.m_Frames : 1;
    for (std::pair<std::string, int>& screenshot : options.m_Screenshots)
    {
        if (screenshot.second == 0)
            screenshot.second = defaultFrame;
        if (options.m_Frames >= 0 && screenshot.second > options.m_Frames)
        {
            std::fprintf(stderr, "tovra-run: screenshot '%s' asks for frame %d of a run of %d frames\n",
                         screenshot.first.c_str(), screenshot.second, options.m_Frames);
            return false;
        }
    }
    // The renderer is chosen like any other setting; an explicit --set RendererType=... still wins.
    options.m_Engine.m_Options.insert(options.m_Engine.m_Options.begin(),
                                      {"RendererType", options.m_Hardware ? "Direct3D9" : "Null"});
    return true;
}
// A headless run reaches no network: what the game asks of it is the same on every machine.
class COfflineNetwork final : public INetworkStatus
{
public:
    bool IsConnected() override { return false; }
};

// A headless run opens no browser: the address a link would open is logged, so runs can check it.
bool LogInsteadOfOpening(const std::string& url)
{
    TV_LOG_INFO(0, "tovra-run: would open %s", url.c_str());
    return true;
}
} // namespace

// Runs the manual-mode audio system over one frame's time and keeps what it mixed; without an audio system
// (no device) the frame is silence, so the file keeps the run's length.
void MixFrame(double seconds, std::vector<int16_t>& mix)
{
    auto* device = dynamic_cast<CAudio2Device*>(IAudioDevice::GetInstance().get());
    auto system = device ? std::dynamic_pointer_cast<cDSAudioSystem>(device->GetAudioSystem()) : nullptr;
    if (system && system->IsManual())
    {
        system->RunManual(seconds, mix);
        return;
    }
    static double s_Carried = 0.0;
    s_Carried += seconds * 44100.0;
    const size_t frames = static_cast<size_t>(s_Carried);
    s_Carried -= static_cast<double>(frames);
    mix.insert(mix.end(), frames * 2, 0);
}

// The --play sound, looped from the start; empty, with the reason on the error output, when it does not play.
std::shared_ptr<ISoundLow> PlayLooped(const std::string& name)
{
    std::shared_ptr<IAudioDevice> device = IAudioDevice::GetInstance();
    std::shared_ptr<ISoundLow> sound = device ? device->CreateSound() : nullptr;
    if (!sound || !sound->Load(name))
    {
        std::fprintf(stderr, "tovra-run: the sound '%s' does not play: %s\n", name.c_str(),
                     sound ? "it does not load" : "there is no audio output");
        return nullptr;
    }
    sound->SetLooped(true);
    sound->Play();
    return sound;
}

// Queues the lines of the console script; a script larger than this is surely not a list of commands.
bool QueueConsoleScript(SRunOptions& options)
{
    constexpr std::streamoff kLargestScript = 1 << 20;
    std::ifstream file(options.m_ConsoleFile, std::ios::binary);
    if (!file)
    {
        std::fprintf(stderr, "tovra-run: cannot read console script '%s'\n", options.m_ConsoleFile.c_str());
        return false;
    }
    file.seekg(0, std::ios::end);
    if (file.tellg() > kLargestScript)
    {
        std::fprintf(stderr, "tovra-run: console script '%s' is larger than 1 MiB\n",
                     options.m_ConsoleFile.c_str());
        return false;
    }
    file.seekg(0, std::ios::beg);
    int count = 0;
    bool startsTour = false;
    std::string line;
    while (std::getline(file, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        startsTour = startsTour || line.compare(0, 9, "genscrns ") == 0;
        IInGameConsole::QueueCommand(line);
        ++count;
    }
    // Without a frame count the run ends with the script: the game exits the normal way after the last
    // line (a screenshot tour ends it itself once its own script is done), and a generous frame limit still
    // ends a run whose exit never comes.
    if (options.m_Frames < 0)
    {
        if (!startsTour)
            IInGameConsole::QueueCommand("exit");
        options.m_Frames = count + 100000;
    }
    return true;
}

// Reads and checks the input script; a bad line is named on the error output.
bool ReadInputScript(const std::string& path, std::vector<SInputScriptEvent>& events)
{
    constexpr std::streamoff kLargestInputScript = 16 << 20;
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        std::fprintf(stderr, "tovra-run: cannot read input script '%s'\n", path.c_str());
        return false;
    }
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (size < 0 || size > kLargestInputScript)
    {
        std::fprintf(stderr, "tovra-run: input script '%s' is larger than 16 MiB\n", path.c_str());
        return false;
    }
    file.seekg(0, std::ios::beg);
    std::string text(static_cast<size_t>(size), '\0');
    file.read(text.data(), size);
    std::string error;
    if (!ParseInputScript(text, events, error))
    {
        std::fprintf(stderr, "tovra-run: input script '%s' %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

namespace
{
// Start-up failed: says on standard error what the engine looked for and where, for the cases a new user
// meets (a loose folder given as the root, a root with no package, a project the content lacks).
void ExplainFailedStart(const SRunOptions& options)
{
    const std::string root = options.m_Engine.m_RootPaths;
    if (root.empty())
    {
        std::fprintf(stderr, "tovra-run: start-up failed; the log above says why (no --root was given, so the "
                             "content was looked for beside the program)\n");
        return;
    }
    std::error_code error;
    const std::string package = root + ".nlo";
    if (!std::filesystem::exists(package, error))
    {
        const bool loose = std::filesystem::is_directory(root, error);
        std::fprintf(stderr,
                     "tovra-run: start-up failed: no content package %s%s. The engine reads a content folder "
                     "packed with tovra-pack (tovra-pack FOLDER OUT/Game.nlo) and given as --root OUT/Game, with "
                     "game.json copied beside it (README.md, \"Making content\")\n",
                     package.c_str(), loose ? " (the folder beside it is not read loose)" : "");
        return;
    }
    std::fprintf(stderr,
                 "tovra-run: start-up failed with the content package %s; the log above says why (a project "
                 "named by --set STARTUP_PROJECT=... must be in it)\n",
                 package.c_str());
}

int RunDriver(int argc, char** argv)
{
    SRunOptions options;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
        {
            PrintUsage(stdout);
            return 0;
        }
    }
    if (!ParseCommandLine(argc, argv, options))
    {
        PrintUsage();
        return 2;
    }

    if (!options.m_ConsoleFile.empty() && !QueueConsoleScript(options))
        return 2;
    std::vector<SInputScriptEvent> inputEvents;
    if (!options.m_InputFile.empty() && !ReadInputScript(options.m_InputFile, inputEvents))
        return 2;
    CInputScriptPlayer inputPlayer(std::move(inputEvents));
    if (!options.m_InputFile.empty() && options.m_Frames < 0)
        options.m_Frames = inputPlayer.GetLastFrame();

    InstallCrashGuard();
    SFixedClock::s_Step = static_cast<int64_t>(std::llround(options.m_FrameStep * 1000000.0));
    if (std::shared_ptr<LoggerImpl> logger = GetLogger())
    {
        logger->ApplyLogConfig("+stdout");
        logger->SetTickSource(&SFixedClock::ReadMs, 0);
    }
    SetTickSource(&SFixedClock::ReadMs);
    Tovra::SetUrlLauncher(&LogInsteadOfOpening);
    SetFixedRandomSeed(options.m_Seed);
    // A load or save finishes in the frame that started it, however fast the machine is.
    SetBackgroundJobsFinishWhereStarted(true);

    if (SDL_Init(options.m_Hardware ? SDL_INIT_EVENTS | SDL_INIT_VIDEO : SDL_INIT_EVENTS) != 0)
    {
        TV_LOG_ERROR(0, "Failed to initialize SDL: %s", SDL_GetError());
        if (options.m_Hardware)
            std::fprintf(stderr, "tovra-run: the hardware renderer needs a display (try xvfb-run)\n");
        return 255;
    }
    InstallTerminationDeadline(kTerminationDeadlineSeconds);
    SDL_Window* glWindow = nullptr;
    if (options.m_Hardware)
    {
        glWindow = SDL_CreateWindow("tovra-run", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1024, 768,
                                    SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (!glWindow)
        {
            TV_LOG_ERROR(0, "Failed to create window: %s", SDL_GetError());
            std::fprintf(stderr, "tovra-run: the hardware renderer needs a display with OpenGL\n");
            SDL_Quit();
            return 255;
        }
    }
    int exitCode = 255;
    bool screenshotsGood = true;
    bool playGood = true;
    int lastFrame = 0;
    Application* running = nullptr;
    // The running engine, as the host sees it: where the scripted pointer is and goes.
    IHostEngine* engine = nullptr;
    // The mix of the whole run, when it is to be saved.
    std::vector<int16_t> mix;
    cDSAudioSystem::SetManualOutput(!options.m_SoundDevice);
    // The stepped mix of a frame when it is not kept.
    std::vector<int16_t> unkept;
    // The sound device's close (SDL lets two buffers drain first) runs beside the rest of the shutdown.
    cDSAudioSystem::SetCloseDeviceInBackground(true);
    {
        SHostOptions hostOptions;
        hostOptions.m_CloseAfterFrames = options.m_Frames;
        hostOptions.m_LockFolder = PlayerDataLockFolder();
        hostOptions.m_NetworkStatus = std::make_shared<COfflineNetwork>();
        int framesStarted = 0;
        size_t scriptedFrame = 0;
        // Outlives the engine: the device has released its buffer by the time it goes.
        std::shared_ptr<ISoundLow> played;
        hostOptions.m_CreateWindow = [&](const std::string&)
        {
            // The window object owns the native window from here on.
            SDL_Window* window = glWindow;
            glWindow = nullptr;
            auto headless = std::make_unique<CHeadlessWindow>(window);
            if (!inputPlayer.IsFinished())
            {
                headless->m_BeforeFrame = [&]
                {
                    ++framesStarted;
                    const std::shared_ptr<SdlLowLevelInputSource> source =
                        running ? running->GetInputSource() : nullptr;
                    if (source && source->GetListener())
                    {
                        // A scripted pointer lies in the window the game is mapped into: the game's far
                        // corner and its bars on both sides give that window's size, which the source
                        // would otherwise take from a native window the headless run may not have.
                        if (engine)
                        {
                            const SScreenSize& game = CProject::GetWideScreenSize();
                            const vec2 origin = engine->GameToWindow(vec2{0.0f, 0.0f});
                            const vec2 corner = engine->GameToWindow(
                                vec2{static_cast<float>(game.m_Width), static_cast<float>(game.m_Height)});
                            const int width = static_cast<int>(std::ceil(corner.x + origin.x));
                            const int height = static_cast<int>(std::ceil(corner.y + origin.y));
                            if (width > 0 && height > 0)
                                source->SetWindowSize(width, height);
                        }
                        scriptedFrame = inputPlayer.DeliverUpTo(
                            framesStarted, *source->GetListener(),
                            [&engine](const vec2& point) { return engine ? engine->GameToWindow(point) : point; },
                            [&source](const vec2& at) { source->SetScriptedPointer(at); },
                            [&running](const SInputScriptEvent& event)
                            {
                                if (event.kind == SInputScriptEvent::FocusLost ||
                                    event.kind == SInputScriptEvent::FocusGained)
                                    running->HandleScriptedFocus(event.kind == SInputScriptEvent::FocusGained);
                                else if (event.kind == SInputScriptEvent::Cheat)
                                    running->HandleScriptedCheat(event.text);
                                else if (event.sdlKey != 0)
                                    running->HandleScriptedKey(event.sdlKey, event.modifiers,
                                                               event.kind == SInputScriptEvent::KeyDown);
                            },
                            [](const std::string& line) { IInGameConsole::QueueCommand(line); });
                    }
                };
            }
            return headless;
        };
        hostOptions.m_TimerCounter = {&SFixedClock::Read, &SFixedClock::Frequency};
        // Whether the frame is one photographed, when only those are drawn.
        const auto photographed = [&options](int frame)
        {
            return std::any_of(options.m_Screenshots.begin(), options.m_Screenshots.end(),
                               [frame](const std::pair<std::string, int>& shot) { return shot.second == frame; });
        };
        if (options.m_DrawScreenshotsOnly)
            CGfxRenderer::SetWindowPixelsSkipped(!photographed(1));
        hostOptions.m_AfterFrame = [&](int frame)
        {
            // Where the frame's scripted input left the pointer, in game-screen coordinates.
            if (scriptedFrame != 0)
            {
                const vec2 pointer = engine ? engine->GetPointerPosition() : vec2{};
                TV_LOG_INFO(0, "Input script: %d events before frame %d, pointer at %g:%g",
                            static_cast<int>(scriptedFrame), frame, static_cast<double>(pointer.x),
                            static_cast<double>(pointer.y));
                scriptedFrame = 0;
            }
            lastFrame = frame;
            if (frame == 1 && !options.m_FirstFrameClockFile.empty())
                WriteFirstFrameClock(options.m_FirstFrameClockFile);
            if (frame == options.m_ToggleFullscreenFrame && running)
                running->RequestToggleFullscreen();
            if (frame == 1 && !options.m_PlaySound.empty())
            {
                played = PlayLooped(options.m_PlaySound);
                playGood = played != nullptr;
            }
            if (!options.m_AudioFile.empty())
                MixFrame(options.m_FrameStep, mix);
            else if (!options.m_SoundDevice)
            {
                MixFrame(options.m_FrameStep, unkept);
                unkept.clear();
            }
            for (const std::pair<std::string, int>& screenshot : options.m_Screenshots)
            {
                if (screenshot.second != frame)
                    continue;
                std::string error;
                if (SaveBackBufferPng(screenshot.first, error))
                    TV_LOG_INFO(0, "Screenshot of frame %d saved to '%s'", frame, screenshot.first.c_str());
                else
                {
                    TV_LOG_ERROR(0, "Screenshot of frame %d not saved to '%s': %s", frame,
                                 screenshot.first.c_str(), error.c_str());
                    screenshotsGood = false;
                }
            }
            if (options.m_DrawScreenshotsOnly)
                CGfxRenderer::SetWindowPixelsSkipped(!photographed(frame + 1));
        };
        std::unique_ptr<IHostEngine> hostEngine = CreateNiloHostEngine(options.m_Engine);
        engine = hostEngine.get();
        Application application(std::move(hostEngine), hostOptions);
        running = &application;
        if (!application.Initialize())
            ExplainFailedStart(options);
        else
        {
            exitCode = application.Run();
            if (options.m_Hardware)
                PinLoadedOpenGlDrivers();
            // Tells a run closed by the game itself from one ended by the frame count.
            TV_LOG_INFO(0, "Run ended after frame %d", lastFrame);
        }
        // The teardown below ends the process: the device it lets go of is left for the exit to close, and
        // the memory it frees for the exit to give back.
        cDSAudioSystem::SetLeaveDeviceToExit(true);
        LeaveFreedMemoryToExit();
    }
    if (glWindow)
        SDL_DestroyWindow(glWindow);
    cDSAudioSystem::QuitSdlForExit();
    if (exitCode == 0 && (!screenshotsGood || !playGood))
        return 3;
    if (!options.m_AudioFile.empty())
    {
        std::string error;
        if (!SaveMixAsWave(options.m_AudioFile, mix, error))
        {
            std::fprintf(stderr, "tovra-run: the mix was not saved: %s\n", error.c_str());
            return exitCode == 0 ? 3 : exitCode;
        }
    }
    return exitCode;
}
} // namespace

int main(int argc, char** argv)
{
    EndProcess(RunDriver(argc, argv));
}
