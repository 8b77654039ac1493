// The game and diagnostic commands: game speed, saving, the hierarchy dump, level switching, the language,
// the screenshot tour, achievements, a simulated suspend, the debug flags and program exit.
#include "core/Source/Root/CmdExec.h"

#include <algorithm>
#include <cstdio>

#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/GameObjects/Achievements/CAchievement.h"
#include "core/Source/GameObjects/Achievements/CAchievementContainer.h"
#include "core/Source/GameObjects/Achievements/CProject_Achievements.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/Localization/ILocaleSystem.h"
#include "core/Source/Base/NiloEnums.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "core/Source/Atlas/INiloAtlasManager.h"
#include "core/Source/Base/NiloString.h"
#include "core/Source/Porting/NiloServices.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CRttiCmdLine.h"
#include "core/Source/Root/nilo.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/PlatformServices.h"

namespace Tovra
{
namespace
{
constexpr const char* kDefaultDumpFile = "hierarchy_dump.nilomap";
// These four bits include both helper bits (0x0F & 0x03 is 0x03), so the debug and helpers
// commands work on shared flags and each can change what the other finds.
constexpr uint32_t kDebugBits = 0x0F;
constexpr uint32_t kHelperBits = 0x03;
// The one bit that switching the helpers off clears; the other bit of kHelperBits stays as it is.
constexpr uint32_t kHelperToggleBit = 0x02;

// Needs a project that exists, which achievlog checks first. A missing node and a missing
// container are logged as separate errors, so the log tells which of the two was absent.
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
    const std::vector<std::shared_ptr<CAchievement>>& all = container->GetAllAchievements();
    const int count = static_cast<int>(all.size());
    int number = 1;
    for (const std::shared_ptr<CAchievement>& achievement : all)
    {
        // Numbered from 1, so that the last line reads as count of count, such as [12/12]. The
        // progress is cast to double because %f takes a double.
        TV_LOG_INFO(0, "  [%02d/%02d] = IsValid = %d , IsCompleted = %d , Progress = %f , Name = %s",
                    number++, count, achievement->TestFlag1() ? 1 : 0, achievement->IsCompleted() ? 1 : 0,
                    static_cast<double>(achievement->GetProgress()), achievement->GetName().c_str());
    }
}

// A dump goes into the output folder and nowhere else: a bare file name, no folders, no way up.
} // namespace

void exec::setgamespeed(float multiplier)
{
    // Values outside the range are pulled to its nearer end and not refused: 25 becomes 10 and -1
    // becomes 0. The log line below shows the speed after this step, not the number typed.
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
    // Only hands the request to the project; without a project the command does nothing and logs
    // nothing.
    if (std::shared_ptr<CProject> project = GetConsoleProject())
        project->RequestSaveGame();
}

void exec::savehierarchy()
{
    // Goes through the overload with a name, so the default file passes the same checks as a typed
    // one.
    savehierarchy(kDefaultDumpFile);
}

void exec::savehierarchy(const char* fileName)
{
    std::shared_ptr<CProject> project = GetConsoleProject();
    if (!project)
        return;
    // An unquoted "demo.niloproject" reaches here as "demo": the words of a line end at punctuation.
    if (!CRttiCmdLine::GetArgumentCut().empty())
    {
        // This test has to come before the one for a plain name: what is left of a cut name, such
        // as "demo", can look like a perfectly good file name, and the dump would then land in a
        // file the user did not ask for.
        TV_LOG_ERROR(0,
                     "savehierarchy: Refusing to write '%s': the name was cut at '%s'; put the whole name in "
                     "double quotes",
                     fileName, CRttiCmdLine::GetArgumentCut().c_str());
        return;
    }
    // Stops a name that is not plain before the project sees it, since the name is passed on to
    // CreateHierarchyDump unchanged.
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

void exec::map(const char* cheat)
{
    // An empty name is ignored. The first character is read without a null test, so callers must
    // pass a real string.
    if (cheat[0] == '\0')
        return;
    if (std::shared_ptr<CProject> project = GetConsoleProject())
        project->JumpToCheatNode(cheat);
}

// Switches the language of a running game. The file system is told first, so that the
// dictionaries, atlases and resources loaded after it are looked up with the new language already
// set. A service the root does not have is skipped and the remaining steps still run.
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
    // The hierarchy to reload is the one the console's current object belongs to. Without a
    // current object, or when it has no hierarchy, the command ends here with the language,
    // dictionaries and atlases already switched.
    std::shared_ptr<CHierarchyObject> current = GetConsoleCurrentObject();
    if (!current)
        return;
    std::shared_ptr<CHierarchy> hierarchy = current->GetHierarchy();
    if (!hierarchy)
        return;
    // The order matters: the hierarchy lets go of its resources, the renderer frees what is no
    // longer used, and only then are they loaded again. Were the freeing done after LoadResources,
    // the hierarchy would already be using its resources again.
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
    // Both calls run within the one command, so no frame is updated or drawn by it between going
    // to the background and coming back.
    project->EnterBackground(true);
    project->EnterForeground(true);
}

void exec::debug()
{
    // One command serves as an on and off switch: the flags are tested first, and all four bits
    // are then cleared or set together.
    if (IsDebugFlagSet(kDebugBits))
        ClearDebugFlags(kDebugBits);
    else
        SetDebugFlags(kDebugBits);
}

void exec::helpers()
{
    // On and off are not mirror images: switching on sets 0x03, switching off clears only 0x02, so
    // from 0x03 the flags go to 0x01. Switching on again sets both bits whatever was left.
    if (IsDebugFlagSet(kHelperBits))
        ClearDebugFlags(kHelperToggleBit);
    else
        SetDebugFlags(kHelperBits);
}

void exec::exit()
{
    CNilo* root = CNilo::Nilo();
    // The close request is made even when there is no root; the host passed is then null.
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
