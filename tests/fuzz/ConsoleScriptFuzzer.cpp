// A script of console lines from arbitrary bytes, run as a scripted tour of the game runs one: a project
// with two of the demo's locations (cheats "study" and "library") started in the first, then one line a
// frame through the project's command entry while the project runs its frames, and a few frames after the
// last, so that what a line starts (a switch by cheat, a save request, a game speed, going to the background
// and back, a language, removed or changed objects of the running location) is carried out. Nothing may
// crash or hang, and the project is in a location at the end.
//
// The project is made once; after an input whose lines could have changed its objects (a line that ran and
// is not one of those that leave them, see LeavesTheObjects, a switch by a cheat some location answers to, or
// a tour that ended in another location) it is made anew, within the same input, so that inputs do not
// depend on one another and every input frees what it takes. The game speed is put back after every input;
// the location's own time runs on from input to input, as it does in a game between two lines of a tour.

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Porting/NiloServices.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/fuzz/ConsoleFuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

using namespace Tovra;

namespace
{
constexpr size_t kMaxLines = 32;
// Frames after the last line: a switch by cheat takes effect in the next frame, a location's fades a few
// more.
constexpr int kFramesAfter = 4;
constexpr double kFrame = 1.0 / 60.0;
struct SLocation
{
    const char* m_Node;
    const char* m_Map;
    const char* m_Cheat;
};
const SLocation kLocations[] = {{"Study", "Game/study.xml", "study"},
                                {"LocationB", "Game/locationb.xml", "library"}};

std::string MapName(const SLocation& location)
{
    return std::string("console_") + location.m_Cheat + ".nilomap";
}

// The project, started in its first location.
class CTourWorld
{
public:
    CTourWorld()
    {
        m_Hierarchy = CHierarchy::Create(false, false);
        m_Project = m_Hierarchy->CreateObject<CProject>("tour", nullptr);
        for (const SLocation& location : kLocations)
        {
            auto node = m_Hierarchy->CreateObject<CProject_Hierarchy>(location.m_Node, m_Project);
            node->SetFileName(MapName(location));
            if (std::shared_ptr<CClassField> cheat = node->GetTypeInfo()->FindFieldInGroup("", "Cheat"))
                cheat->LoadFromString(node.get(), location.m_Cheat, node->GetPropertyInstanceTag(), nullptr);
        }
        m_Project->SetStartUpHierarchy(kLocations[0].m_Node);
        m_Project->LoadProject();
        while (m_Project->IsLoadingAsync())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_Project->LoadStartUpHierarchy();
        // The frames of a tour that runs no line: what a location makes in its first frames is in place
        // before the first line, as it is when the world is replaced.
        for (int i = 0; i < kFramesAfter; ++i)
            m_Project->UpdateProject(kFrame);
    }
    ~CTourWorld()
    {
        m_Project->Close(true);
        if (m_Hierarchy->IsInitialized())
            m_Hierarchy->Finalize();
    }
    CTourWorld(const CTourWorld&) = delete;
    CTourWorld& operator=(const CTourWorld&) = delete;

    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CProject> m_Project;
};

// The maps go into the fuzz root's content folder, each beside its binary form as a packed game has it: the
// project loads the binary one, several times faster, whenever the world is made anew.
void WriteMaps()
{
    const std::filesystem::path content = std::filesystem::absolute("fuzz-content");
    for (const SLocation& location : kLocations)
        std::ofstream(content / MapName(location), std::ios::binary) << Fuzz::DemoFile(location.m_Map);
    for (const SLocation& location : kLocations)
        Fuzz::WriteBinaryMapBeside(MapName(location));
}

// The debug overlay keeps the texts it made for its lines for the run, up to its limit (the frames here are
// not drawn, so its lines are not cleared either): made before the first input, they are not blocks an
// input takes and never gives back, which libFuzzer would scan for leaks.
void WarmUp(CProject& project)
{
    const uint32_t flags = GetDebugFlags();
    SetDebugFlags(~0u);
    for (int i = 0; i < 100; ++i)
        project.UpdateProject(kFrame);
    ClearDebugFlags(~flags);
    SetDebugFlags(flags);
    project.UpdateProject(kFrame);
}

std::unique_ptr<CTourWorld>& World()
{
    static const bool s_Written = (WriteMaps(), true);
    (void)s_Written;
    std::unique_ptr<CTourWorld>& world = Fuzz::RunWorld<CTourWorld>();
    static const bool s_Warm = (WarmUp(*world->m_Project), true);
    (void)s_Warm;
    return world;
}

// The lines the target leaves out (the frame passes without them). The hierarchy dump writes into the
// build's output folder, which other programs share: its refusals are tested on their own, and the line
// fuzzer reaches it without a project. Turning sound or music off cannot be undone for the rest of the
// process, and the sound manager's debug stream writes a file in the working folder for good.
bool RunsHere(const std::string& line)
{
    const std::string lower = Fuzz::LowerCase(line);
    if (lower.find("saveh") != std::string::npos)
        return false;
    for (const char* prefix : {"audio ", "music "})
    {
        if (lower.rfind(prefix, 0) == 0 &&
            (lower.find("disable") != std::string::npos || lower.find("teststream") != std::string::npos))
            return false;
    }
    return true;
}

// Whether a line is the cheat switch ("map", "exec::map"...): one that names no location's cheat only looks
// the name up, and the objects stay as they were.
bool IsSwitchByCheat(const std::string& line)
{
    std::string lower = Fuzz::LowerCase(line);
    lower.erase(0, std::min(lower.size(), Fuzz::CommandStart(lower)));
    for (const char* prefix : {"exec::", "exec.", "::"})
    {
        if (lower.rfind(prefix, 0) == 0)
            lower.erase(0, std::char_traits<char>::length(prefix));
    }
    if (lower.rfind("map", 0) != 0)
        return false;
    const unsigned char next = lower.size() > 3 ? static_cast<unsigned char>(lower[3]) : '\0';
    return std::isalnum(next) == 0 && next != '_' && next != ':' && next != '.';
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    // A tour as a script drives one: switches by cheat with waits between, a look at the objects, changes.
    return {"map \"library\"\n\n\nls 2\nmap \"study\"\n\n\nsavegame\nexit\n",
            "ls 3\ncdi 0\nlistp\ngetallp\ncd ..\nsetgamespeed 10\n\nsetgamespeed 0\n\ngetgamespeed\n",
            "sleepandresume\nachievlog\nlanguage de\n\nlanguage en\ndebug\nhelpers\naudio unloaddata\n"
            "audio loaddata\naudio logwork 1\nmusic next\nmusic loaddata\nsound::mute 0.5\n",
            "cdi 0\nrmi 0\nls\nmap \"library\"\n\nrm\nmap \"study\"\n\n\n",
            "cdi 0\ncdi 0\nsetp Visible false\nHide\nShow\nSetAlpha \"nan\"\nSetPosition \"1e30,-1e30\"\n"
            "map \"nowhere\"\nmap \"\"\n"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    Fuzz::CEngineRootScope root;
    if (!root.IsStarted())
        return 0;
    std::unique_ptr<CTourWorld>& world = World();
    bool changed = false;
    {
        std::shared_ptr<CHierarchy> active =
            std::dynamic_pointer_cast<CHierarchy>(world->m_Project->GetActiveHierarchy());
        Fuzz::CConsoleFuzzScope console(active ? active->GetRoot() : nullptr);
        active.reset();
        for (const std::string& line : Fuzz::ScriptLines(data, size, kMaxLines))
        {
            if (RunsHere(line) && CProject::ExecuteConsoleCommand(line.c_str()) &&
                !Fuzz::LeavesTheObjects(line) &&
                (!IsSwitchByCheat(line) || world->m_Project->GetPendingJumpTarget() != nullptr))
                changed = true;
            world->m_Project->UpdateProject(kFrame);
        }
        for (int i = 0; i < kFramesAfter; ++i)
            world->m_Project->UpdateProject(kFrame);
        world->m_Project->SetGameSpeed(1.0f);
        // "exit" asks the host to close the window through the event queue, which no host reads here.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        TV_FUZZ_CHECK(world->m_Project->GetCurrentNode() != nullptr, "the tour ends in a location");
        if (world->m_Project->GetCurrentNode()->GetName() != kLocations[0].m_Node)
            changed = true;
    }
    if (changed)
    {
        world.reset();
        world = std::make_unique<CTourWorld>();
    }
    return 0;
}
