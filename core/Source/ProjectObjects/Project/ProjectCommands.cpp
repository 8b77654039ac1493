// The game and diagnostic commands: game speed, saving, the hierarchy dump, level switching, the language,
// the screenshot tour, achievements, a simulated suspend, the debug flags and program exit.
#include "core/Source/ProjectObjects/Project/ProjectCommands.h"

#include <algorithm>
#include <cstdio>

#include "core/Source/Atlas/INiloAtlasManager.h"
#include "core/Source/Base/NiloEnums.h"
#include "core/Source/Base/NiloString.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/GameObjects/Achievements/CAchievement.h"
#include "core/Source/GameObjects/Achievements/CAchievementContainer.h"
#include "core/Source/GameObjects/Achievements/CProject_Achievements.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Localization/ILocaleSystem.h"
#include "core/Source/Porting/NiloServices.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CConsoleCommands.h"
#include "core/Source/RTTI/CObjectRegistry.h"
#include "core/Source/RTTI/CRttiCmdLine.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/PlatformServices.h"

namespace Tovra
{
namespace
{
// Used by savehierarchy when no name is typed. It goes through the same checks as a typed name, so
// it has to stay a plain file name without a folder part.
constexpr const char* kDefaultDumpFile = "hierarchy_dump.nilomap";
constexpr uint32_t kDebugBits = 0x0F;
// These two bits lie inside kDebugBits (0x0F contains 0x03), so the debug and helpers commands act
// on shared state: switching debug on also sets both helper bits, and switching it off clears
// them.
constexpr uint32_t kHelperBits = 0x03;
constexpr uint32_t kHelperToggleBit = 0x02;

// Walks from the project to its achievements node and on to the container, stopping with an error
// at the first link that is null. The project comes by reference, so the caller has to hold it for
// the whole listing.
void LogAchievements(CProject& project)
{
    std::shared_ptr<CProject_Achievements> achievements = project.GetAchievementsNode();
    if (!achievements)
    {
        TV_LOG_ERROR(0, "GetProjectAchievements returned null !");
        return;
    }
    std::shared_ptr<CAchievementContainer> container = achievements->GetContainer();
    if (!container)
    {
        TV_LOG_ERROR(0, "GetContainer returned null !");
        return;
    }
    TV_LOG_INFO(0, "Listing achievements : ");
    // This is a reference into the container, not a copy; the local shared_ptr above keeps the
    // container alive while the loop runs. An empty list prints just the heading.
    const std::vector<std::shared_ptr<CAchievement>>& all = container->GetAllAchievements();
    const int count = static_cast<int>(all.size());
    int number = 1;
    for (const std::shared_ptr<CAchievement>& achievement : all)
    {
        // The position counts from 1 and is padded to two digits, so the third of twelve entries
        // starts with [03/12]. The two flags are turned into 1 or 0 to match %d.
        TV_LOG_INFO(0, "  [%02d/%02d] = IsValid = %d , IsCompleted = %d , Progress = %f , Name = %s",
                    number++, count, achievement->TestFlag1() ? 1 : 0, achievement->IsCompleted() ? 1 : 0,
                    static_cast<double>(achievement->GetProgress()), achievement->GetName().c_str());
    }
}

// Holds the console's selection as a GUID instead of a pointer, so selecting an object does not
// keep it alive. The all-zero value means that nothing is selected. It is returned by reference
// because the set and clear functions assign through it.
NILO_GUID& CurrentObjectGuid()
{
    static NILO_GUID guid{};
    return guid;
}

// The static is created on first use, so a starter can be installed at any point, even during
// static initialisation elsewhere. It begins as an empty function, which genscrns tests for.
std::function<void(const std::string&)>& ScreenshotTourStarter()
{
    static std::function<void(const std::string&)> starter;
    return starter;
}
} // namespace

void SetConsoleCurrentObject(const std::shared_ptr<CRttiClass>& object)
{
    // A null object has the same effect as clearing the selection. Any CRttiClass is accepted
    // here; whether it is a hierarchy object is checked on lookup.
    CurrentObjectGuid() = object ? object->GetGuid() : NILO_GUID{};
}

void ClearConsoleCurrentObject()
{
    CurrentObjectGuid() = NILO_GUID{};
}

// Resolves the stored GUID through the registry on every call, so callers must expect null even
// after a successful selection, for instance when the registry no longer finds the object. The
// selection itself is left unchanged in that case.
std::shared_ptr<CHierarchyObject> GetConsoleCurrentObject()
{
    const NILO_GUID& guid = CurrentObjectGuid();
    // Without a running engine no object is the console's.
    if (guid == NILO_GUID{} || !SceneServices().m_Environment)
        return {};
    std::shared_ptr<CRttiClass> object = CObjectRegistry::Get().FindObjectByGuid(guid);
    // The type test has to come before the static_pointer_cast below, which does no check of its
    // own and would give a bad pointer for an object of another type.
    if (!object || !object->IsKindOf(CHierarchyObject::GetStaticTypeInfo()))
        return {};
    return std::static_pointer_cast<CHierarchyObject>(object);
}

void SetScreenshotTourStarter(std::function<void(const std::string&)> starter)
{
    // Replaces whatever starter was installed before. Passing an empty function removes it, and
    // genscrns then goes back to its warning.
    ScreenshotTourStarter() = std::move(starter);
}

// Binds command names to the static methods. Several names, such as cdm, ls, rm, getp, setp and
// savehierarchy, are added once per overload with different parameter lists. The static_cast picks
// the overload, since the address of an overloaded method is ambiguous without a target type. Help
// text and short names are attached to the result of Add with the | operator.
void CProjectCommands::RegisterCommands(CConsoleCommands& commands)
{
    using Text = const char*;
    const std::string exec = "exec";
    commands.Add(exec, "cd", static_cast<void (*)(Text)>(&CProjectCommands::cd)) |
        FunctionHelp("navigate to child hierarchy object with given name");
    commands.Add(exec, "cdm", static_cast<void (*)()>(&CProjectCommands::cdm)) |
        FunctionHelp("navigate to hierarchy object under mouse cursor");
    commands.Add(exec, "cdm", static_cast<void (*)(const vec2&)>(&CProjectCommands::cdm)) |
        FunctionHelp("navigate to hierarchy object under given position");
    commands.Add(exec, "cdi", &CProjectCommands::cdi) |
        FunctionHelp("navigate to child hierarchy object with given index");
    commands.Add(exec, "ls", static_cast<void (*)()>(&CProjectCommands::ls)) |
        FunctionHelp("list hierarchy objects from current object");
    commands.Add(exec, "ls", static_cast<void (*)(int)>(&CProjectCommands::ls)) |
        FunctionHelp("list 'n' levels of hierarchy objects from current object");
    commands.Add(exec, "rm", static_cast<void (*)()>(&CProjectCommands::rm)) |
        FunctionHelp("delete current hierarchy object and all objects under it");
    commands.Add(exec, "rm", static_cast<void (*)(Text)>(&CProjectCommands::rm)) |
        FunctionHelp("delete child hierarchy object with given name and all objects under it");
    commands.Add(exec, "rmi", &CProjectCommands::rmi) |
        FunctionHelp("delete child hierarchy object with given index and all objects under it");
    commands.Add(exec, "listp", &CProjectCommands::listp) |
        FunctionHelp("list all properties of current object");
    commands.Add(exec, "getallp", &CProjectCommands::getallp) |
        FunctionHelp("display value of all properties of current object");
    commands.Add(exec, "getp", static_cast<void (*)(Text)>(&CProjectCommands::getp)) |
        FunctionHelp("display value of given property");
    commands.Add(exec, "getp", static_cast<void (*)(Text, Text)>(&CProjectCommands::getp)) |
        FunctionHelp("display value of given property");
    commands.Add(exec, "setp", static_cast<void (*)(Text, Text)>(&CProjectCommands::setp)) |
        FunctionHelp("set value for given property");
    commands.Add(exec, "setp", static_cast<void (*)(Text, Text, Text)>(&CProjectCommands::setp)) |
        FunctionHelp("set value for given property");
    commands.Add(exec, "savegame", &CProjectCommands::savegame) | FunctionHelp("save game state");
    commands.Add(exec, "map", &CProjectCommands::map) |
        FunctionHelp("switch to level with cheat equal to given string");
    commands.Add(exec, "language", &CProjectCommands::language);
    commands.Add(exec, "mem", &CProjectCommands::mem);
    commands.Add(exec, "debug", &CProjectCommands::debug) | FunctionHelp("enable/disable debug info");
    commands.Add(exec, "helpers", &CProjectCommands::helpers) | FunctionHelp("enable/disable helpers");
    commands.Add(exec, "exit", &CProjectCommands::exit) | FunctionHelp("exit game");
    commands.Add(exec, "achievlog", &CProjectCommands::achievlog) | FunctionHelp("list achievements status");
    commands.Add(exec, "crashgame", &CProjectCommands::crashgame) | FunctionHelp("DO NOT USE !");
    commands.Add(exec, "sleepandresume", &CProjectCommands::sleepandresume) |
        FunctionHelp("simulate sleep and resume sequence");
    // Both savehierarchy overloads carry the same short name, so a change to one entry's alias or
    // help should be repeated in the other.
    commands.Add(exec, "savehierarchy", static_cast<void (*)()>(&CProjectCommands::savehierarchy)) |
        FunctionShortName("saveh") | FunctionHelp("saves current hierarchy to file");
    commands.Add(exec, "savehierarchy", static_cast<void (*)(Text)>(&CProjectCommands::savehierarchy)) |
        FunctionShortName("saveh") | FunctionHelp("saves current hierarchy to file");
    commands.Add(exec, "setgamespeed", &CProjectCommands::setgamespeed) |
        FunctionHelp("set game speed multiplier");
    commands.Add(exec, "getgamespeed", &CProjectCommands::getgamespeed) |
        FunctionHelp("print value of game speed multiplier");
    commands.Add(exec, "genscrns", &CProjectCommands::genscrns) |
        FunctionHelp("automatically takes screenshots from the game based on a script file");
}

void CProjectCommands::genscrns(const char* scriptFile)
{
    // The test is needed because calling an empty std::function throws std::bad_function_call. The
    // script name becomes a std::string for the call, so it must not be null.
    if (ScreenshotTourStarter())
        ScreenshotTourStarter()(scriptFile);
    else
        TV_LOG_WARNING(0, "genscrns: There is no screenshot tour to start with '%s'", scriptFile);
}

void CProjectCommands::setgamespeed(float multiplier)
{
    // Limits the multiplier to 0 through 10: 25 becomes 10 and -1 becomes 0. The log line below
    // prints this limited value, not the one typed.
    const float speed = std::clamp(multiplier, 0.0f, 10.0f);
    std::shared_ptr<CProject> project = GetConsoleProject();
    if (!project)
        return;
    project->SetGameSpeed(speed);
    TV_LOG_INFO(0, "setgamespeed : game speed set to %f", static_cast<double>(speed));
}

void CProjectCommands::getgamespeed()
{
    if (std::shared_ptr<CProject> project = GetConsoleProject())
        TV_LOG_INFO(0, "setgamespeed : current game speed is %f",
                    static_cast<double>(project->GetGameSpeed()));
}

void CProjectCommands::savegame()
{
    if (std::shared_ptr<CProject> project = GetConsoleProject())
        project->RequestSaveGame();
}

void CProjectCommands::savehierarchy()
{
    // Delegates to the overload with a name, so the default file passes the same project, cut and
    // file name checks.
    savehierarchy(kDefaultDumpFile);
}

void CProjectCommands::savehierarchy(const char* fileName)
{
    std::shared_ptr<CProject> project = GetConsoleProject();
    if (!project)
        return;
    // An unquoted "demo.niloproject" reaches here as "demo": the words of a line end at punctuation.
    if (!CRttiCmdLine::GetArgumentCut().empty())
    {
        TV_LOG_ERROR(0,
                     "savehierarchy: Refusing to write '%s': the name was cut at '%s'; put the whole name in "
                     "double quotes",
                     fileName, CRttiCmdLine::GetArgumentCut().c_str());
        return;
    }
    // Applied to the name as received, before the project sees it, so a refused name never reaches
    // CreateHierarchyDump.
    if (!IsPlainFileName(fileName))
    {
        TV_LOG_ERROR(
            0,
            "savehierarchy: Refusing to write '%s': only a plain file name in the output folder is allowed",
            fileName);
        return;
    }
    project->CreateHierarchyDump(fileName);
}

void CProjectCommands::map(const char* cheat)
{
    // An empty cheat is ignored before the project is looked up. The first character is read
    // directly, so the pointer must not be null.
    if (cheat[0] == '\0')
        return;
    if (std::shared_ptr<CProject> project = GetConsoleProject())
        project->JumpToCheatNode(cheat);
}

// Switches the language in a fixed order: first the file system, then the dictionaries and
// atlases, and last the resources of the hierarchy that holds the console's current object. Each
// service is optional and is skipped when null. Without a current object the first three steps
// still happen, but no hierarchy resources are reloaded.
void CProjectCommands::language(const char* code)
{
    const SSceneServices& services = SceneServices();
    if (!services.m_Environment)
        return;
    // The language is set before anything is reloaded, so that the later loads run with the new
    // setting in place. Copying the shared_ptr into a local keeps the service alive during the
    // call.
    if (std::shared_ptr<IFileSystem> fileSystem = services.m_FileSystem)
        fileSystem->SetLanguage(code);
    if (std::shared_ptr<ILocaleSystem> locale = services.m_LocaleSystem)
        locale->LoadDictionaries("");
    if (std::shared_ptr<INiloAtlasManager> atlases = services.m_AtlasManager)
        atlases->ReloadAtlases();
    std::shared_ptr<CHierarchyObject> current = GetConsoleCurrentObject();
    if (!current)
        return;
    std::shared_ptr<CHierarchy> hierarchy = current->GetHierarchy();
    if (!hierarchy)
        return;
    // Unloading comes first so that the hierarchy can let go of its resources; the renderer then
    // frees what is unused, and only after that are the resources loaded again. Freeing after the
    // load would come too late to drop the old ones first.
    hierarchy->UnloadResources();
    if (std::shared_ptr<IGfxRenderer> renderer = services.m_Renderer)
        renderer->FreeUnusedResources(true);
    hierarchy->LoadResources();
}

void CProjectCommands::achievlog()
{
    if (std::shared_ptr<CProject> project = GetConsoleProject())
        LogAchievements(*project);
}

void CProjectCommands::sleepandresume()
{
    std::shared_ptr<CProject> project = GetConsoleProject();
    if (!project)
        return;
    TV_LOG_INFO(0, "sleepandresume: Simulate enter background and resume.");
    // Both transitions run back to back within this one command, background first, so no other
    // code in this function runs between them.
    project->EnterBackground(true);
    project->EnterForeground(true);
}

void CProjectCommands::debug()
{
    // Toggles the four low bits as a group: from 0x00 they become 0x0F, and from 0x0F they return
    // to 0x00. Higher bits are not passed to either call.
    if (IsDebugFlagSet(kDebugBits))
        ClearDebugFlags(kDebugBits);
    else
        SetDebugFlags(kDebugBits);
}

void CProjectCommands::helpers()
{
    // The two directions are not symmetric. Switching on sets both bits, giving 0x03, while
    // switching off clears just 0x02, so 0x01 stays set. With debug fully on, 0x0F becomes 0x0D,
    // which leaves the other debug bits as they were.
    if (IsDebugFlagSet(kHelperBits))
        ClearDebugFlags(kHelperToggleBit);
    else
        SetDebugFlags(kHelperBits);
}

void CProjectCommands::exit()
{
    // Leaves by closing the host window instead of ending the process on the spot.
    CloseHostWindow(SceneServices().m_Host);
}

void CProjectCommands::mem()
{
    // Prints a fixed notice and gathers no memory figures.
    TV_LOG_WARNING(0, "Tovra has not been compiled with mem manager");
}

void CProjectCommands::crashgame()
{
    // The message is the whole command: a deliberate invalid write would only kill a developer's session,
    // and the crash guard has its own tests.
    TV_LOG_ERROR(0, "crashgame called ! an invalid pointer operation will be executed now !");
}
} // namespace Tovra
