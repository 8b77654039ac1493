// A script of console lines from arbitrary bytes, run as a scripted tour of the game runs one: a project
// with two of the demo's locations (cheats "gallery" and "hall") started in the first, then the lines one
// by one through the project's command entry while the project runs its frames, a frame after each line that
// may have started something and after each empty line (the script's wait), and a few frames after the last
// line that started something, so that what a line starts (a switch by cheat, a save request, a game speed,
// going to the background and back, a language, removed or changed objects of the running location) is
// carried out. A line that found nothing to run, only looked, changed no value or removed nothing passes no
// frame: what the frame would carry out is the same without it, and an empty line after it gives the wait.
// Nothing may crash or hang, and the project is in a location at the end.
//
// The project is made once. After an input whose lines could have changed the objects (a line that ran
// and is not one of those that leave them, see LeavesTheObjects, a "setp" that gave a value a new one, a
// removal that removed something, a switch by a cheat some location answers to, a tour that went to
// another location, or any object that came or went) the start location is read again from its map and
// entered anew by the game's own reload, within the same input, and every other location the tour entered
// lets its map go once the tour is back and is read again when it is next entered, so that inputs do not
// depend on one another and every input frees what it takes: a location kept as the tour left it (objects
// removed, say) was read again by the next input to go there, which took what the one before had freed and
// never gave it back, and libFuzzer ran that input again and scanned for leaks. The game speed is put back
// after every input; the location's own time runs on from input to input, as it does in a game
// between two lines of a tour.

#include <SDL.h>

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
#include "core/Source/ProjectObjects/Project/ProjectCommands.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CObjectRegistry.h"
#include "core/Source/RTTI/IProperty.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/fuzz/ConsoleFuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

using namespace Tovra;

