#include "core/Source/ProjectObjects/Project/CProject.h"

#include <cstring>

#include "core/Source/Audio/CSoundManager.h"
#include "core/Source/RTTI/CRttiCmdLine.h"

namespace Tovra
{
namespace
{
const char* const kAudioCommandPrefix = "audio ";
} // namespace

bool CProject::ExecuteConsoleCommand(const char* line)
{
    std::shared_ptr<CProject> project = GetInstance();
    if (!project)
        return false;
    // The sound manager's own commands, in its own words, reach it before the reflected commands.
    if (line != nullptr && std::strncmp(line, kAudioCommandPrefix, std::strlen(kAudioCommandPrefix)) == 0)
    {
        std::shared_ptr<CSoundManager> sounds = CSoundManager::GetInstance();
        if (sounds)
            sounds->ExecuteCommand(line + std::strlen(kAudioCommandPrefix));
        return sounds != nullptr;
    }
    return CRttiCmdLine::ExecuteCommand(line, project);
}
} // namespace Tovra
