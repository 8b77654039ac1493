// A whole saved game loaded end to end from arbitrary bytes: a game content with two of the demo's maps,
// its save package in the player's folder either given whole ('P' then the package's bytes) or made from a
// given object stream ('S' then the uncompressed "CompleteSave.bin"), loaded as a player reloads a save, its
// maps updated, saved again and loaded again. Nothing may crash or hang, a save that loaded must load again
// once saved, and a save refused before anything was loaded leaves no game behind.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Config/IConfig.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/FileSystem/IPackageFactory.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "platform/Source/IO/CompressedStream.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/MemoryStream.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

using namespace Tovra;

namespace
{
const char* const kMaps[] = {"Game/study.xml", "Game/locationb.xml"};
constexpr const char* kEntry = "Save_01_CompleteSave.bin";
// The player's save and its backup, as the profiles name them in the player's folder.
const char* const kSaves[] = {"Save_01", "Save_01_bak"};

// The project, its content, its two maps in the content folder and a player with save index 1, made once
// for the run over the fuzz root's content folder; the player's folder lies in the working folder.
struct SSaveWorld
{
    SSaveWorld()
    {
        Fuzz::UserDataFolder();
        for (size_t i = 0; i < std::size(kMaps); ++i)
            std::ofstream(std::filesystem::absolute("fuzz-content") / MapName(i), std::ios::binary)
                << Fuzz::DemoFile(kMaps[i]);
        // Beside their binary forms, as a packed game has them: an input whose save is refused starts a new
        // game, and reading the maps' XML took half of every such input.
        for (size_t i = 0; i < std::size(kMaps); ++i)
            Fuzz::WriteBinaryMapBeside(MapName(i));
        Files()->Refresh(nullptr);
        SceneServices().m_Config->SetInt("USE_SAVE", 1);
        m_Hierarchy = CHierarchy::Create(false, false);
        m_Project = m_Hierarchy->CreateObject<CProject>("fuzz", nullptr);
        m_Content = m_Hierarchy->CreateObject<CProject_GameContent>("Standard", m_Project);
        for (size_t i = 0; i < std::size(kMaps); ++i)
        {
            auto node = m_Hierarchy->CreateObject<CProject_Location>("loc" + std::to_string(i), m_Content);
            node->SetFileName(MapName(i));
            m_Nodes.push_back(node);
        }
        m_Profiles = CProfileManager::GetInstance();
        m_Profiles->SetProject(m_Project);
        m_Profiles->SetGameFolder("Saves/CE");
        m_Profiles->SetCompanyFolder("Tovra");
        m_Profiles->LoadProfiles();
        std::shared_ptr<CProfile> player = m_Profiles->FindProfile("Player");
        if (!player)
            player = m_Profiles->CreateNewProfile("Player");
        m_Profiles->SetActiveProfile(player);
        player->SetSaveDataIndex(1);
        m_Project->RegisterGameContents();
        m_Project->SetCurrentGameContent(m_Content);
        m_Mounted = m_Profiles->GetProfileDirectory();
    }
    static std::string MapName(size_t index) { return "fuzzmap" + std::to_string(index) + ".nilomap"; }
    static std::shared_ptr<IFileSystem> Files() { return SceneServices().m_FileSystem; }
    const std::filesystem::path& Folder() const { return m_Folder; }
    // The content starts anew, with no save package mounted or on disk. The game mounts a save under the
    // player's folder as the profiles name it, not as the disk does: removed under the disk's name, the
    // package stayed mounted (its loader, file and names) until the next input's load let it go, and
    // libFuzzer scanned for a leak after every input that loaded a save. Deleted through the file system, the
    // package a save wrote leaves its record there too. Only a save that ran can have left a backup, and only
    // a loaded game has maps to let go of: most inputs are refused at their first load, and each paid for an
    // unload of nothing and a deletion that found no file.
    void Reset(bool saveRan)
    {
        m_Content->WaitForAsyncTask();
        if (m_Content->IsGameLoaded())
            m_Content->UnloadGame();
        Files()->DeletePackage(m_Mounted + kSaves[0]);
        if (saveRan)
            Files()->DeletePackage(m_Mounted + kSaves[1]);
    }
    void Play()
    {
        for (int frame = 0; frame < 3; ++frame)
        {
            for (const auto& node : m_Nodes)
            {
                if (std::shared_ptr<CHierarchy> map = m_Content->GetHierarchyOfNode(node.get()))
                    map->Update(0.05f);
            }
        }
    }

    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CProject> m_Project;
    std::shared_ptr<CProject_GameContent> m_Content;
    std::vector<std::shared_ptr<CProject_Location>> m_Nodes;
    std::shared_ptr<CProfileManager> m_Profiles;
    // The player's folder as the profiles name it, where the game mounts the save.
    std::string m_Mounted;
    // The player's folder and its save file as the disk names them, made once: an input may write the file.
    const std::filesystem::path m_Folder =
        std::filesystem::path(Fuzz::UserDataFolder()) / "Tovra" / "Saves" / "CE" / "profile";
    const std::string m_FolderSlash = m_Folder.string() + "/";
    const std::string m_SaveFile = m_FolderSlash + kSaves[0] + ".nlo";
};

SSaveWorld& World()
{
    return *Fuzz::RunWorld<SSaveWorld>();
}

// The player's folder, made when a write found it missing: it stays from one input to the next, and making
// sure of it before every write asked the disk and built its path parts each time.
void MakeFolder(const SSaveWorld& world)
{
    std::error_code error;
    std::filesystem::create_directories(world.Folder(), error);
}

// A package named Save_01 in the player's folder holding the object stream, as a save writes it.
bool WritePackageAround(SSaveWorld& world, const uint8_t* data, size_t size)
{
    // Read in place: the compression only reads the bytes, and a copy of every input was a block as large.
    std::shared_ptr<IStream> plain =
        MemoryStream::CreateFromData(data, static_cast<uint32_t>(size), false, false, kEntry);
    std::shared_ptr<IStream> compressed = CompressStream(plain.get(), kEntry);
    if (!compressed)
        return false;
    std::shared_ptr<IPackageFactory> package =
        SSaveWorld::Files()->CreatePackage(kSaves[0], world.m_FolderSlash);
    if (!package || !package->AddFile(compressed))
    {
        MakeFolder(world);
        package = SSaveWorld::Files()->CreatePackage(kSaves[0], world.m_FolderSlash);
        if (!package || !package->AddFile(compressed))
            return false;
    }
    return package->SavePackage();
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    CEngineRootScope root;
    if (!root.IsStarted())
        return {};
    SSaveWorld& world = World();
    world.Reset(true);
    // The demo's maps as a new game starts them, played a little and saved as the game saves.
    world.m_Content->LoadGame(false);
    world.Play();
    if (!world.m_Content->SaveGame(false))
        return {};
    const std::string package = ReadFile(world.Folder() / "Save_01.nlo");
    std::string stream;
    if (SSaveWorld::Files()->AddPackage((world.Folder() / "Save_01").string(), true))
    {
        if (std::shared_ptr<IStreamReader> entry = SSaveWorld::Files()->OpenStreamQuiet(kEntry))
        {
            if (std::shared_ptr<IStream> plain = DecompressStream(entry->GetStream().get()))
                stream = BytesOf(*plain);
        }
    }
    world.Reset(true);
    return {"P" + package, "S" + stream};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > Fuzz::kMaxInputSize)
        return 0;
    Fuzz::CEngineRootScope root;
    if (!root.IsStarted())
        return 0;
    // Every input leaves no save behind (Reset), so none needs removing before it.
    SSaveWorld& world = World();
    if (data[0] == 'S')
    {
        if (!WritePackageAround(world, data + 1, size - 1))
        {
            world.Reset(false);
            return 0;
        }
    }
    else
    {
        // Through the C library: a C++ file stream builds its locale and buffer for every file.
        std::FILE* file = std::fopen(world.m_SaveFile.c_str(), "wb");
        if (file == nullptr)
        {
            MakeFolder(world);
            file = std::fopen(world.m_SaveFile.c_str(), "wb");
        }
        if (file != nullptr)
        {
            std::fwrite(data + 1, 1, size - 1, file);
            std::fclose(file);
        }
    }
    // No game runs, so the save is read whole before anything is loaded: one that does not read costs no
    // world, where a load found it damaged and started the game anew, both demo maps read again for most
    // inputs.
    if (!world.m_Content->ReloadGame())
    {
        TV_FUZZ_CHECK(!world.m_Content->IsGameLoaded(), "a refused save left a game loaded");
        world.Reset(false);
        return 0;
    }
    // The demo's maps hold no HUD scene, so a load answers no location to go on in.
    const bool loaded = world.m_Content->IsGameLoaded() && !world.m_Content->IsSaveBlocked();
    world.Play();
    const bool saveRan = loaded;
    if (loaded && world.m_Content->SaveGame(false))
    {
        world.m_Content->UnloadGame();
        world.m_Content->LoadGame(true);
        TV_FUZZ_CHECK(world.m_Content->IsGameLoaded() && !world.m_Content->IsSaveBlocked(),
                      "a saved game that loaded loads again once saved");
        world.Play();
    }
    world.Reset(saveRan);
    return 0;
}