namespace
{
constexpr size_t kMaxLines = 32;
// Switches a tour makes at most: the first visit of the hall, the way back (the gallery entered again) and
// the hall's second visit reach every kind of entry there is between two locations, and each switch after
// them reads a map again (2 to 4 ms under the sanitizers) for nothing new. A cheat switch past them is left
// out as a line that found nothing to run.
constexpr int kMaxSwitches = 3;
// Frames after the last line that started something, beside its own: a switch by cheat takes effect in the
// line's frame, a location's fades a few more.
constexpr int kFramesAfter = 4;
constexpr double kFrame = 1.0 / 60.0;
// Frames the reload of the start location may take, its fades included.
constexpr int kRestartFrames = 30;
struct SLocation
{
    const char* m_Node;
    const char* m_Map;
    const char* m_Cheat;
};
// The gallery and the hall between them hold most kinds of what a location is made of (actions and
// conditions, a character walking a graph and its chat, a tutorial, a scroller, zooms and a pop-up, a
// minigame, a timer, a counter, a scenario, a cut-scene, sounds) at a third of the objects of the study
// and the library, the tour before: each visit reads both maps again, and under the sanitizers every
// object read, entered, left and freed costs tens of microseconds, which made a visit 10 ms and the
// visits two thirds of the target's time.
const SLocation kLocations[] = {{"Gallery", "Game/gallery.xml", "gallery"},
                                {"LocationA", "Game/locationa.xml", "hall"}};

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
            m_Nodes.push_back(node);
            node->SetFileName(MapName(location));
            if (std::shared_ptr<CClassField> cheat = node->GetTypeInfo()->FindFieldInGroup("", "Cheat"))
                cheat->LoadFromString(node.get(), location.m_Cheat, node->GetPropertyInstanceTag(), nullptr);
        }
        m_Start = m_Nodes.front();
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
    // The start location as its map made it, entered again by the game's own reload, and every other
    // location the tour went to let go, to be read again when it is next entered; false when the switch did
    // not come or the project is not as it starts (a menu shown, the game in the background, a fast-forward
    // or a request still standing), and the world is to be made anew.
    bool Restart(bool visited)
    {
        if (visited)
        {
            for (const std::shared_ptr<CProject_Hierarchy>& node : m_Nodes)
                m_Project->RequestReload(node);
        }
        else
        {
            m_Project->RequestReload(m_Start);
        }
        if (m_Project->GetCurrentNode() != m_Start)
            m_Project->JumpToCheatNode(kLocations[0].m_Cheat);
        const auto switched = [this]()
        {
            return m_Project->GetCurrentNode() == m_Start && !m_Project->GetPendingJumpTarget() &&
                   !m_Project->GetNodeRegistry().at(m_Start.get()).m_Reload && !m_Project->IsFadeInProgress();
        };
        int frames = 0;
        for (; frames < kRestartFrames && !switched(); ++frames)
            m_Project->UpdateProject(kFrame);
        if (!switched())
            return false;
        if (visited)
        {
            for (const std::shared_ptr<CProject_Hierarchy>& node : m_Nodes)
            {
                if (node != m_Start)
                    m_Project->ReleaseLeftLocation(node);
            }
        }
        for (; frames < kFramesAfter; ++frames)
            m_Project->UpdateProject(kFrame);
        return !m_Project->IsInGameMenuShown() && !m_Project->IsInBackground() &&
               !m_Project->IsFastForwarding() && !m_Project->IsMainMenuRequested() &&
               !m_Project->GetPendingSwitch() && !m_Project->GetPendingJumpTarget() &&
               m_Project->GetCurrentNode() == m_Start;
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
    std::vector<std::shared_ptr<CProject_Hierarchy>> m_Nodes;
    std::shared_ptr<CProject_Hierarchy> m_Start;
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

// The lines the target leaves out (as lines that found nothing to run). The hierarchy dump writes into the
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

// The values of the console's current object, the only object "setp" reaches: a line that found no property
// by its name (most lines made from a "setp" seed), or gave one the value it had, leaves them as they were,
// and the location needs no reload for it.
std::vector<std::string> CurrentValues()
{
    std::vector<std::string> values;
    if (std::shared_ptr<CHierarchyObject> current = GetConsoleCurrentObject())
    {
        const uint32_t count = current->GetPropertyCount();
        values.reserve(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            std::shared_ptr<IProperty> property = current->GetProperty(i);
            values.push_back(property ? property->GetValueText() : std::string());
        }
    }
    return values;
}

// What a line did: nothing that the frames after it would carry out (it did not run here, found nothing to
// call, only looked, gave no value a new one or named no location), something they may carry out (a game
// speed, a language, a sound, a save request), or a change of the objects (a removal, a value, a function of
// the current object, a switch).
enum class ELineEffect
{
    None,
    Started,
    Changed,
};

ELineEffect RunLine(const std::string& line, CProject& project, int& switches)
{
    if (!RunsHere(line))
        return ELineEffect::None;
    const std::string word = Fuzz::CommandWord(line);
    if (word == "map" && switches >= kMaxSwitches)
        return ELineEffect::None;
    if (word == "setp")
    {
        const std::vector<std::string> before = CurrentValues();
        const bool ran = CProject::ExecuteConsoleCommand(line.c_str());
        return ran && CurrentValues() != before ? ELineEffect::Changed : ELineEffect::None;
    }
    // An object that comes or goes changes what some identifier names: a removal that found nothing to
    // remove (an index past the children, a name no child has, no current object) leaves the registry's
    // generation as it was, and the location needs no reload for it.
    const uint64_t generation = CObjectRegistry::Get().GetGeneration();
    if (!CProject::ExecuteConsoleCommand(line.c_str()))
        return ELineEffect::None;
    if ((word == "rm" || word == "rmi") && CObjectRegistry::Get().GetGeneration() == generation)
        return ELineEffect::None;
    // The cheat switch ("map", "exec::map"...) that names no location's cheat only looks the name up.
    if (word == "map")
    {
        if (!project.GetPendingJumpTarget())
            return ELineEffect::None;
        ++switches;
        return ELineEffect::Changed;
    }
    if (Fuzz::OnlyLooks(line))
        return ELineEffect::None;
    return Fuzz::LeavesTheObjects(line) ? ELineEffect::Started : ELineEffect::Changed;
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    // A tour as a script drives one: switches by cheat with waits between, a look at the objects, changes.
    return {"map \"hall\"\n\n\nls 2\nmap \"gallery\"\n\n\nsavegame\nexit\n",
            "ls 3\ncdi 0\nlistp\ngetallp\ncd ..\nsetgamespeed 10\n\nsetgamespeed 0\n\ngetgamespeed\n",
            "sleepandresume\nachievlog\nlanguage de\n\nlanguage en\ndebug\nhelpers\naudio unloaddata\n"
            "audio loaddata\naudio logwork 1\nmusic next\nmusic loaddata\nsound::mute 0.5\n",
            "cdi 0\nrmi 0\nls\nmap \"hall\"\n\nrm\nmap \"gallery\"\n\n\n",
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
    CProject& project = *world->m_Project;
    bool changed = false;
    bool visited = false;
    // An object that came or went, by whatever line, is met by the next input: the registry's generation
    // says so also of a line that RunLine took for one that leaves the objects.
    const uint64_t generation = CObjectRegistry::Get().GetGeneration();
    {
        std::shared_ptr<CHierarchy> active =
            std::dynamic_pointer_cast<CHierarchy>(project.GetActiveHierarchy());
        Fuzz::CConsoleFuzzScope console(active ? active->GetRoot() : nullptr);
        active.reset();
        const auto frame = [&]()
        {
            project.UpdateProject(kFrame);
            visited = visited || project.GetCurrentNode() != world->m_Start;
        };
        // Frames since the line that last started something; a script that started nothing needs none after
        // its last line.
        int since = kFramesAfter;
        int switches = 0;
        for (const std::string& line : Fuzz::ScriptLines(data, size, kMaxLines))
        {
            const ELineEffect effect = RunLine(line, project, switches);
            changed = changed || effect == ELineEffect::Changed;
            if (effect != ELineEffect::None)
            {
                frame();
                since = 0;
            }
            else if (Fuzz::CommandStart(line) == std::string::npos)
            {
                // An empty line, or one of comments only, is the script's wait.
                frame();
                ++since;
            }
        }
        for (; since < kFramesAfter; ++since)
            frame();
        project.SetGameSpeed(1.0f);
        // "exit" asks the host to close the window through the event queue, which no host reads here.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        TV_FUZZ_CHECK(project.GetCurrentNode() != nullptr, "the tour ends in a location");
        changed = changed || visited || CObjectRegistry::Get().GetGeneration() != generation;
    }
    if (changed && !world->Restart(visited))
    {
        world.reset();
        world = std::make_unique<CTourWorld>();
    }
    return 0;
}
