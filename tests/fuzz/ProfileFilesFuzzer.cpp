// The profile folder from arbitrary bytes: the global file "GlobalProfile.prf", a player's slot file and its
// backup, read as the game starts; then the game's own player made as the game makes it when none plays
// (which saves the folder), else the folder saved, and read again by the next start. Whatever the files held, the next start must find
// every player the first one listed, with the same name, save index and state: nothing is lost.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

namespace
{
// The three files of an input are separated by this line.
const std::string kSeparator = "\n--next profile file--\n";
const char* const kFiles[] = {"GlobalProfile.prf", "Profile_01.prf", "Profile_01_bak.prf"};

// The project the managers save for (its folder names), made once: the player's folder lies in the working
// folder, and writes skip the disk flush.
struct SProfileWorld
{
    SProfileWorld()
    {
        Fuzz::UserDataFolder();
        m_Hierarchy = CHierarchy::Create(true, false);
        m_Project = m_Hierarchy->CreateObject<CProject>("fuzz", nullptr);
    }
    std::shared_ptr<CProfileManager> MakeManager() const
    {
        auto manager = std::make_shared<CProfileManager>();
        manager->SetProject(m_Project);
        manager->SetGameFolder("Fuzz/CE");
        manager->SetCompanyFolder("Tovra");
        return manager;
    }
    const std::filesystem::path& Folder() const { return m_Folder; }

    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CProject> m_Project;
    const std::filesystem::path m_Folder =
        std::filesystem::path(Fuzz::UserDataFolder()) / "Tovra" / "Fuzz" / "CE" / "profile";
};

SProfileWorld& World()
{
    return *Fuzz::RunWorld<SProfileWorld>();
}

struct SListedPlayer
{
    std::string m_Name;
    int32_t m_SaveIndex = -1;
    bool m_Corrupted = false;
    bool operator==(const SListedPlayer& other) const
    {
        return m_Name == other.m_Name && m_SaveIndex == other.m_SaveIndex && m_Corrupted == other.m_Corrupted;
    }
};

std::vector<SListedPlayer> Listed(const CProfileManager& manager)
{
    std::vector<SListedPlayer> players;
    for (uint32_t i = 0; i < manager.GetProfileCount(); ++i)
    {
        const std::shared_ptr<CProfile> profile = manager.GetProfile(static_cast<int32_t>(i));
        players.push_back({profile->GetPlayerName(), profile->GetSaveDataIndex(), profile->IsCorrupted()});
    }
    return players;
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    CEngineRootScope root;
    if (!root.IsStarted())
        return {};
    SProfileWorld& world = World();
    std::error_code error;
    std::filesystem::remove_all(world.Folder(), error);
    // The demo's players as its menus make them: the game's own one, and one whose name holds markup.
    std::shared_ptr<CProfileManager> manager = world.MakeManager();
    manager->LoadProfiles();
    manager->CreateNewProfile("developer");
    std::shared_ptr<CProfile> second = manager->CreateNewProfile("Ann & <Bo> \"the\" 'second'");
    if (second)
    {
        second->PushProgress(0);
        second->SetGameStarted(0);
        second->SetDifficulty(2);
    }
    manager->SetAchievementCompleted("find_the_key", true);
    manager->SetAchievementCompleted("ring_the_bell", false);
    manager->SaveProfiles();
    auto read = [&world](const char* name)
    {
        std::ifstream in(world.Folder() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string global = read("GlobalProfile.prf");
    const std::string player = read("Profile_01.prf");
    const std::string other = read("Profile_02.prf");
    return {global + kSeparator + player + kSeparator + player,
            global + kSeparator + other + kSeparator + player,
            global + kSeparator + player.substr(0, player.size() / 2) + kSeparator + player.substr(0, 421)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    Fuzz::CEngineRootScope root;
    if (!root.IsStarted())
        return 0;
    SProfileWorld& world = World();
    const std::filesystem::path& folder = world.Folder();
    // Whatever the last input left (backups, set-aside files, a folder of corrupted ones) goes with the
    // folder; its parents stay, so the folder is made again with one call.
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    if (!std::filesystem::create_directory(folder, error))
        std::filesystem::create_directories(folder, error);
    const std::string input(reinterpret_cast<const char*>(data), size);
    size_t at = 0;
    for (const char* name : kFiles)
    {
        if (at > input.size())
            break;
        const size_t end = input.find(kSeparator, at);
        const size_t length = (end == std::string::npos ? input.size() : end) - at;
        // Through the C library: a C++ file stream builds its locale and buffer for every file.
        if (std::FILE* file = std::fopen((folder / name).c_str(), "wb"))
        {
            std::fwrite(input.data() + at, 1, length, file);
            std::fclose(file);
        }
        at = end == std::string::npos ? input.size() + 1 : end + kSeparator.size();
    }

    std::shared_ptr<CProfileManager> first = world.MakeManager();
    first->LoadProfiles();
    // The game makes its own player when none plays (a new profile of that name takes a damaged one's place),
    // and making one saves the folder. Saved again at once, it would only be written over what that save
    // wrote, with the new player active (which the next start makes it all the same): the folder is saved by
    // itself only when no player was made.
    const bool made = !first->GetActiveProfile() && first->CreateNewProfile("developer");
    first->CanCreateProfile(input.substr(0, 64));
    if (!made)
        first->SaveProfiles();
    const std::vector<SListedPlayer> saved = Listed(*first);

    std::shared_ptr<CProfileManager> next = world.MakeManager();
    next->LoadProfiles();
    TV_FUZZ_CHECK(Listed(*next) == saved, "the next start lists every player the save wrote, unchanged");
    TV_FUZZ_CHECK((first->GetActiveProfile() == nullptr) == (next->GetActiveProfile() == nullptr),
                  "a player that played is active again at the next start");
    return 0;
}
