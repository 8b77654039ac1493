// The game and diagnostic commands: game speed, saving, the hierarchy dump, level switching, the language,
// the screenshot tour, achievements, a simulated suspend, the debug flags and program exit.
#include "core/Source/CmdExec.h"

#include <algorithm>
#include <cstdio>

#include "core/Source/FileSystem/IFileSystem.h"
#if __has_include("core/Source/GameObjects/Achievements/CProject_Achievements.h")
#include "core/Source/GameObjects/Achievements/CAchievementContainer.h"
#include "core/Source/GameObjects/Achievements/CProject_Achievements.h"
#endif
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/Localization/ILocaleSystem.h"
#include "core/Source/NiloEnums.h"
#include "core/Source/NiloServices/IGfxRenderer.h"
#include "core/Source/NiloServices/INiloAtlasManager.h"
#include "core/Source/Porting/NiloServices.h"
#include "core/Source/ProjectObjects/CProject.h"
#include "core/Source/RTTI/CRttiCmdLine.h"
#include "core/Source/nilo.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/PlatformServices.h"

namespace Tovra
{
namespace
{
constexpr const char* kDefaultDumpFile = "hierarchy_dump.nilomap";
constexpr uint32_t kDebugBits = 0x0F;
// Both bits lie inside kDebugBits, so the debug command sets and clears them too.
constexpr uint32_t kHelperBits = 0x03;
constexpr uint32_t kHelperToggleBit = 0x02;

// The project operations below belong to other parts of the project; each seam calls the operation once
// the project has it and otherwise says that the command cannot act yet.
template <class P>
void RequestSaveGame(P& project)
{
    // The requires test works only because P is a template parameter: the branch not taken is
    // dropped. In a plain function, a call to an absent member would not compile.
    if constexpr (requires { project.RequestSaveGame(); })
        project.RequestSaveGame();
    else
        TV_LOG_WARNING(0, "savegame: The project cannot save games");
}

template <class P>
void CreateHierarchyDump(P& project, const std::string& fileName)
{
    // The test passes a const char*, so a member that takes a std::string is accepted as well.
    if constexpr (requires { project.CreateHierarchyDump(fileName.c_str()); })
        project.CreateHierarchyDump(fileName.c_str());
    else
        TV_LOG_WARNING(0, "savehierarchy: The project cannot write hierarchy dumps");
}

template <class P>
void SwitchToCheatLevel(P& project, const std::string& cheat)
{
    // SwitchToCheatLevel wins when the project has both members; JumpToCheatNode is only the
    // fallback.
    if constexpr (requires { project.SwitchToCheatLevel(cheat); })
        project.SwitchToCheatLevel(cheat);
    else if constexpr (requires { project.JumpToCheatNode(cheat); })
        project.JumpToCheatNode(cheat);
    else
        TV_LOG_WARNING(0, "map: The project cannot switch levels by cheat");
}

template <class P>
void SleepAndResume(P& project)
{
    // Both members must exist before either is called, so a project is not sent to the background
    // without a way to return.
    if constexpr (requires {
                      project.EnterBackground(true);
                      project.EnterForeground(true);
                  })
    {
        project.EnterBackground(true);
        project.EnterForeground(true);
    }
}

template <class P>
void LogAchievements(P& project)
{
    // The whole call chain is tested at compile time and nothing in it runs, so the null checks
    // below are still needed for the real calls.
    if constexpr (requires { project.GetAchievementsNode()->GetContainer()->GetAllAchievements(); })
    {
        auto achievements = project.GetAchievementsNode();
        if (!achievements)
        {
            TV_LOG_ERROR(0, "GetProjectAchievements returned null !");
            return;
        }
        auto container = achievements->GetContainer();
        if (!container)
        {
            TV_LOG_ERROR(0, "GetContainer returned null !");
            return;
        }
        TV_LOG_INFO(0, "Listing achievements : ");
        const auto& all = container->GetAllAchievements();
        const int count = static_cast<int>(all.size());
        int number = 1;
        for (const auto& achievement : all)
        {
            // Numbers start at 1 and are padded to two digits: the third of 12 achievements is
            // listed as [03/12].
            TV_LOG_INFO(0, "  [%02d/%02d] = IsValid = %d , IsCompleted = %d , Progress = %f , Name = %s",
                        number++, count, achievement->TestFlag1() ? 1 : 0, achievement->IsCompleted() ? 1 : 0,
                        static_cast<double>(achievement->GetProgress()), achievement->GetName().c_str());
        }
    }
    else
    {
        TV_LOG_WARNING(0, "achievlog: The project cannot list achievements");
    }
}

// A dump goes into the output folder and nowhere else: a bare file name, no folders, no way up.
bool IsPlainFileName(const std::string& name)
{
    // The separators and the colon rule out folders and drive prefixes. Two dots in a row are
    // refused anywhere in the name, so "a..b" fails as well, while "dump.nilomap" passes.
    return !name.empty() && name.find_first_of("/\\:") == std::string::npos &&
           name.find("..") == std::string::npos;
}
} // namespace

// Builds one log line from the time, an optional attribute, the event, an optional quoted subject,
// the category and an optional quoted source. Each part before the category brings its own
// trailing space, and the source brings its leading one, so leaving out an optional part leaves no
// double gap.
std::string FormatAchievementEvent(const SAchievementEvent& event)
{
    // The text grows with its names; no fixed buffer limits it.
    const auto t = static_cast<int32_t>(event.Time * 100.0f);
    char time[32];
    // t counts hundredths of a second, so 6000 of them make a minute. A Time of 75.5 gives t =
    // 7550, which prints as minute 1, second 15 and hundredth 50: "  1:15:50: ". The minutes of an
    // int32_t need at most six digits, so the buffer is large enough.
    std::snprintf(time, sizeof time, "%3d:%02d:%02d: ", t / 6000, (t / 100) % 60, t % 100);
    std::string text = std::string("Game event ") + time;
    if (event.Attribute != 0)
        text += EAchievementEventAttribute::ToString(event.Attribute) + " ";
    text += EAchievementEvent::ToString(event.Event) + " ";
    if (event.Subject)
        text += "\"" + event.Subject->GetName() + "\" ";
    text += EAchievementCategory::ToString(event.Category);
    if (event.Source)
        text += " from \"" + event.Source->GetName() + "\" ";
    return text;
}

void exec::setgamespeed(float multiplier)
{
    // Requests outside 0 to 10 are pulled to the nearer end: 25 becomes 10 and -1 becomes 0. The
    // log line below reports this clamped speed, not the number typed.
    const float speed = std::clamp(multiplier, 0.0f, 10.0f);
    std::shared_ptr<CProject> project = GetConsoleProject();
    if (!project)
        return;
    project->SetGameSpeed(speed);
    TV_LOG_INFO(0, "setgamespeed : game speed set to %f", static_cast<double>(speed));
}

void exec::getgamespeed()
{
    if (std::shared_ptr<CProject> project = GetConsoleProject())
        TV_LOG_INFO(0, "setgamespeed : current game speed is %f",
                    static_cast<double>(project->GetGameSpeed()));
}

void exec::savegame()
{
    if (std::shared_ptr<CProject> project = GetConsoleProject())
        RequestSaveGame(*project);
}

void exec::savehierarchy()
{
    // Goes through the overload with a name, so the default file passes the same name check as a
    // typed one.
    savehierarchy(kDefaultDumpFile);
}

void exec::savehierarchy(const char* fileName)
{
    std::shared_ptr<CProject> project = GetConsoleProject();
    if (!project)
        return;
    // The check comes before any dump call, so a refused name leaves nothing written. fileName
    // must not be null, because it is turned into a std::string here.
    if (!IsPlainFileName(fileName))
    {
        TV_LOG_ERROR(
            0,
            "savehierarchy: Refusing to write '%s': only a plain file name in the output folder is allowed",
            fileName);
        return;
    }
    CreateHierarchyDump(*project, fileName);
}

void exec::map(const char* cheat)
{
    // An empty cheat is ignored without a log line. The first character is read straight away, so
    // cheat must point to a string.
    if (cheat[0] == '\0')
        return;
    if (std::shared_ptr<CProject> project = GetConsoleProject())
        SwitchToCheatLevel(*project, cheat);
}

// Switches the language while the game runs. The file system gets the new code first, so the
// dictionaries and atlases reload with it already in place. Each service is optional, and a
// missing one skips only its own step.
void exec::language(const char* code)
{
    CNilo* root = CNilo::Nilo();
    if (!root)
        return;
    if (std::shared_ptr<IFileSystem> fileSystem = root->GetFileSystem())
        fileSystem->SetLanguage(code);
    if (std::shared_ptr<ILocaleSystem> locale = root->GetLocaleSystem())
        locale->LoadDictionaries("");
    if (std::shared_ptr<INiloAtlasManager> atlases = root->GetAtlasManager())
        atlases->ReloadAtlases();
    std::shared_ptr<CHierarchyObject> current = GetConsoleCurrentObject();
    // Without a current object or its hierarchy the command ends here, with the language,
    // dictionaries and atlases already switched.
    if (!current)
        return;
    std::shared_ptr<CHierarchy> hierarchy = current->GetHierarchy();
    if (!hierarchy)
        return;
    // The order matters: unloading first lets go of the hierarchy's resources, the renderer then
    // frees what is unused, and only then are they loaded again. Loading before the free would
    // have the hierarchy holding resources again when the renderer looks for unused ones.
    hierarchy->UnloadResources();
    if (std::shared_ptr<IGfxRenderer> renderer = root->GetRenderer())
        renderer->FreeUnusedResources(true);
    hierarchy->LoadResources();
}

void exec::achievlog()
{
    if (std::shared_ptr<CProject> project = GetConsoleProject())
        LogAchievements(*project);
}

void exec::sleepandresume()
{
    std::shared_ptr<CProject> project = GetConsoleProject();
    if (!project)
        return;
    TV_LOG_INFO(0, "sleepandresume: Simulate enter background and resume.");
    // Both transitions run back to back inside this call, so no frame of the game passes between
    // them.
    SleepAndResume(*project);
}

void exec::debug()
{
    // A toggle over all four bits: switching off also clears bits that the helpers command set.
    if (IsDebugFlagSet(kDebugBits))
        ClearDebugFlags(kDebugBits);
    else
        SetDebugFlags(kDebugBits);
}

void exec::helpers()
{
    // Switching on sets 0x01 and 0x02, but switching off clears only 0x02. Bit 0x01 therefore
    // stays set after a helpers on and off, until something else clears it, such as the debug
    // command.
    if (IsDebugFlagSet(kHelperBits))
        ClearDebugFlags(kHelperToggleBit);
    else
        SetDebugFlags(kHelperBits);
}

void exec::exit()
{
    CNilo* root = CNilo::Nilo();
    // The request goes out even when there is no CNilo, then with a null host.
    CloseHostWindow(root ? root->GetHost() : nullptr);
}

void exec::mem()
{
    TV_LOG_WARNING(0, "Tovra has not been compiled with mem manager");
}

void exec::crashgame()
{
    // The message is the whole command: a deliberate invalid write would only kill a developer's session,
    // and the crash guard has its own tests.
    TV_LOG_ERROR(0, "crashgame called ! an invalid pointer operation will be executed now !");
}
} // namespace Tovra
