// The player's achievement state file from arbitrary bytes: read into the achievements hierarchy as the game
// reads it when the player becomes active, game events offered to what it holds, the state saved as the
// game saves it and read again. Nothing may crash or hang, and a state that loaded must load again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Achievements/CAchievementContainer.h"
#include "core/Source/GameObjects/Achievements/CProject_Achievements.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

using namespace Tovra;

namespace
{
// A project with its achievements node and hierarchy and one active player, made once for the run; the
// player's folder lies in the working folder.
struct SAchievementWorld
{
    SAchievementWorld()
    {
        Fuzz::UserDataFolder();
        m_ProjectHierarchy = CHierarchy::Create(true, false);
        m_Project = m_ProjectHierarchy->CreateObject<CProject>("fuzz", nullptr);
        m_Profiles = std::make_shared<CProfileManager>();
        m_Profiles->SetProject(m_Project);
        m_Profiles->SetGameFolder("Achievements/CE");
        m_Profiles->SetCompanyFolder("Tovra");
        m_PreviousProfiles = SceneServices().m_ProfileManager;
        SceneServices().m_ProfileManager = m_Profiles;
        m_Profiles->SetActiveProfile(m_Profiles->CreateNewProfile("Player"));
        m_Node = m_ProjectHierarchy->CreateObject<CProject_Achievements>("Achievements", m_Project);
        m_Achievements = CHierarchy::Create(false, false);
        m_Achievements->SetProject(m_Project);
        m_Project->SetAchievements(m_Node);
        m_Node->SetHierarchy(m_Achievements);
    }
    std::filesystem::path StateFile() const
    {
        std::string path;
        ResolveWritePath(CProject_Achievements::GetStateFileName("Player"), path);
        return path;
    }

    std::shared_ptr<CHierarchy> m_ProjectHierarchy;
    std::shared_ptr<CProject> m_Project;
    std::shared_ptr<CProfileManager> m_Profiles;
    std::shared_ptr<CProfileManager> m_PreviousProfiles;
    std::shared_ptr<CProject_Achievements> m_Node;
    std::shared_ptr<CHierarchy> m_Achievements;
};

SAchievementWorld& World()
{
    return *Fuzz::RunWorld<SAchievementWorld>();
}

void WriteState(const std::filesystem::path& file, const uint8_t* data, size_t size)
{
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::filesystem::remove(file.string() + ".bak", error);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void OfferEvents(SAchievementWorld& world)
{
    const int32_t events[] = {EAchievementEvent::Enter, EAchievementEvent::Collect, EAchievementEvent::Finish,
                              EAchievementEvent::Use};
    for (const int32_t event : events)
        world.m_Node->Notify(SAchievementEvent(world.m_Project, event, EAchievementCategory::Item));
    world.m_Node->ProcessQueue();
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    CEngineRootScope root;
    if (!root.IsStarted())
        return {};
    // A state as the game writes it: a container with achievements of the demo's story under it.
    SHierarchy state("achievements");
    auto container = state->CreateObject("Container", "CAchievementContainer", nullptr);
    for (const char* name : {"FindTheKey", "RingTheBell", "OpenTheChest"})
        state->CreateObject(name, "CAchievement", container);
    std::shared_ptr<IStream> memory = MemoryStream::Create("state");
    state->SaveXmlToStream(StreamWriter::Create(memory, false));
    return {BytesOf(*memory)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    Fuzz::CEngineRootScope root;
    if (!root.IsStarted())
        return 0;
    SAchievementWorld& world = World();
    const std::filesystem::path file = world.StateFile();
    WriteState(file, data, size);
    world.m_Node->LoadAchievements();
    world.m_Node->ProcessQueue();
    OfferEvents(world);
    const bool hadContainer = world.m_Node->GetContainer() != nullptr;
    world.m_Node->SaveAchievements();
    world.m_Node->LoadAchievements();
    TV_FUZZ_CHECK(!hadContainer || world.m_Node->GetContainer() != nullptr,
                  "a state that held a container holds one when read again");
    OfferEvents(world);
    // The state goes with the input that read it, as a switch of players takes it: kept, it was given
    // back only by the next input's read, and every input that read more than the one before had
    // libFuzzer scan the heap for a leak.
    world.m_Node->SetContainer(nullptr);
    world.m_Achievements->Clear();
    return 0;
}
