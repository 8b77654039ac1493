/*
 * Routes a console line by its prefix to the sound manager or the music manager, and otherwise to
 * CRttiCmdLine with the current project instance as its argument; with no project nothing runs.
 */
#include "core/Source/ProjectObjects/Project/CProject.h"

#include <cstring>

#include "core/Source/Audio/IMusicManager.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/RTTI/CRttiCmdLine.h"

namespace Tovra
{
namespace
{
// The trailing space is part of the match, so a bare "audio" is no sound command and falls through
// to CRttiCmdLine.
const char* const kAudioCommandPrefix = "audio ";
const char* const kMusicCommandPrefix = "music ";
} // namespace

bool CProject::ExecuteConsoleCommand(const char* line)
{
    std::shared_ptr<CProject> project = GetInstance();
    if (!project)
        return false;
    // The sound and music managers' own commands, in their own words, reach them before the reflected ones.
    if (line != nullptr && std::strncmp(line, kAudioCommandPrefix, std::strlen(kAudioCommandPrefix)) == 0)
    {
        std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager;
        // The prefix is six characters long, so "audio stop" passes on "stop". The result tells
        // only whether a manager existed.
        if (sounds)
            sounds->ExecuteCommand(line + std::strlen(kAudioCommandPrefix));
        return sounds != nullptr;
    }
    if (line != nullptr && std::strncmp(line, kMusicCommandPrefix, std::strlen(kMusicCommandPrefix)) == 0)
    {
        std::shared_ptr<IMusicManager> music = SceneServices().m_MusicManager;
        if (music)
            music->ExecuteCommand(line + std::strlen(kMusicCommandPrefix));
        return music != nullptr;
    }
    return CRttiCmdLine::ExecuteCommand(line, project);
}
} // namespace Tovra
