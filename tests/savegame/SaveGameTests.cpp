// Game contents and their saved games: the package a save writes, loading from it and from its backup,
// damaged and interrupted saves, the background save and load, the loading-screen node, custom maps and
// closing the project.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Config/IConfig.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/FileSystem/IPackageFactory.h"
#include "core/Source/GameObjects/Conditions/SaveExistsCondition.h"
#include "core/Source/GameObjects/Zoom/CZoomContent.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/HierarchyAndObjects/HierarchyFiles.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/IOManager/IIOManager.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/CProject_CustomMap.h"
#include "core/Source/ProjectObjects/CProject_CutSceneWorkingThread.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CGameSaver.h"
#include "core/Source/RTTI/CTrigger.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Host/InitParams.h"
#include "platform/Source/IO/CompressedStream.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "platform/Source/Platform/CrashGuard.h"
#include "platform/Source/Platform/Logger.h"
#include "platform/Source/Threads/Clock.h"
#include "platform/Source/Threads/ParallelParts.h"
#include "platform/Source/Threads/Thread.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/DiskEventRecorder.h"
#include "tests/support/GameEnvironment.h"
#include "tests/support/HiddenDataStream.h"
#include "tests/support/TestSupport.h"

namespace Tovra::Test
{
// A scene object whose one number stands for the player's progress in a map.
class CSaveMark : public CHierarchyObject
{
    TV_RTTI_CLASS(CSaveMark, CHierarchyObject)

public:
    int32_t m_Step = 0;
    std::string m_Payload;
};
TV_RTTI_IMPLEMENT(CSaveMark, 0)
bool CSaveMark::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Step", &CSaveMark::m_Step));
    type->AddField(CreateField("", "Payload", &CSaveMark::m_Payload));
    return true;
}

// Puts its state in order as its record is about to be written: its stamp, a saved field, counts the times.
class CSavePreparer : public CHierarchyObject
{
    TV_RTTI_CLASS(CSavePreparer, CHierarchyObject)

public:
    void PrepareRecord() override { m_Stamp = ++m_Preparations; }
    int32_t m_Stamp = 0;
    int32_t m_Preparations = 0;
};
TV_RTTI_IMPLEMENT(CSavePreparer, 0)
bool CSavePreparer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Stamp", &CSavePreparer::m_Stamp));
    return true;
}

// Notes the threads the maps it lies in were saved on.
class CSaveThreadProbe : public CHierarchyObject
{
    TV_RTTI_CLASS(CSaveThreadProbe, CHierarchyObject)

public:
    void PrepareBinarySave(std::vector<std::shared_ptr<CHierarchyObject>>&) override
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Threads().insert(GetCurrentThreadId());
    }
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::set<uint32_t>& Threads()
    {
        static std::set<uint32_t> threads;
        return threads;
    }
};
TV_RTTI_IMPLEMENT(CSaveThreadProbe, 0)
bool CSaveThreadProbe::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// An object whose load waits until the test lets it go: it holds a background load open.
class CLoadGate : public CHierarchyObject
{
    TV_RTTI_CLASS(CLoadGate, CHierarchyObject)

public:
    void OnLoad() override
    {
        std::unique_lock<std::mutex> lock(Mutex());
        Entered() = true;
        Condition().notify_all();
        Condition().wait(lock, [] { return Open(); });
    }
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::condition_variable& Condition()
    {
        static std::condition_variable condition;
        return condition;
    }
    static bool& Open()
    {
        static bool open = true;
        return open;
    }
    static bool& Entered()
    {
        static bool entered = false;
        return entered;
    }
};
TV_RTTI_IMPLEMENT(CLoadGate, 0)
bool CLoadGate::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// Counts the calls of its reflected function, to watch events fire.
class CEventCounter : public CHierarchyObject
{
    TV_RTTI_CLASS(CEventCounter, CHierarchyObject)

public:
    void Count() { ++m_Count; }
    int m_Count = 0;
};
TV_RTTI_IMPLEMENT(CEventCounter, 0)
bool CEventCounter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(CreateFunction("Count", &CEventCounter::Count));
    return true;
}

namespace
{
namespace fs = std::filesystem;

const auto* const g_Environment = AddGameEnvironment({.m_ScratchUserData = true});

using CLogCapture = Tovra::Test::CCapturedLog;

std::string ReadAll(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteAll(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::shared_ptr<IFileSystem> Files()
{
    return SceneServices().m_FileSystem;
}

std::string Guid()
{
    return GuidToString(NewNiloGuid());
}

// A map file of the content folder: a root named after the map with a progress mark, and any further
// objects given as XML.
void WriteMap(const std::string& name, const std::string& extra = "")
{
    const std::string title = name.substr(0, name.find('.'));
    WriteAll(fs::path("content") / name, "<HIERARCHY><OBJECT NAME=\"" + title +
                                             "\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" + Guid() +
                                             "\"><OBJECT NAME=\"Mark\" CLASSNAME=\"CSaveMark\" GUID=\"" +
                                             Guid() + "\"/>" + extra + "</OBJECT></HIERARCHY>");
}

std::string HudSceneXml()
{
    return "<OBJECT NAME=\"HUDScene\" CLASSNAME=\"CHierarchyObject\" GUID=\"" + Guid() + "\"/>";
}

uint32_t ReadU32(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[offset + i]);
    return value;
}

uint32_t ConnectionCount(const CRttiClass& object, const char* trigger)
{
    std::shared_ptr<CTrigger> instance = object.FindTrigger(trigger);
    return instance ? instance->GetCount() : 0;
}

// A project with one standard-game content of three locations (the second holds the HUD scene) and a
// player whose save index is 1, in a profile folder of its own.
class SaveGame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static int run = 0;
        m_Game = "SaveGame" + std::to_string(++run);
        // The scratch folder outlives the run: a second run must not find the first run's players.
        fs::remove_all(fs::absolute("userdata") / "Halvane" / m_Game);
        SceneServices().m_Config->SetInt("USE_SAVE", 1);
        WriteMap("loc1.nilomap");
        WriteMap("loc2.nilomap", HudSceneXml());
        WriteMap("loc3.nilomap");
        Files()->Refresh(nullptr);

        m_Hierarchy = CHierarchy::Create(false, false);
        m_Project = m_Hierarchy->CreateObject<CProject>("demo", nullptr);
        ASSERT_TRUE(m_Project);
        m_Content = m_Hierarchy->CreateObject<CProject_GameContent>("Standard", m_Project);
        for (const char* name : {"loc1", "loc2", "loc3"})
        {
            auto node = m_Hierarchy->CreateObject<CProject_Location>(name, m_Content);
            node->SetFileName(std::string(name) + ".nilomap");
            m_Nodes.push_back(node);
        }
        m_Profiles = CProfileManager::GetInstance();
        ASSERT_TRUE(m_Profiles);
        m_Profiles->SetProject(m_Project);
        m_Profiles->SetGameFolder(m_Game + "/CE");
        m_Profiles->SetCompanyFolder("Halvane");
        m_Profiles->LoadProfiles();
        m_Player = m_Profiles->CreateNewProfile("Player" + std::to_string(run));
        ASSERT_TRUE(m_Player);
        m_Profiles->SetActiveProfile(m_Player);
        m_Player->SetSaveDataIndex(1);
        m_Project->RegisterGameContents();
        m_Project->SetCurrentGameContent(m_Content);
    }

    void TearDown() override
    {
        CProject_GameContent::SetSaveInterruptHook(nullptr);
        m_Content->WaitForAsyncTask();
        m_Content->UnloadGame();
        if (!m_Project->IsClosed())
            m_Hierarchy->Finalize();
        m_Profiles->SetActiveProfile(nullptr);
    }

    fs::path Folder() const { return fs::absolute("userdata") / "Halvane" / m_Game / "CE" / "profile"; }
    fs::path Main() const { return Folder() / "Save_01.nlo"; }
    fs::path Backup() const { return Folder() / "Save_01_bak.nlo"; }

    std::shared_ptr<CSaveMark> Mark(int map) const
    {
        std::shared_ptr<CHierarchy> hierarchy = m_Content->GetHierarchyOfNode(m_Nodes[map].get());
        return hierarchy ? DynamicCast<CSaveMark>(hierarchy->FindObjectByPath("Mark")) : nullptr;
    }
    // Loads the content (from its save when asked), sets every map's progress to step and saves.
    bool PlayAndSave(int32_t step)
    {
        m_Content->UnloadGame();
        m_Content->LoadGame(true);
        for (int map = 0; map < 3; ++map)
        {
            if (!Mark(map))
                return false;
            Mark(map)->m_Step = step;
        }
        return m_Content->SaveGame(false);
    }
    // The main save's object stream as its package holds it (the compressed container) and uncompressed;
    // both empty when the package or its entry does not read.
    std::pair<std::string, std::string> SavedStream()
    {
        const std::string path = (Folder() / "Save_01").string();
        std::pair<std::string, std::string> bytes;
        if (!Files()->AddPackage(path, true))
            return bytes;
        std::shared_ptr<IStreamReader> entry = Files()->OpenStreamQuiet("Save_01_CompleteSave.bin");
        std::shared_ptr<IStream> packed = entry ? entry->GetStream() : nullptr;
        // Read through the stream: a package's entry need not lie in memory.
        std::string container(packed ? packed->GetSize() : 0, '\0');
        const bool read =
            packed && packed->Seek(0, SEEK_ORIGIN_BEGIN) &&
            packed->Read(container.data(), static_cast<uint32_t>(container.size())) == container.size() &&
            packed->Seek(0, SEEK_ORIGIN_BEGIN);
        std::shared_ptr<IStream> plain = read ? DecompressStream(packed.get()) : nullptr;
        if (plain)
        {
            bytes.first = std::move(container);
            bytes.second.assign(reinterpret_cast<const char*>(plain->GetData()), plain->GetSize());
        }
        Files()->RemovePackage(path);
        return bytes;
    }
    // The progress a fresh load finds in the first map; -1 when it has no mark.
    int32_t LoadedStep()
    {
        m_Content->UnloadGame();
        m_Content->LoadGame(true);
        std::shared_ptr<CSaveMark> mark = Mark(0);
        return mark ? mark->m_Step : -1;
    }

    std::string m_Game;
    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CProject> m_Project;
    std::shared_ptr<CProject_GameContent> m_Content;
    std::vector<std::shared_ptr<CProject_Location>> m_Nodes;
    std::shared_ptr<CProfileManager> m_Profiles;
    std::shared_ptr<CProfile> m_Player;
};
} // namespace

// ---- Names --------------------------------------------------------------------------------------------

TEST_F(SaveGame, NamesSavesByContentTypeAndTwoDigitIndex)
{
    const struct
    {
        int32_t m_Index;
        int32_t m_Type;
        const char* m_Name;
    } cases[] = {
        {7, 0, "Save_07"},       {12, 0, "Save_12"}, {0, 1, "SaveCE_00"},
        {3, 2, "SaveExtras_03"}, {3, 5, "Save_03"},  {-1, 0, ""},
    };
    for (const auto& row : cases)
    {
        m_Player->SetSaveDataIndex(row.m_Index);
        EXPECT_EQ(m_Project->GetSaveName(row.m_Type, false), row.m_Name) << row.m_Index << "/" << row.m_Type;
    }
    m_Player->SetSaveDataIndex(3);
    EXPECT_EQ(m_Project->GetSaveName(0, true), "Save_03_bak");
}

TEST(SaveGameNames, BinaryMapNameReplacesTheLastThreeCharacters)
{
    const struct
    {
        const char* m_In;
        const char* m_Out;
    } cases[] = {
        {"cellar.nilomap", "cellar.nilobin"},
        {"cellar.xml", "cellar.xml"},
        {"a.nilomap.xml", "a.nilomap.bin"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(CProject::GetBinaryMapName(row.m_In), row.m_Out);
}

// ---- Caching -------------------------------------------------------------------------------------------

TEST_F(SaveGame, CachesLocationsButNotZoomsDiariesOrAMissingHud)
{
    CLogCapture log;
    auto other = m_Hierarchy->CreateObject<CProject_GameContent>("Extras", m_Project);
    other->SetContentType(2);
    auto zoom = m_Hierarchy->CreateObject<CProject_Zoom>("zoom", other);
    zoom->SetFileName("zoom.nilomap");
    auto diary = m_Hierarchy->CreateObject<CProject_Diary>("diary", other);
    diary->SetFileName("diary.nilomap");
    auto hud = m_Hierarchy->CreateObject<CProject_HUD>("hud", other);
    hud->SetFileName("nohud.nilomap");
    other->CacheMaps();
    EXPECT_TRUE(log.Has("Cached maps: 0"));
    EXPECT_TRUE(other->GetMaps().empty());
    EXPECT_TRUE(other->GetHUDFileName().empty());
    EXPECT_EQ(m_Content->GetMaps().size(), 3u);
}

// ---- Saving --------------------------------------------------------------------------------------------

TEST_F(SaveGame, WritesMainAndBackupPackagesHoldingTheCompressedObjectStream)
{
    CLogCapture log;
    ASSERT_TRUE(PlayAndSave(4));
    EXPECT_TRUE(fs::exists(Main()));
    EXPECT_TRUE(fs::exists(Backup()));
    EXPECT_FALSE(fs::exists(Folder() / "Save_01_new.nlo"));
    EXPECT_TRUE(log.Has("SAVE GAME"));
    EXPECT_TRUE(log.Matches("Save time = [0-9]+ ms !"));
    EXPECT_TRUE(log.Matches("MAP loc1.nilomap saved in time [0-9]+ us"));

    const std::string path = (Folder() / "Save_01").string();
    ASSERT_TRUE(Files()->AddPackage(path, true));
    std::shared_ptr<IStreamReader> entry = Files()->OpenStreamQuiet("Save_01_CompleteSave.bin");
    ASSERT_TRUE(entry);
    std::shared_ptr<IStream> packed = entry->GetStream();
    ASSERT_TRUE(packed && packed->GetSize() > 12);
    std::string container(packed->GetSize(), '\0');
    packed->Seek(0, SEEK_ORIGIN_BEGIN);
    packed->Read(container.data(), packed->GetSize());
    EXPECT_EQ(ReadU32(container, 0), kCompressedStreamMagic);
    packed->Seek(0, SEEK_ORIGIN_BEGIN);
    std::shared_ptr<IStream> plain = DecompressStream(packed.get());
    ASSERT_TRUE(plain && plain->GetSize() > 20);
    const std::string bytes(reinterpret_cast<const char*>(plain->GetData()), plain->GetSize());
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x78\x56\x34\x12", 4));
    EXPECT_EQ(static_cast<uint8_t>(bytes[12]), 0x08) << "the content chunk: id 8, version 0, long size";
    EXPECT_EQ(ReadU32(bytes, 16), 3u) << "the map count";
    EXPECT_EQ(static_cast<uint8_t>(bytes[20]), 0x08) << "the first map chunk";
    EXPECT_EQ(bytes.substr(24, 13), "\x0C"
                                    "loc1.nilomap")
        << "the map name as a compact string";
    Files()->RemovePackage(path);
}

TEST_F(SaveGame, LoadRestoresEveryMapAndContinuesWhereTheHudSceneIs)
{
    ASSERT_TRUE(PlayAndSave(9));
    m_Content->UnloadGame();
    CLogCapture log;
    std::shared_ptr<CProject_Hierarchy> where = m_Content->LoadGame(true);
    EXPECT_EQ(where, m_Nodes[1]);
    for (int map = 0; map < 3; ++map)
    {
        ASSERT_TRUE(Mark(map));
        EXPECT_EQ(Mark(map)->m_Step, 9);
    }
    EXPECT_TRUE(log.Matches("Binary map 'loc3.nilomap' loaded in time [0-9]+ us"));
    EXPECT_TRUE(log.Matches("Load time = [0-9]+ ms !"));
    EXPECT_FALSE(log.Has("There is no map named"));
    // A second load of a loaded game does nothing and answers the same place.
    EXPECT_EQ(m_Content->LoadGame(true), m_Nodes[1]);
}

TEST_F(SaveGame, ALoadedSaveFindsTheZoomGroupsOfItsMapsByFileNameTheLastOfANameWinning)
{
    m_Content->UnloadGame();
    m_Content->LoadGame(true);
    std::shared_ptr<CHierarchy> map = m_Content->GetHierarchyOfNode(m_Nodes[0].get());
    ASSERT_TRUE(map && map->GetRoot());
    std::shared_ptr<CHierarchyObject> root = map->GetRoot();
    auto group = [&map](const char* name, const std::shared_ptr<CHierarchyObject>& parent, const char* file)
    {
        std::shared_ptr<CHierarchyObject> made = map->CreateObject(name, std::string("CZoomGroup"), parent);
        if (made && *file != 0)
            made->FindProperty("Filename", "")->SetValue(std::string(file));
        return made;
    };
    // In document order: a group under a plain object, one inside that group, an earlier and a later group
    // of one file name, and a group without one.
    std::shared_ptr<CHierarchyObject> holder = map->CreateObject<CHierarchyObject>("holder", root);
    std::shared_ptr<CHierarchyObject> first = group("first", holder, "z1.nilomap");
    ASSERT_TRUE(first);
    group("nested", first, "z2.nilomap");
    group("early", holder, "z3.nilomap");
    group("late", root, "z3.nilomap");
    group("unnamed", root, "");
    ASSERT_TRUE(m_Content->SaveGame(false));

    m_Content->UnloadGame();
    m_Content->LoadGame(true);
    const std::pair<const char*, const char*> expected[] = {
        {"z1.nilomap", "first"}, {"z2.nilomap", "nested"}, {"z3.nilomap", "late"}};
    for (const auto& [file, name] : expected)
    {
        std::shared_ptr<CHierarchyObject> found = m_Content->FindZoomGroup(file);
        ASSERT_TRUE(found) << file;
        EXPECT_EQ(found->GetName(), name) << file;
        EXPECT_EQ(found->GetHierarchy(), m_Content->GetHierarchyOfNode(m_Nodes[0].get()));
    }
    EXPECT_FALSE(m_Content->FindZoomGroup(""));
}

TEST_F(SaveGame, EachSaveKeepsThePreviousOneAsItsBackup)
{
    ASSERT_TRUE(PlayAndSave(1));
    EXPECT_EQ(ReadAll(Main()), ReadAll(Backup())) << "a first save is its own backup";
    const std::string first = ReadAll(Main());
    ASSERT_TRUE(PlayAndSave(2));
    EXPECT_EQ(ReadAll(Backup()), first);
    EXPECT_NE(ReadAll(Main()), first);
    EXPECT_EQ(LoadedStep(), 2);
}

TEST_F(SaveGame, DamagedMainSaveFallsBackToTheBackup)
{
    const struct
    {
        const char* m_What;
        void (*m_Damage)(const fs::path&);
    } cases[] = {
        {"truncated", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }},
        {"empty", [](const fs::path& file) { fs::resize_file(file, 0); }},
        {"bit flipped",
         [](const fs::path& file)
         {
             std::string bytes = ReadAll(file);
             bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x10);
             WriteAll(file, bytes);
         }},
        {"missing", [](const fs::path& file) { fs::remove(file); }},
    };
    for (const auto& row : cases)
    {
        ASSERT_TRUE(PlayAndSave(1));
        ASSERT_TRUE(PlayAndSave(2));
        row.m_Damage(Main());
        EXPECT_EQ(LoadedStep(), 1) << row.m_What;
        EXPECT_FALSE(m_Content->IsSaveBlocked()) << row.m_What;
    }
}

// The bonus chapter is a content of its own beside the standard game: each keeps its save in its own files,
// so playing, saving or starting one never touches what the player has in the other, and a damaged bonus
// save falls back to its own backup, never to the standard game's.
TEST_F(SaveGame, TheBonusContentKeepsASaveOfItsOwnBesideTheStandardGames)
{
    WriteMap("cape1.nilomap");
    WriteMap("cape2.nilomap", HudSceneXml());
    Files()->Refresh(nullptr);
    auto bonus = m_Hierarchy->CreateObject<CProject_GameContent>("Bonus", m_Project);
    ASSERT_TRUE(bonus);
    bonus->SetContentType(1);
    std::vector<std::shared_ptr<CProject_Location>> capes;
    for (const char* name : {"cape1", "cape2"})
    {
        capes.push_back(m_Hierarchy->CreateObject<CProject_Location>(name, bonus));
        capes.back()->SetFileName(std::string(name) + ".nilomap");
    }
    m_Project->RegisterGameContents();
    ASSERT_EQ(m_Project->GetGameContent(1), bonus);
    const fs::path bonusMain = Folder() / "SaveCE_01.nlo";
    const fs::path bonusBackup = Folder() / "SaveCE_01_bak.nlo";
    const auto capeMark = [&](int map)
    {
        std::shared_ptr<CHierarchy> hierarchy = bonus->GetHierarchyOfNode(capes[map].get());
        std::shared_ptr<CSaveMark> mark =
            hierarchy ? DynamicCast<CSaveMark>(hierarchy->FindObjectByPath("Mark")) : nullptr;
        return mark;
    };
    // Plays the bonus content from its save (or anew), sets its progress to step and saves it, as the
    // switch out of the content does; the standard game is not current meanwhile.
    const auto playBonus = [&](int32_t step)
    {
        m_Content->UnloadGame();
        m_Project->SetCurrentGameContent(bonus);
        bonus->UnloadGame();
        std::shared_ptr<CProject_Hierarchy> at = bonus->LoadGame(true);
        for (int map = 0; map < 2; ++map)
        {
            if (!capeMark(map))
                return std::shared_ptr<CProject_Hierarchy>();
            capeMark(map)->m_Step = step;
        }
        const bool saved = bonus->SaveGame(false);
        bonus->UnloadGame();
        m_Project->SetCurrentGameContent(m_Content);
        return saved ? at : std::shared_ptr<CProject_Hierarchy>();
    };
    const auto bonusStep = [&]()
    {
        m_Project->SetCurrentGameContent(bonus);
        bonus->UnloadGame();
        bonus->LoadGame(true);
        std::shared_ptr<CSaveMark> mark = capeMark(0);
        const int32_t step = mark ? mark->m_Step : -1;
        bonus->UnloadGame();
        m_Project->SetCurrentGameContent(m_Content);
        return step;
    };

    // A first bonus game with no standard save: it writes only its own files.
    EXPECT_FALSE(CSaveExistsCondition::SaveExists(1));
    ASSERT_TRUE(playBonus(7));
    EXPECT_TRUE(fs::exists(bonusMain));
    EXPECT_TRUE(fs::exists(bonusBackup));
    EXPECT_FALSE(fs::exists(Main())) << "the bonus chapter wrote the standard game's save";
    EXPECT_TRUE(CSaveExistsCondition::SaveExists(1));
    EXPECT_FALSE(CSaveExistsCondition::SaveExists(0));

    // A new standard game then begins from its own maps, not from the bonus save, and saving it leaves the
    // bonus save as it was.
    const std::string bonusBytes = ReadAll(bonusMain);
    m_Content->UnloadGame();
    EXPECT_FALSE(m_Content->LoadGame(true) == nullptr) << "the standard game starts where its HUD scene is";
    ASSERT_TRUE(Mark(0));
    EXPECT_EQ(Mark(0)->m_Step, 0);
    ASSERT_TRUE(PlayAndSave(3));
    EXPECT_EQ(ReadAll(bonusMain), bonusBytes);
    EXPECT_TRUE(CSaveExistsCondition::SaveExists(0));

    // Each continues from its own save, in its own place.
    EXPECT_EQ(LoadedStep(), 3);
    EXPECT_EQ(bonusStep(), 7);
    EXPECT_EQ(playBonus(8), capes[1]) << "the bonus game goes on where its HUD scene was saved";
    EXPECT_EQ(bonusStep(), 8);
    EXPECT_EQ(LoadedStep(), 3);

    // A damaged bonus save gives the bonus game its backup (the save before), and the standard game keeps its
    // own progress.
    fs::resize_file(bonusMain, fs::file_size(bonusMain) / 2);
    EXPECT_EQ(bonusStep(), 7);
    EXPECT_FALSE(bonus->IsSaveBlocked());
    EXPECT_EQ(LoadedStep(), 3);
}

TEST_F(SaveGame, UnreadableSaveAndBackupAreNeverSavedOver)
{
    ASSERT_TRUE(PlayAndSave(1));
    ASSERT_TRUE(PlayAndSave(2));
    fs::resize_file(Main(), 100);
    fs::resize_file(Backup(), 100);
    const std::string main = ReadAll(Main());
    const std::string backup = ReadAll(Backup());
    CLogCapture log;
    EXPECT_EQ(LoadedStep(), 0) << "the maps come from their own files";
    EXPECT_TRUE(log.Has("Saved game Save_01 and its backup cannot be read"));
    EXPECT_TRUE(m_Content->IsSaveBlocked());
    Mark(0)->m_Step = 5;
    EXPECT_FALSE(m_Content->SaveGame(false));
    EXPECT_EQ(ReadAll(Main()), main);
    EXPECT_EQ(ReadAll(Backup()), backup);

    // Starting the content anew is the player's choice to leave the old save behind.
    m_Content->UnloadGame();
    m_Content->LoadGame(false);
    EXPECT_FALSE(m_Content->IsSaveBlocked());
    Mark(0)->m_Step = 6;
    EXPECT_TRUE(m_Content->SaveGame(false));
    EXPECT_EQ(LoadedStep(), 6);
}

namespace
{
int32_t g_StopAt = -1;
bool StopAtStage(int32_t stage)
{
    return stage != g_StopAt;
}
} // namespace

// The new package reaches the disk before any name points at it, and one sync of the folder after the last
// rename makes the new main save and its backup durable before the save reports success: without it a crash
// could bring back the previous save. The first save, which has no previous one, writes its backup as a
// copy, synced on its own.
TEST_F(SaveGame, TheFolderIsSyncedOnceAfterTheLastRenameOfASave)
{
    const std::string folder = "sync-folder " + Folder().string();
    const std::vector<std::string> expected[] = {
        {"sync-file Save_01_new.nlo.tmp", "rename Save_01_new.nlo.tmp -> Save_01_new.nlo",
         "rename Save_01_new.nlo -> Save_01.nlo", "sync-file Save_01_bak.nlo.tmp",
         "rename Save_01_bak.nlo.tmp -> Save_01_bak.nlo", folder},
        {"sync-file Save_01_new.nlo.tmp", "rename Save_01_new.nlo.tmp -> Save_01_new.nlo",
         "rename Save_01.nlo -> Save_01_bak.nlo", "rename Save_01_new.nlo -> Save_01.nlo", folder},
    };
    for (int32_t save = 0; save < 2; ++save)
    {
        m_Content->UnloadGame();
        m_Content->LoadGame(true);
        ASSERT_TRUE(Mark(0));
        Mark(0)->m_Step = save + 1;
        CDiskEventRecorder recorder;
        ASSERT_TRUE(m_Content->SaveGame(false));
        EXPECT_EQ(recorder.EventsWithoutUniqueSuffixes(), expected[save]) << "save " << save;
    }
    EXPECT_EQ(LoadedStep(), 2);
}

namespace
{
// The files under the folder that this process still holds open although no name leads to them any more.
std::vector<std::string> RemovedFilesHeldOpen(const fs::path& folder)
{
    std::vector<std::string> held;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd"))
    {
        std::error_code error;
        const std::string target = fs::read_symlink(entry.path(), error).string();
        if (!error && target.starts_with(folder.string()) && target.ends_with(" (deleted)"))
            held.push_back(target);
    }
    return held;
}

// What the folder's removed but open files were when the previous save had just become the backup.
std::vector<std::string> g_HeldWhenRenamed;
fs::path g_HeldFolder;
bool NoteHeldFiles(int32_t stage)
{
    if (stage == 1)
        g_HeldWhenRenamed = RemovedFilesHeldOpen(g_HeldFolder);
    return true;
}
} // namespace

// A save holds the backup it replaces open through the rename, so that the file system frees its blocks
// later instead of inside the rename; the file is let go once the save is done, not kept until the next.
TEST_F(SaveGame, TheBackupASaveReplacesIsLetGoOnceTheSaveIsDone)
{
    g_HeldFolder = Folder();
    CProject_GameContent::SetSaveInterruptHook(&NoteHeldFiles);
    for (int32_t step = 1; step <= 4; ++step)
    {
        const std::string previous = fs::exists(Main()) ? ReadAll(Main()) : std::string();
        g_HeldWhenRenamed.clear();
        ASSERT_TRUE(PlayAndSave(step));
        // The first save has no previous one; the second replaces the copy the first wrote as its backup.
        EXPECT_EQ(g_HeldWhenRenamed.size(), step == 1 ? 0u : 1u) << "save " << step;
        if (!previous.empty())
        {
            EXPECT_EQ(ReadAll(Backup()), previous) << "save " << step;
        }
        std::vector<std::string> held = RemovedFilesHeldOpen(Folder());
        for (int32_t wait = 0; wait < 500 && !held.empty(); ++wait)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            held = RemovedFilesHeldOpen(Folder());
        }
        EXPECT_TRUE(held.empty()) << "save " << step << " still holds " << held.front();
    }
    CProject_GameContent::SetSaveInterruptHook(nullptr);
    EXPECT_EQ(LoadedStep(), 4);
}

TEST_F(SaveGame, ASaveCutShortAtAnyStepLeavesALoadableSave)
{
    for (int32_t stage : {0, 1})
    {
        ASSERT_TRUE(PlayAndSave(1));
        ASSERT_TRUE(PlayAndSave(2));
        g_StopAt = stage;
        CProject_GameContent::SetSaveInterruptHook(&StopAtStage);
        EXPECT_FALSE(PlayAndSave(3));
        CProject_GameContent::SetSaveInterruptHook(nullptr);
        EXPECT_EQ(LoadedStep(), 2) << "stage " << stage;
        // The next save cleans up after the one that died.
        ASSERT_TRUE(PlayAndSave(4));
        EXPECT_EQ(LoadedStep(), 4);
        EXPECT_FALSE(fs::exists(Folder() / "Save_01_new.nlo"));
    }
}

TEST_F(SaveGame, AProcessKilledDuringASaveLeavesALoadableSave)
{
    ASSERT_TRUE(PlayAndSave(1));
    ASSERT_TRUE(PlayAndSave(2));
    m_Content->UnloadGame();
    m_Content->LoadGame(true);
    Mark(0)->m_Step = 3;
    for (int32_t stage : {0, 1})
    {
        g_StopAt = stage;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            CProject_GameContent::SetSaveInterruptHook(
                [](int32_t at)
                {
                    if (at == g_StopAt)
                        raise(SIGKILL);
                    return true;
                });
            m_Content->SaveGame(false);
            _exit(0);
        }
        // A child that hangs (a lock held by another thread at the fork) is ended rather than waited for.
        int status = 0;
        ASSERT_TRUE(WaitForChild(child, status)) << "the saving child did not finish";
        ASSERT_TRUE(WIFSIGNALED(status)) << "stage " << stage;
        EXPECT_EQ(LoadedStep(), 2) << "stage " << stage;
        Mark(0)->m_Step = 3;
    }
}

// A file-size limit makes the write fail like a full disk: the game lives on, says why, and both files of
// the previous save stay as they were.
TEST_F(SaveGame, AFileSizeLimitFailsTheSaveAndKeepsTheOldFiles)
{
    ASSERT_TRUE(PlayAndSave(1));
    ASSERT_TRUE(PlayAndSave(2));
    const std::string main = ReadAll(Main());
    const std::string backup = ReadAll(Backup());
    Mark(0)->m_Step = 3;
    // The limit met at the package's header, or near the end of the saved stream's blocks (written while
    // the later ones are still compressed).
    for (const rlim_t bytes : {rlim_t{64}, static_cast<rlim_t>(main.size() - 200)})
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            InstallCrashGuard(); // what the game and the driver do first
            const rlimit limit{bytes, bytes};
            setrlimit(RLIMIT_FSIZE, &limit);
            CLogCapture log;
            const bool saved = m_Content->SaveGame(false);
            const bool told = log.Has("Can't save game Save_01 - the package could not be written");
            _exit(saved ? 1 : told ? 0 : 2);
        }
        int status = 0;
        ASSERT_TRUE(WaitForChild(child, status)) << "the saving child did not finish";
        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 0)
            << "limit " << bytes << " - 1: the save was reported as done, 2: no log line said why";
        EXPECT_EQ(ReadAll(Main()), main) << "limit " << bytes;
        EXPECT_EQ(ReadAll(Backup()), backup) << "limit " << bytes;
        EXPECT_FALSE(fs::exists(Folder() / "Save_01_new.nlo")) << "limit " << bytes;
    }
    EXPECT_EQ(LoadedStep(), 2);
}

// A FIFO in place of the main save is refused at once (nothing waits for a writer) and the backup loads;
// the next save puts a regular file there again.
TEST_F(SaveGame, AFifoInPlaceOfTheSaveIsRefusedAndTheBackupLoads)
{
    ASSERT_TRUE(PlayAndSave(1));
    ASSERT_TRUE(PlayAndSave(2));
    fs::remove(Main());
    ASSERT_EQ(::mkfifo(Main().c_str(), 0600), 0);
    CLogCapture log;
    EXPECT_EQ(LoadedStep(), 1);
    EXPECT_TRUE(log.Has("Refusing to open " + Main().string() + ": not a regular file."));
    ASSERT_TRUE(PlayAndSave(4));
    EXPECT_TRUE(fs::is_regular_file(Main()));
    EXPECT_EQ(LoadedStep(), 4);
}

// The game killed at any instant of a save followed by a profile write (fifty instants spread over the time
// both take) leaves a save that loads, holding either the previous progress or the new one, and a profile
// that loads undamaged with either its previous or its new values.
TEST_F(SaveGame, KilledAtFiftyInstantsOfASaveAndAProfileWriteLeavesEverythingLoadable)
{
    ASSERT_TRUE(PlayAndSave(1));
    // Payloads that do not compress away, so the save takes long enough to be cut at many points.
    std::shared_ptr<CHierarchy> map = m_Content->GetHierarchyOfNode(m_Nodes[0].get());
    ASSERT_TRUE(map);
    uint32_t state = 12345;
    for (int i = 0; i < 20; ++i)
    {
        auto mark = std::static_pointer_cast<CSaveMark>(
            map->CreateObject("Bulk" + std::to_string(i), CSaveMark::GetStaticTypeInfo(), map->GetRoot()));
        mark->m_Payload.resize(50000);
        for (char& c : mark->m_Payload)
        {
            state = state * 1103515245u + 12345u;
            c = static_cast<char>('a' + (state >> 24) % 26);
        }
    }
    Mark(0)->m_Step = 2;
    ASSERT_TRUE(m_Content->SaveGame(false));
    ASSERT_TRUE(m_Profiles->SaveProfiles());
    ASSERT_EQ(LoadedStep(), 2);

    // A child that saves and writes the profiles, saying "s" on the pipe as it starts and "d" once both are
    // written. Answers the child with the read end of its pipe, after the start.
    auto startSavingChild = [this](int& readEnd) -> pid_t
    {
        int ready[2];
        if (pipe(ready) != 0)
            return -1;
        const pid_t child = fork();
        if (child == 0)
        {
            close(ready[0]);
            (void)!write(ready[1], "s", 1);
            m_Content->SaveGame(false);
            m_Profiles->SaveProfiles();
            (void)!write(ready[1], "d", 1);
            _exit(0);
        }
        close(ready[1]);
        char started = 0;
        if (child < 0 || read(ready[0], &started, 1) != 1)
        {
            close(ready[0]);
            return -1;
        }
        readEnd = ready[0];
        return child;
    };
    // The instants are spread over what the writes take in a forked child, measured there: a child can be
    // much slower than this process (a sanitizer's shadow memory is copied page by page after a fork), and
    // instants measured here would then all fall inside the writes of a slow build, or after those of a fast
    // one. The median of three runs is not thrown by one that the machine held up.
    std::vector<std::chrono::steady_clock::duration> spans;
    for (int run = 0; run < 3; ++run)
    {
        int readEnd = -1;
        const pid_t child = startSavingChild(readEnd);
        ASSERT_GT(child, 0);
        const auto start = std::chrono::steady_clock::now();
        char done = 0;
        const bool finished = read(readEnd, &done, 1) == 1 && done == 'd';
        spans.push_back(std::chrono::steady_clock::now() - start);
        close(readEnd);
        int status = 0;
        ASSERT_TRUE(WaitForChild(child, status)) << "the saving child did not finish";
        ASSERT_TRUE(finished && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the saving child failed";
    }
    // The fastest of three runs is the nearest to what an unhindered write takes; a slower one was held up.
    const auto span = *std::min_element(spans.begin(), spans.end());
    ASSERT_EQ(LoadedStep(), 2);

    auto loadPlayer = [this]()
    {
        auto manager = std::make_shared<CProfileManager>();
        manager->SetProject(m_Project);
        manager->SetGameFolder(m_Game + "/CE");
        manager->SetCompanyFolder("Halvane");
        manager->LoadProfiles();
        return manager->FindProfile(m_Player->GetPlayerName());
    };
    int32_t previousStep = 2;
    int32_t previousProgress = m_Player->GetProgress(0);
    int finished = 0;
    constexpr int kInstants = 50;
    // A loaded machine stretches this process's sleeps more than the child's writes: each kill that came too
    // late for the writes pulls the later instants in, so they keep falling inside the writes.
    double stretch = 1.0;
    for (int instant = 0; instant < kInstants; ++instant)
    {
        SCOPED_TRACE("instant " + std::to_string(instant));
        const int32_t newStep = 100 + instant;
        Mark(0)->m_Step = newStep;
        m_Player->PushProgress(0);
        const int32_t newProgress = m_Player->GetProgress(0);
        int readEnd = -1;
        const pid_t child = startSavingChild(readEnd);
        ASSERT_GT(child, 0);
        // The instants cover the whole save and profile write, and a little after it.
        const double fraction = instant * 1.2 / kInstants;
        std::this_thread::sleep_for(span * (fraction * stretch));
        kill(child, SIGKILL);
        close(readEnd);
        int status = 0;
        waitpid(child, &status, 0);
        const bool childFinished = WIFEXITED(status);
        finished += childFinished ? 1 : 0;
        if (childFinished && fraction < 1.0)
            stretch *= 0.8;

        const int32_t step = LoadedStep();
        EXPECT_TRUE(step == previousStep || step == newStep) << "loaded step " << step;
        if (step == newStep)
            previousStep = newStep;
        std::shared_ptr<CProfile> player = loadPlayer();
        ASSERT_TRUE(player) << "the player's profile did not load";
        EXPECT_FALSE(player->IsCorrupted());
        EXPECT_TRUE(player->GetProgress(0) == previousProgress || player->GetProgress(0) == newProgress)
            << "progress " << player->GetProgress(0);
        if (player->GetProgress(0) == newProgress)
            previousProgress = newProgress;
        ASSERT_TRUE(Mark(0));
    }
    // Most instants fall inside the writes, not after them.
    EXPECT_LT(finished, kInstants / 2);
}

TEST_F(SaveGame, ASaveTooLargeForItsSizeFieldFailsAndKeepsTheOldFiles)
{
    ASSERT_TRUE(PlayAndSave(1));
    const std::string main = ReadAll(Main());
    const std::string backup = ReadAll(Backup());
    std::shared_ptr<CHierarchy> map = m_Content->GetHierarchyOfNode(m_Nodes[0].get());
    ASSERT_TRUE(map);
    // 300 objects of 60,000 bytes each: more than the 16,777,215 bytes the content chunk can state.
    for (int i = 0; i < 300; ++i)
    {
        auto mark = std::static_pointer_cast<CSaveMark>(
            map->CreateObject("Big" + std::to_string(i), CSaveMark::GetStaticTypeInfo(), map->GetRoot()));
        mark->m_Payload.assign(60000, static_cast<char>('a' + i % 26));
    }
    CLogCapture log;
    EXPECT_FALSE(m_Content->SaveGame(false));
    EXPECT_TRUE(log.Has("Can't save game Save_01 - the save stream could not be built"));
    EXPECT_EQ(ReadAll(Main()), main);
    EXPECT_EQ(ReadAll(Backup()), backup);
    EXPECT_FALSE(fs::exists(Folder() / "Save_01_new.nlo"));
}

// A close-up's "OnFirstShow" runs once in a game, also across a real save and load: the first show marks the
// content shown, the mark goes with the save, and a content loaded shown never runs "OnFirstShow" again (the
// zoom scene's tests show that); one never shown comes back unshown.
TEST_F(SaveGame, AZoomShownBeforeTheSaveComesBackShown)
{
    WriteMap("loc1.nilomap", "<OBJECT NAME=\"Desk\" CLASSNAME=\"CZoomContent\" GUID=\"" + Guid() +
                                 "\"/><OBJECT NAME=\"Note\" CLASSNAME=\"CZoomContent\" GUID=\"" + Guid() + "\"/>");
    Files()->Refresh(nullptr);
    const auto content = [this](const char* name)
    {
        std::shared_ptr<CHierarchy> map = m_Content->GetHierarchyOfNode(m_Nodes[0].get());
        return map ? DynamicCast<CZoomContent>(map->FindObjectByPath(name)) : nullptr;
    };
    m_Content->UnloadGame();
    m_Content->LoadGame(false);
    ASSERT_TRUE(content("Desk") && content("Note"));
    EXPECT_FALSE(content("Desk")->WasShown());
    content("Desk")->SetShown(true);
    ASSERT_TRUE(m_Content->SaveGame(false));
    m_Content->UnloadGame();
    m_Content->LoadGame(true);
    ASSERT_TRUE(content("Desk") && content("Note"));
    EXPECT_TRUE(content("Desk")->WasShown());
    EXPECT_FALSE(content("Note")->WasShown());
}

// Content the loader takes, the saver writes: a map nested past the depth a saved game can hold, objects
// whose texts are past what their saved record can hold and one whose name is load without that part, each
// refused with a line naming the object, and the game saves and loads again. Once each was accepted and every
// save failed.
TEST_F(SaveGame, ContentPastTheSaversLimitsIsRefusedAtLoadAndTheGameStillSaves)
{
    std::string chain;
    std::string ends;
    for (uint32_t level = 0; level < kMaxHierarchyDepth + 20; ++level)
    {
        chain += "<OBJECT NAME=\"Deep" + std::to_string(level) + "\" CLASSNAME=\"CSaveMark\" GUID=\"" + Guid() + "\">";
        ends += "</OBJECT>";
    }
    const std::string big(70000, 'x');
    const std::string half(35000, 'y');
    WriteMap("loc3.nilomap",
             chain + ends + "<OBJECT NAME=\"Big\" CLASSNAME=\"CSaveMark\" GUID=\"" + Guid() +
                 "\"><SCHEMA><PROPERTY NAME=\"Payload\">" + big + "</PROPERTY><PROPERTY NAME=\"Step\">3</PROPERTY>" +
                 "</SCHEMA></OBJECT><OBJECT NAME=\"Twice\" CLASSNAME=\"CSaveMark\" GUID=\"" + Guid() +
                 "\"><SCHEMA><PROPERTY NAME=\"Payload\">" + half + "</PROPERTY><PROPERTY NAME=\"Payload\">" + half +
                 "</PROPERTY></SCHEMA></OBJECT><OBJECT NAME=\"" + big + "\" CLASSNAME=\"CSaveMark\" GUID=\"" + Guid() +
                 "\"/>");
    Files()->Refresh(nullptr);
    CLogCapture log;
    m_Content->UnloadGame();
    m_Content->LoadGame(false);
    const std::vector<std::string> lines = log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line)
                            { return line.find("an object's name of 70000 bytes is past what a save can hold") !=
                                     std::string::npos; }),
              1);
    std::shared_ptr<CHierarchy> map = m_Content->GetHierarchyOfNode(m_Nodes[2].get());
    ASSERT_TRUE(map);
    int refusals = 0;
    for (const std::string& line : log.Lines())
        refusals += line.find("nests deeper than") != std::string::npos ? 1 : 0;
    EXPECT_EQ(refusals, 1) << "one refusal for the chain";
    EXPECT_TRUE(log.Has("Property Payload of object Big: 70000 bytes of text past what the object can save"));
    EXPECT_TRUE(log.Has("Property Payload of object Twice: 35000 bytes of text past what the object can save"));
    auto bigMark = DynamicCast<CSaveMark>(map->FindObjectByPath("Big"));
    ASSERT_TRUE(bigMark);
    EXPECT_TRUE(bigMark->m_Payload.empty());
    EXPECT_EQ(bigMark->m_Step, 3) << "the object's other fields load";
    auto twice = DynamicCast<CSaveMark>(map->FindObjectByPath("Twice"));
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->m_Payload, half) << "the first text within the bound stays";
    uint32_t depth = 0;
    for (CHierarchyObject* walk = map->FindObjectByPath("Deep0").get(); walk != nullptr;
         walk = walk->GetChildCount() > 0 ? walk->GetChildPtr(0) : nullptr)
        ++depth;
    EXPECT_GE(depth, kMaxHierarchyDepth - 2);

    EXPECT_TRUE(m_Content->SaveGame(false)) << "what loaded saves";
    m_Content->UnloadGame();
    m_Content->LoadGame(true);
    map = m_Content->GetHierarchyOfNode(m_Nodes[2].get());
    ASSERT_TRUE(map);
    uint32_t loaded = 0;
    for (CHierarchyObject* walk = map->FindObjectByPath("Deep0").get(); walk != nullptr;
         walk = walk->GetChildCount() > 0 ? walk->GetChildPtr(0) : nullptr)
        ++loaded;
    EXPECT_EQ(loaded, depth) << "and loads back whole";
    twice = DynamicCast<CSaveMark>(map->FindObjectByPath("Twice"));
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->m_Payload, half);
}

// The maps are written as parts (on as many threads as the save allows) and put together in map order: the
// saved bytes are those of a save on one thread, with maps of different sizes and classes (each adds its
// own to the dictionary).
TEST_F(SaveGame, ASaveOnSeveralThreadsWritesTheBytesOfASaveOnOne)
{
    ASSERT_TRUE(PlayAndSave(5));
    for (int map = 0; map < 3; ++map)
    {
        std::shared_ptr<CHierarchy> hierarchy = m_Content->GetHierarchyOfNode(m_Nodes[map].get());
        ASSERT_TRUE(hierarchy);
        for (int i = 0; i < 40 * (map + 1); ++i)
        {
            if (map == 2 && i % 3 == 0)
            {
                hierarchy->CreateObject<CEventCounter>("Counter" + std::to_string(i), hierarchy->GetRoot());
                continue;
            }
            auto mark = std::static_pointer_cast<CSaveMark>(hierarchy->CreateObject(
                "Extra" + std::to_string(i), CSaveMark::GetStaticTypeInfo(), hierarchy->GetRoot()));
            mark->m_Step = map * 1000 + i;
            mark->m_Payload.assign(static_cast<size_t>(i) * 37, static_cast<char>('a' + map));
        }
    }
    std::string saved[2];
    for (uint32_t limit : {1u, 4u})
    {
        SetParallelThreadLimit(limit);
        const bool written = m_Content->SaveGame(false);
        SetParallelThreadLimit(0);
        ASSERT_TRUE(written) << limit << " threads";
        saved[limit == 1 ? 0 : 1] = SavedStream().second;
        ASSERT_FALSE(saved[limit == 1 ? 0 : 1].empty()) << limit << " threads";
    }
    EXPECT_GT(saved[0].size(), 10000u);
    EXPECT_EQ(saved[0], saved[1]);
    EXPECT_NE(saved[0].find("CEventCounter"), std::string::npos)
        << "the third map's class is in the dictionary";

    m_Content->UnloadGame();
    m_Content->LoadGame(true);
    std::shared_ptr<CHierarchy> third = m_Content->GetHierarchyOfNode(m_Nodes[2].get());
    ASSERT_TRUE(third);
    auto last = DynamicCast<CSaveMark>(third->FindObjectByPath("Extra119"));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->m_Step, 2119);
    EXPECT_TRUE(DynamicCast<CEventCounter>(third->FindObjectByPath("Counter117")));
}

// A save writes its maps in memory, where the record of an object whose fields are at their defaults, with no
// connected event and no data of its own, is put in as one piece; a stream that does not show its bytes takes
// the general writer for every value. The same map gives the same bytes both ways: objects at their defaults
// (scene objects without fields and 2-D objects with many), a field changed, the word of flag fields, an
// editor-hidden object, a connected event on the root and on objects without children, an event no longer
// connected, groups nested inside each other, and names about the longest a record's head holds in one byte.
TEST_F(SaveGame, AMapWrittenInMemoryHasTheBytesOfTheGeneralWriter)
{
    m_Content->LoadGame(false);
    std::shared_ptr<CHierarchy> map = m_Content->GetHierarchyOfNode(m_Nodes[0].get());
    ASSERT_TRUE(map && map->GetRoot());
    const std::shared_ptr<CHierarchyObject> root = map->GetRoot();
    auto counter = map->CreateObject<CEventCounter>("Counter", root);
    ASSERT_TRUE(root->ConnectTriggerTo("OnEnterLocation", counter.get(), "Count"));
    auto group = map->CreateObject<CHierarchyObject>("Group", root);
    auto inner = map->CreateObject<CHierarchyObject>("Inner", group);
    for (int i = 0; i < 30; ++i)
    {
        map->CreateObject<CHierarchyObject>("Plain" + std::to_string(i), i % 2 == 0 ? group : inner);
        auto mark = map->CreateObject<CSaveMark>("Mark" + std::to_string(i), inner);
        if (i % 3 == 1)
            mark->m_Step = i;
        if (i % 5 == 2)
            mark->SetBoolFields(0x80000001u);
        if (i % 7 == 3)
            mark->SetEditorHidden(true);
        auto drawn = map->CreateObject<CHierarchyObject2D>("Drawn" + std::to_string(i), group);
        if (i % 4 == 0)
            drawn->SetPosition(vec2{static_cast<float>(i), 2.0f});
        // Objects without children whose events are connected, and whose event was connected and is not
        // any more (the object keeps its events' list, with no connection in it).
        if (i % 6 == 1)
            ASSERT_TRUE(drawn->ConnectTriggerTo("OnFlightFinished", counter.get(), "Count"));
        if (i % 6 == 4)
        {
            ASSERT_TRUE(drawn->ConnectTriggerTo("OnFlightUpdate", counter.get(), "Count"));
            ASSERT_TRUE(drawn->DisconnectTriggerFrom("OnFlightUpdate", counter.get(), "Count"));
        }
    }
    // A name's length fits the head's one byte up to 127; longer names take the general writer's form. The
    // short ones, of every way a head copies a name, have no two characters alike in a row.
    for (const size_t length : {0, 1, 2, 3, 4, 7, 8, 9, 15, 16, 17, 127, 128, 300})
    {
        std::string name(length, 'n');
        for (size_t i = 0; i < length; ++i)
            name[i] = static_cast<char>('a' + (i * 7 + length) % 26);
        map->CreateObject<CHierarchyObject>(name, length % 2 == 0 ? group : inner);
    }
    // A memory stream that grows as it is written leaves little room ahead of most records, which then take
    // the general writer as well; a save's stream has its room set aside, as this one.
    enum EWriter
    {
        kGrowing,
        kRoomAhead,
        kHidden,
    };
    std::string bytes[3];
    for (const EWriter writer : {kGrowing, kRoomAhead, kHidden})
    {
        std::shared_ptr<IStream> memory =
            writer == kRoomAhead ? MemoryStream::CreateWithCapacity(1 << 20) : MemoryStream::Create();
        auto stream = std::make_shared<CHiddenDataStream>();
        auto saver = std::make_shared<CGameSaver>();
        ASSERT_TRUE(saver->Init(
            StreamWriter::Create(writer == kHidden ? std::shared_ptr<IStream>(stream) : memory, false)));
        ASSERT_EQ(saver->WritesMemoryInPlace(), writer != kHidden);
        map->SaveBinary(saver);
        ASSERT_TRUE(saver->Finish()) << writer;
        bytes[writer] = writer == kHidden ? stream->Bytes()
                                          : std::string(reinterpret_cast<const char*>(memory->GetData()),
                                                        memory->GetSize());
    }
    EXPECT_GT(bytes[kHidden].size(), 3000u);
    for (const EWriter writer : {kGrowing, kRoomAhead})
    {
        EXPECT_EQ(bytes[writer].size(), bytes[kHidden].size()) << writer;
        EXPECT_TRUE(bytes[writer] == bytes[kHidden]) << writer;
    }
}

// The identifiers ahead of a map's records go into room set aside for as many as the map's last save had,
// filled as the records are written, and the room is fitted to the count afterwards. Whether the map has
// grown past the room (the rest listed after it), kept its count, or shrunk to far less (the room cut by
// more than the records after it), the bytes are those of the general writer. The stream grows from a little
// room, so its memory moves while the room is being filled.
TEST_F(SaveGame, AMapsIdentifiersFillTheRoomOfItsLastSaveWhicheverWayItsCountChanged)
{
    m_Content->LoadGame(false);
    std::shared_ptr<CHierarchy> map = m_Content->GetHierarchyOfNode(m_Nodes[0].get());
    ASSERT_TRUE(map && map->GetRoot());
    const std::shared_ptr<CHierarchyObject> root = map->GetRoot();
    auto group = map->CreateObject<CHierarchyObject>("Group", root);
    std::vector<std::shared_ptr<CHierarchyObject>> added;
    int named = 0;
    const auto add = [&](int count) {
        for (int i = 0; i < count; ++i, ++named)
        {
            // Some objects have a child of their own, so that both ways of writing a record list identifiers.
            auto object = map->CreateObject<CHierarchyObject>("Object" + std::to_string(named),
                                                              named % 2 == 0 ? root : group);
            if (named % 9 == 0)
                map->CreateObject<CHierarchyObject>("Child" + std::to_string(named), object);
            added.push_back(object);
        }
    };
    const auto remove = [&](size_t count) {
        for (size_t i = 0; i < count; ++i)
        {
            map->DestroyObject(added.back());
            added.pop_back();
        }
    };
    const struct
    {
        const char* m_Step;
        std::function<void()> m_Change;
    } steps[] = {
        {"first save", [&] { add(200); }},
        {"count kept", [] {}},
        {"grown past the room", [&] { add(700); }},
        {"shrunk to far less", [&] { remove(880); }},
        {"grown from a small room", [&] { add(40); }},
        {"emptied but the root", [&] {
             remove(added.size());
             map->DestroyObject(group);
         }},
    };
    for (const auto& step : steps)
    {
        step.m_Change();
        std::string bytes[2];
        for (const bool inMemory : {false, true})
        {
            std::shared_ptr<IStream> memory = MemoryStream::Create();
            auto hidden = std::make_shared<CHiddenDataStream>();
            auto saver = std::make_shared<CGameSaver>();
            ASSERT_TRUE(
                saver->Init(StreamWriter::Create(inMemory ? memory : std::shared_ptr<IStream>(hidden), false)));
            ASSERT_EQ(saver->WritesMemoryInPlace(), inMemory);
            map->SaveBinary(saver);
            ASSERT_TRUE(saver->Finish()) << step.m_Step;
            bytes[inMemory] = inMemory ? std::string(reinterpret_cast<const char*>(memory->GetData()),
                                                     memory->GetSize())
                                       : hidden->Bytes();
        }
        EXPECT_EQ(bytes[1].size(), bytes[0].size()) << step.m_Step;
        EXPECT_TRUE(bytes[1] == bytes[0]) << step.m_Step;
    }
}

// An object puts its state in order once before its record is written, and what it set is in the record,
// whether the record is put in whole (an object without children, in memory) or written after its head and
// before its children: the bytes are those of the general writer, which asks for the record after.
TEST_F(SaveGame, AnObjectPreparesItselfOnceBeforeItsRecordWhicheverWayItIsWritten)
{
    m_Content->LoadGame(false);
    std::shared_ptr<CHierarchy> map = m_Content->GetHierarchyOfNode(m_Nodes[0].get());
    ASSERT_TRUE(map && map->GetRoot());
    auto leaf = map->CreateObject<CSavePreparer>("Leaf", map->GetRoot());
    auto parent = map->CreateObject<CSavePreparer>("Parent", map->GetRoot());
    map->CreateObject<CHierarchyObject>("Child", parent);
    std::string bytes[2];
    for (const bool inMemory : {true, false})
    {
        for (CSavePreparer* object : {leaf.get(), parent.get()})
            object->m_Stamp = object->m_Preparations = 0;
        std::shared_ptr<IStream> memory = MemoryStream::CreateWithCapacity(1 << 20);
        auto hidden = std::make_shared<CHiddenDataStream>();
        auto saver = std::make_shared<CGameSaver>();
        ASSERT_TRUE(saver->Init(StreamWriter::Create(inMemory ? memory : std::shared_ptr<IStream>(hidden), false)));
        ASSERT_EQ(saver->WritesMemoryInPlace(), inMemory);
        map->SaveBinary(saver);
        ASSERT_TRUE(saver->Finish()) << inMemory;
        EXPECT_EQ(leaf->m_Preparations, 1) << inMemory;
        EXPECT_EQ(parent->m_Preparations, 1) << inMemory;
        bytes[inMemory] = inMemory ? std::string(reinterpret_cast<const char*>(memory->GetData()), memory->GetSize())
                                   : hidden->Bytes();
    }
    // The general writer asks for the record after the object prepared itself: the stamps are in its bytes.
    EXPECT_TRUE(bytes[0] == bytes[1]);
}

// A save takes up the memory of the save before it (the save's stream, one stream per map, the compressed
// container): what it writes must not depend on what that memory held. Saves whose maps grow and shrink, on
// one thread and on four, write the bytes that the same maps give a content that has just been loaded. The
// saves go from below one block of the container to above it and back, so that the save on one thread for
// a small save and the one on several take up each other's memory.
TEST_F(SaveGame, ASaveWritesTheSameBytesWhateverTheSaveBeforeItLeftInItsMemory)
{
    ASSERT_TRUE(PlayAndSave(4));
    // Extra marks per map for each save, with payloads that make the maps far larger than their marks.
    const struct
    {
        int m_Extras[3];
        uint32_t m_Threads;
    } saves[] = {
        {{60, 0, 0}, 4}, {{0, 0, 50}, 1}, {{5, 40, 35}, 4}, {{0, 0, 0}, 4}, {{0, 70, 0}, 1}, {{70, 0, 3}, 4},
    };
    for (const auto& save : saves)
    {
        for (int map = 0; map < 3; ++map)
        {
            std::shared_ptr<CHierarchy> hierarchy = m_Content->GetHierarchyOfNode(m_Nodes[map].get());
            ASSERT_TRUE(hierarchy);
            for (int i = 0; i < 70; ++i)
            {
                if (std::shared_ptr<CHierarchyObject> extra =
                        hierarchy->FindObjectByPath("Extra" + std::to_string(i)))
                    hierarchy->DestroyObject(extra);
            }
            for (int i = 0; i < save.m_Extras[map]; ++i)
            {
                auto mark = std::static_pointer_cast<CSaveMark>(hierarchy->CreateObject(
                    "Extra" + std::to_string(i), CSaveMark::GetStaticTypeInfo(), hierarchy->GetRoot()));
                mark->m_Step = map * 1000 + i;
                mark->m_Payload.assign(static_cast<size_t>(i) * 200 + 1, static_cast<char>('a' + i % 26));
            }
        }
        const std::string what = std::to_string(save.m_Extras[0]) + "/" + std::to_string(save.m_Extras[1]) +
                                 "/" + std::to_string(save.m_Extras[2]);
        SetParallelThreadLimit(save.m_Threads);
        const bool written = m_Content->SaveGame(false);
        SetParallelThreadLimit(0);
        ASSERT_TRUE(written) << what;
        const std::pair<std::string, std::string> kept = SavedStream();
        ASSERT_FALSE(kept.second.empty()) << what;

        // The same maps loaded back into a content whose save memory went with its game.
        m_Content->UnloadGame();
        m_Content->LoadGame(true);
        ASSERT_TRUE(m_Content->SaveGame(false)) << what;
        const std::pair<std::string, std::string> fresh = SavedStream();
        EXPECT_EQ(kept.second.size(), fresh.second.size()) << what;
        EXPECT_TRUE(kept.second == fresh.second) << what;
        EXPECT_TRUE(kept.first == fresh.first) << what << ": the containers";
    }
}

// A save of several blocks runs on the thread that asks for it too, whatever threads the process's other
// parallel work may have: on more, its parts handed each other their bytes across cores, which cost more
// processor time than the clock it saved. The previous save, the maps and the compression all stay there.
TEST_F(SaveGame, ASaveOfSeveralBlocksRunsOnTheThreadThatAsksForIt)
{
    ASSERT_TRUE(PlayAndSave(1));
    for (int map = 0; map < 3; ++map)
    {
        std::shared_ptr<CHierarchy> hierarchy = m_Content->GetHierarchyOfNode(m_Nodes[map].get());
        ASSERT_TRUE(hierarchy);
        for (int i = 0; i < 60; ++i)
        {
            auto mark = std::static_pointer_cast<CSaveMark>(hierarchy->CreateObject(
                "Extra" + std::to_string(i), CSaveMark::GetStaticTypeInfo(), hierarchy->GetRoot()));
            mark->m_Payload.assign(4000, static_cast<char>('a' + (i + map) % 26));
        }
        ASSERT_TRUE(
            hierarchy->CreateObject("Probe", CSaveThreadProbe::GetStaticTypeInfo(), hierarchy->GetRoot()));
    }
    SetParallelProcessorCount(kMaxParallelThreads);
    for (int save = 0; save < 2; ++save)
    {
        CSaveThreadProbe::Threads().clear();
        SetParallelThreadLimit(kMaxParallelThreads);
        const bool saved = m_Content->SaveGame(false);
        SetParallelThreadLimit(0);
        ASSERT_TRUE(saved) << "save " << save;
        EXPECT_EQ(CSaveThreadProbe::Threads(), std::set<uint32_t>{GetCurrentThreadId()}) << "save " << save;
    }
    SetParallelProcessorCount(0);
    EXPECT_GT(SavedStream().second.size(), 2 * kCompressedStreamBlockSize);
}

// A save that was below one block of the container the last time is done on the thread that asks for it,
// maps, check of the previous save and compression alike: the helper threads' wake-ups would cost it more
// than its work. The first save of a content, whose size is not known before, may use them.
TEST_F(SaveGame, ASaveBelowOneBlockRunsOnTheThreadThatAsksForIt)
{
    ASSERT_TRUE(PlayAndSave(1));
    ASSERT_LT(SavedStream().second.size(), kCompressedStreamBlockSize);
    for (int map = 0; map < 3; ++map)
    {
        std::shared_ptr<CHierarchy> hierarchy = m_Content->GetHierarchyOfNode(m_Nodes[map].get());
        ASSERT_TRUE(hierarchy);
        ASSERT_TRUE(
            hierarchy->CreateObject("Probe", CSaveThreadProbe::GetStaticTypeInfo(), hierarchy->GetRoot()));
    }
    for (int save = 0; save < 3; ++save)
    {
        CSaveThreadProbe::Threads().clear();
        SetParallelThreadLimit(8);
        const bool saved = m_Content->SaveGame(false);
        SetParallelThreadLimit(0);
        ASSERT_TRUE(saved) << "save " << save;
        EXPECT_EQ(CSaveThreadProbe::Threads(), std::set<uint32_t>{GetCurrentThreadId()}) << "save " << save;
    }
}

// A content that has just loaded a save knows the size of the next: the first save it writes after the
// load takes the path for that size.
TEST_F(SaveGame, TheFirstSaveAfterALoadIsSizedByTheSaveItLoaded)
{
    ASSERT_TRUE(PlayAndSave(1));
    for (int map = 0; map < 3; ++map)
    {
        std::shared_ptr<CHierarchy> hierarchy = m_Content->GetHierarchyOfNode(m_Nodes[map].get());
        ASSERT_TRUE(hierarchy);
        ASSERT_TRUE(
            hierarchy->CreateObject("Probe", CSaveThreadProbe::GetStaticTypeInfo(), hierarchy->GetRoot()));
    }
    ASSERT_TRUE(m_Content->SaveGame(false));
    m_Content->UnloadGame();

    // A second content of the same type reads the same save, as the next run of the game would.
    auto next = m_Hierarchy->CreateObject<CProject_GameContent>("Standard", m_Project);
    ASSERT_TRUE(next);
    for (const char* name : {"loc1", "loc2", "loc3"})
        m_Hierarchy->CreateObject<CProject_Location>(name, next)->SetFileName(std::string(name) + ".nilomap");
    m_Project->RegisterGameContents();
    m_Project->SetCurrentGameContent(next);
    next->LoadGame(true);
    CSaveThreadProbe::Threads().clear();
    SetParallelThreadLimit(8);
    const bool saved = next->SaveGame(false);
    SetParallelThreadLimit(0);
    next->UnloadGame();
    m_Project->SetCurrentGameContent(m_Content);
    ASSERT_TRUE(saved);
    EXPECT_EQ(CSaveThreadProbe::Threads(), std::set<uint32_t>{GetCurrentThreadId()});
}

// A map whose records nest beyond what the stream allows fails the whole save, on one thread or several,
// at the same depth: its own stream opens its chunks inside the content's, so the deepest map that saves
// also loads. The files of the previous save stay as they were and no new one is left behind.
TEST_F(SaveGame, AMapThatCannotBeWrittenFailsTheWholeSaveOnAnyNumberOfThreads)
{
    ASSERT_TRUE(PlayAndSave(1));
    ASSERT_TRUE(PlayAndSave(2));
    std::shared_ptr<CHierarchy> map = m_Content->GetHierarchyOfNode(m_Nodes[1].get());
    ASSERT_TRUE(map);
    std::shared_ptr<CHierarchyObject> parent = map->GetRoot();
    for (int depth = 0; depth < 85; ++depth)
        parent = map->CreateObject<CHierarchyObject>("Level" + std::to_string(depth), parent);
    std::vector<bool> savedBy[2];
    for (int depth = 85; depth < 105; ++depth)
    {
        parent = map->CreateObject<CHierarchyObject>("Level" + std::to_string(depth), parent);
        for (uint32_t limit : {1u, 4u})
        {
            const std::string main = ReadAll(Main());
            const std::string backup = ReadAll(Backup());
            SetParallelThreadLimit(limit);
            CLogCapture log;
            const bool written = m_Content->SaveGame(false);
            SetParallelThreadLimit(0);
            savedBy[limit == 1 ? 0 : 1].push_back(written);
            if (written)
                continue;
            EXPECT_TRUE(log.Has("Object stream save failed - chunks nested too deeply")) << depth;
            EXPECT_TRUE(log.Has("Can't save game Save_01 - the save stream could not be built")) << depth;
            EXPECT_EQ(ReadAll(Main()), main) << depth << ", " << limit << " threads";
            EXPECT_EQ(ReadAll(Backup()), backup) << depth << ", " << limit << " threads";
            // The new package was opened beside the maps; a failed save leaves neither it nor its name.
            std::vector<std::string> saveFiles;
            for (const fs::directory_entry& entry : fs::directory_iterator(Folder()))
            {
                if (entry.path().filename().string().starts_with("Save_01"))
                    saveFiles.push_back(entry.path().filename().string());
            }
            std::sort(saveFiles.begin(), saveFiles.end());
            EXPECT_EQ(saveFiles, (std::vector<std::string>{"Save_01.nlo", "Save_01_bak.nlo"}))
                << depth << ", " << limit << " threads";
        }
    }
    EXPECT_EQ(savedBy[0], savedBy[1]);
    EXPECT_TRUE(savedBy[0].front()) << "the shallowest tree saves";
    EXPECT_FALSE(savedBy[0].back()) << "the deepest does not";
    EXPECT_EQ(LoadedStep(), 2)
        << "the deepest tree that was saved loads back: its chunks are no deeper than the "
           "loader reads";
}

// A previous save this process did not write (here: rewritten on disk after the load) is read and hashed
// beside the maps: when it reads back it becomes the backup, when it is damaged it is not kept.
TEST_F(SaveGame, APreviousSaveFromDiskIsCheckedBesideTheMapsBeforeItBecomesTheBackup)
{
    const struct
    {
        const char* what;
        bool intact;
    } cases[] = {{"rewritten unchanged", true}, {"one bit flipped", false}};
    for (const auto& row : cases)
    {
        for (uint32_t limit : {1u, 4u})
        {
            ASSERT_TRUE(PlayAndSave(1));
            ASSERT_TRUE(PlayAndSave(2));
            m_Content->UnloadGame();
            m_Content->LoadGame(true);
            std::string main = ReadAll(Main());
            const std::string backup = ReadAll(Backup());
            if (!row.intact)
                main[main.size() / 2] = static_cast<char>(main[main.size() / 2] ^ 0x01);
            WriteAll(Main(), main);
            SetParallelThreadLimit(limit);
            const bool written = m_Content->SaveGame(false);
            SetParallelThreadLimit(0);
            ASSERT_TRUE(written) << row.what << ", " << limit << " threads";
            // A damaged one is dropped and the new save's copy is the backup.
            EXPECT_EQ(ReadAll(Backup()), row.intact ? main : ReadAll(Main()))
                << row.what << ", " << limit << " threads";
            EXPECT_NE(ReadAll(Backup()), row.intact ? backup : main)
                << row.what << ", " << limit << " threads";
            EXPECT_EQ(LoadedStep(), 2) << row.what << ", " << limit << " threads";
        }
    }
}

TEST_F(SaveGame, ANegativeSaveIndexWritesNoSave)
{
    m_Content->LoadGame(false);
    m_Player->SetSaveDataIndex(-1);
    EXPECT_FALSE(m_Content->SaveGame(false));
    EXPECT_FALSE(fs::exists(Folder()) && !fs::is_empty(Folder()) &&
                 std::any_of(fs::directory_iterator(Folder()), fs::directory_iterator(),
                             [](const fs::directory_entry& file)
                             { return file.path().extension() == ".nlo"; }));
}

TEST_F(SaveGame, SkipsCompletedAndSaveDisabledContents)
{
    m_Content->LoadGame(false);
    m_Content->SetSaveDisabled(true);
    CLogCapture log;
    EXPECT_FALSE(m_Content->SaveGame(false));
    EXPECT_TRUE(log.Has("Save are disabled for this content, skip save game"));
    m_Content->SetSaveDisabled(false);
    m_Content->GameFinished();
    EXPECT_FALSE(m_Content->SaveGame(false));
    EXPECT_TRUE(log.Has("Game completed, skip save game"));
    EXPECT_FALSE(fs::exists(Main()));
}

// A save package whose object stream is made by hand.
namespace
{
void WriteCraftedSave(const std::string& folder, const std::string& packageName,
                      const std::function<void(CGameSaver&)>& body)
{
    std::shared_ptr<IStream> memory = MemoryStream::Create("crafted");
    auto saver = std::make_shared<CGameSaver>();
    ASSERT_TRUE(saver->Init(StreamWriter::Create(memory, true)));
    ASSERT_TRUE(saver->BeginChunk(8, 0, false));
    body(*saver);
    saver->EndChunk();
    ASSERT_TRUE(saver->Finish());
    memory->Seek(0, SEEK_ORIGIN_BEGIN);
    std::shared_ptr<IStream> compressed = CompressStream(memory.get(), "Save_01_CompleteSave.bin");
    std::shared_ptr<IPackageFactory> package = Files()->CreatePackage(packageName, folder);
    ASSERT_TRUE(package->AddFile(compressed));
    ASSERT_TRUE(package->SavePackage());
}
} // namespace

TEST_F(SaveGame, MapCountAndChunksOfASaveAreBoundedAndTheFirstBadChunkStopsTheLoad)
{
    const struct
    {
        const char* m_What;
        std::function<void(CGameSaver&)> m_Body;
    } cases[] = {
        {"a map count beyond the stream", [](CGameSaver& saver) { saver.Write(0xFFFFFFFFu); }},
        {"a map chunk of another id",
         [](CGameSaver& saver)
         {
             saver.Write(2u);
             saver.BeginChunk(8, 0, false);
             saver.Write(std::string("loc1.nilomap"));
             saver.EndChunk();
             saver.BeginChunk(5, 0, false);
             saver.Write(std::string("loc2.nilomap"));
             saver.EndChunk();
         }},
        {"a map name longer than its chunk",
         [](CGameSaver& saver)
         {
             saver.Write(1u);
             saver.BeginChunk(8, 0, false);
             saver.WriteCompact(5000);
             saver.EndChunk();
         }},
    };
    for (const auto& row : cases)
    {
        ASSERT_TRUE(PlayAndSave(7));
        m_Content->UnloadGame();
        const std::string folder = Folder().string() + "/";
        WriteCraftedSave(folder, "Save_01", row.m_Body);
        CLogCapture log;
        EXPECT_EQ(LoadedStep(), 7) << row.m_What << ": the backup holds the last good save";
        EXPECT_FALSE(m_Content->IsSaveBlocked()) << row.m_What;
    }
}

// A reload is what a player in the middle of a game asks for: the running game gives way only to a save
// that can take its place. Refused, it keeps its own maps, objects, location and unsaved progress, and the
// files it could not read are left as they were.
TEST_F(SaveGame, AReloadRefusedBeforeAnyMapIsMadeLeavesTheRunningGameAsItWas)
{
    const struct
    {
        const char* m_What;
        std::function<void(const fs::path& main, const fs::path& backup)> m_Damage;
    } cases[] = {
        {"both files truncated",
         [](const fs::path& main, const fs::path& backup)
         {
             fs::resize_file(main, 100);
             fs::resize_file(backup, 100);
         }},
        {"both files gone",
         [](const fs::path& main, const fs::path& backup)
         {
             fs::remove(main);
             fs::remove(backup);
         }},
        {"a map chunk of another id in both",
         [](const fs::path& main, const fs::path&)
         {
             for (const char* name : {"Save_01", "Save_01_bak"})
                 WriteCraftedSave(main.parent_path().string() + "/", name,
                                  [](CGameSaver& saver)
                                  {
                                      saver.Write(1u);
                                      saver.BeginChunk(5, 0, false);
                                      saver.Write(std::string("loc1.nilomap"));
                                      saver.EndChunk();
                                  });
         }},
        {"a map name longer than its chunk in both",
         [](const fs::path& main, const fs::path&)
         {
             for (const char* name : {"Save_01", "Save_01_bak"})
                 WriteCraftedSave(main.parent_path().string() + "/", name,
                                  [](CGameSaver& saver)
                                  {
                                      saver.Write(1u);
                                      saver.BeginChunk(8, 0, false);
                                      saver.WriteCompact(5000);
                                      saver.EndChunk();
                                  });
         }},
    };
    for (const auto& row : cases)
    {
        // Started anew, as the row before left both files unreadable, and saved twice: a save and its backup.
        m_Content->UnloadGame();
        m_Content->LoadGame(false);
        for (int save = 0; save < 2; ++save)
        {
            for (int map = 0; map < 3; ++map)
            {
                ASSERT_TRUE(Mark(map));
                Mark(map)->m_Step = 4;
            }
            ASSERT_TRUE(m_Content->SaveGame(false)) << row.m_What;
        }
        Mark(0)->m_Step = 11;
        std::vector<std::shared_ptr<CHierarchy>> maps;
        for (const auto& node : m_Nodes)
            maps.push_back(m_Content->GetHierarchyOfNode(node.get()));
        const std::shared_ptr<CSaveMark> mark = Mark(2);
        const std::shared_ptr<CProject_Hierarchy> where = m_Content->GetSavedLocationNode();
        row.m_Damage(Main(), Backup());
        const std::string main = fs::exists(Main()) ? ReadAll(Main()) : "";
        const std::string backup = fs::exists(Backup()) ? ReadAll(Backup()) : "";
        CLogCapture log;
        EXPECT_FALSE(m_Content->ReloadGame()) << row.m_What;
        EXPECT_TRUE(log.Has("Saved game Save_01 and its backup cannot be read; the game goes on as it was"))
            << row.m_What;
        EXPECT_TRUE(m_Content->IsGameLoaded()) << row.m_What;
        EXPECT_FALSE(m_Content->IsSaveBlocked()) << row.m_What;
        EXPECT_EQ(m_Content->GetSavedLocationNode(), where) << row.m_What;
        for (size_t map = 0; map < m_Nodes.size(); ++map)
            EXPECT_EQ(m_Content->GetHierarchyOfNode(m_Nodes[map].get()), maps[map]) << row.m_What;
        EXPECT_EQ(Mark(2), mark) << row.m_What;
        ASSERT_TRUE(Mark(0));
        EXPECT_EQ(Mark(0)->m_Step, 11) << row.m_What << ": the progress since the save stays";
        EXPECT_EQ(fs::exists(Main()) ? ReadAll(Main()) : "", main) << row.m_What;
        EXPECT_EQ(fs::exists(Backup()) ? ReadAll(Backup()) : "", backup) << row.m_What;
    }
    // A content that runs no game is left without one, not started anew: that is the player's choice.
    m_Content->UnloadGame();
    EXPECT_FALSE(m_Content->ReloadGame());
    EXPECT_FALSE(m_Content->IsGameLoaded());
    EXPECT_FALSE(m_Content->IsSaveBlocked());
    EXPECT_FALSE(Mark(0));
}

TEST_F(SaveGame, AReloadOfASaveThatReadsReplacesTheRunningGame)
{
    const struct
    {
        const char* m_What;
        void (*m_Damage)(const fs::path& main);
        int32_t m_Step;
    } cases[] = {
        {"an intact save", [](const fs::path&) {}, 6},
        {"a damaged main save and its backup", [](const fs::path& main) { fs::resize_file(main, 100); }, 5},
    };
    for (const auto& row : cases)
    {
        ASSERT_TRUE(PlayAndSave(5));
        ASSERT_TRUE(PlayAndSave(6));
        row.m_Damage(Main());
        ASSERT_TRUE(Mark(0));
        Mark(0)->m_Step = 12;
        const std::shared_ptr<CHierarchy> before = m_Content->GetHierarchyOfNode(m_Nodes[0].get());
        EXPECT_TRUE(m_Content->ReloadGame()) << row.m_What;
        EXPECT_NE(m_Content->GetHierarchyOfNode(m_Nodes[0].get()), before) << row.m_What;
        for (int map = 0; map < 3; ++map)
        {
            ASSERT_TRUE(Mark(map)) << row.m_What;
            EXPECT_EQ(Mark(map)->m_Step, row.m_Step) << row.m_What;
        }
        EXPECT_EQ(m_Content->GetSavedLocationNode(), m_Nodes[1]) << row.m_What;
        EXPECT_FALSE(m_Content->IsSaveBlocked()) << row.m_What;
    }
    // A content that runs no game loads its save as a load would.
    m_Content->UnloadGame();
    EXPECT_TRUE(m_Content->ReloadGame());
    ASSERT_TRUE(Mark(0));
    EXPECT_EQ(Mark(0)->m_Step, 5);
}

// ---- Background save and load ----------------------------------------------------------------------------

TEST_F(SaveGame, BackgroundSaveWritesWhatThePlayerHadWhenItStarted)
{
    m_Content->LoadGame(false);
    Mark(0)->m_Step = 8;
    m_Content->SetPlayTime(123456);
    m_Project->SetGameLoaded(true);
    auto counter = m_Hierarchy->CreateObject<CEventCounter>("counter", m_Project);
    ASSERT_TRUE(m_Content->ConnectTriggerTo("JobCompleted", counter.get(), "Count"));
    ASSERT_TRUE(m_Project->ConnectTriggerTo("UpdateWorkingThread", m_Content.get(), "PollAsyncSaving"));

    m_Project->FireTrigger("UpdateWorkingThread");
    // The player changes while the task runs: the save keeps the index it was started with.
    m_Player->SetSaveDataIndex(5);
    EXPECT_EQ(m_Player->GetPlayedTime(0), 123456);
    for (int frame = 0; frame < 5000 && counter->m_Count == 0; ++frame)
    {
        m_Project->FireTrigger("UpdateWorkingThread");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(counter->m_Count, 1);
    EXPECT_TRUE(fs::exists(Main()));
    EXPECT_FALSE(fs::exists(Folder() / "Save_05.nlo"));
    EXPECT_EQ(ConnectionCount(*m_Project, "UpdateWorkingThread"), 0u);
    EXPECT_FALSE(m_Project->IsGameLoaded()) << "the finished background save unloads the game";
    m_Project->FireTrigger("UpdateWorkingThread");
    EXPECT_EQ(counter->m_Count, 1);
    m_Player->SetSaveDataIndex(1);
    EXPECT_EQ(LoadedStep(), 8);
}

TEST_F(SaveGame, BackgroundLoadReportsProgressAndCompletesOnce)
{
    ASSERT_TRUE(PlayAndSave(3));
    m_Content->UnloadGame();
    auto counter = m_Hierarchy->CreateObject<CEventCounter>("counter", m_Project);
    ASSERT_TRUE(m_Content->ConnectTriggerTo("JobCompleted", counter.get(), "Count"));
    ASSERT_TRUE(m_Project->ConnectTriggerTo("UpdateWorkingThread", m_Content.get(), "PollAsyncLoading"));
    for (int frame = 0; frame < 5000 && counter->m_Count == 0; ++frame)
    {
        m_Project->FireTrigger("UpdateWorkingThread");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(counter->m_Count, 1);
    EXPECT_TRUE(m_Content->IsGameLoaded());
    EXPECT_FLOAT_EQ(m_Content->GetLoadProgress(), 1.0f);
    ASSERT_TRUE(Mark(2));
    EXPECT_EQ(Mark(2)->m_Step, 3);
}

// ---- Play time
// ----------------------------------------------------------------------------------------------

namespace
{
uint32_t g_Tick = 0;
uint32_t TestTick()
{
    return g_Tick;
}
} // namespace

TEST_F(SaveGame, PlayTimeCountsOnlyForTheCurrentActiveContentAndSaturates)
{
    SetTickSource(&TestTick);
    g_Tick = 1000;
    m_Content->SetPaused(false);
    g_Tick = 1500;
    m_Content->Update(0.0f);
    EXPECT_EQ(m_Content->GetPlayTime(), 500u);
    m_Content->SetPaused(true);
    g_Tick = 9000;
    m_Content->Update(0.0f);
    EXPECT_EQ(m_Content->GetPlayTime(), 500u);
    m_Content->SetPaused(false);
    m_Project->SetCurrentGameContent(nullptr);
    g_Tick = 9500;
    m_Content->Update(0.0f);
    EXPECT_EQ(m_Content->GetPlayTime(), 500u);
    m_Project->SetCurrentGameContent(m_Content);
    m_Content->SetPlayTime(0xFFFFFF00u);
    g_Tick = 10000;
    m_Content->Update(0.0f);
    EXPECT_EQ(m_Content->GetPlayTime(), 0xFFFFFFFFu);
    SetTickSource(nullptr);
}

// ---- Loading screen node
// ------------------------------------------------------------------------------------

TEST_F(SaveGame, LoadingScreenBindsTheContentOnceAndReportsTheEnd)
{
    auto screen = m_Hierarchy->CreateObject<CProject_CutSceneWorkingThread>("saving", m_Project);
    screen->SetJobType(CProject_CutSceneWorkingThread::kJobSave);
    m_Content->LoadGame(false);
    m_Project->SetGameLoaded(true);
    screen->OnEnter(m_Content);
    screen->OnEnter(m_Content);
    EXPECT_EQ(ConnectionCount(*m_Project, "UpdateWorkingThread"), 1u);
    EXPECT_EQ(ConnectionCount(*m_Content, "JobCompleted"), 1u);
    for (int frame = 0; frame < 5000 && ConnectionCount(*m_Project, "UpdateWorkingThread") > 0; ++frame)
    {
        m_Project->FireTrigger("UpdateWorkingThread");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(ConnectionCount(*m_Project, "UpdateWorkingThread"), 0u);
    EXPECT_EQ(ConnectionCount(*m_Content, "JobCompleted"), 0u);
    EXPECT_TRUE(fs::exists(Main()));
}

TEST_F(SaveGame, LoadingScreenWithoutAContentWarnsAndBindsNothing)
{
    const struct
    {
        int32_t m_JobType;
        bool m_PassContext;
        bool m_Warns;
    } cases[] = {
        {CProject_CutSceneWorkingThread::kJobLoad, true, true},
        {CProject_CutSceneWorkingThread::kJobSave, false, true},
        {7, true, false},
    };
    for (const auto& row : cases)
    {
        auto screen = m_Hierarchy->CreateObject<CProject_CutSceneWorkingThread>("screen", m_Project);
        screen->SetJobType(row.m_JobType);
        CLogCapture log;
        screen->OnEnter(row.m_PassContext ? m_Content : nullptr);
        EXPECT_EQ(log.Has("Game content not found"), row.m_Warns) << row.m_JobType;
        std::shared_ptr<CTrigger> poll = m_Project->FindTrigger("UpdateWorkingThread");
        EXPECT_TRUE(!poll || poll->GetCount() == 0) << row.m_JobType;
        m_Hierarchy->DestroyObject(screen);
    }
}

// ---- Custom map
// ---------------------------------------------------------------------------------------------

TEST_F(SaveGame, CustomMapGraftsItsContentInFileOrderAndFiresOnLoadOnce)
{
    WriteAll(fs::path("content") / "custom.nilomap",
             "<HIERARCHY><OBJECT NAME=\"custom\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" + Guid() +
                 "\"><OBJECT NAME=\"A\" CLASSNAME=\"CHierarchyObject\" GUID=\"" + Guid() +
                 "\"/><OBJECT NAME=\"B\" CLASSNAME=\"CHierarchyObject\" GUID=\"" + Guid() +
                 "\"/><OBJECT NAME=\"C\" CLASSNAME=\"CHierarchyObject\" GUID=\"" + Guid() +
                 "\"/></OBJECT></HIERARCHY>");
    Files()->Refresh(nullptr);
    auto node = m_Hierarchy->CreateObject<CProject_CustomMap>("custom", m_Project);
    node->SetFileName("custom.nilomap");
    auto counter = m_Hierarchy->CreateObject<CEventCounter>("counter", m_Project);
    ASSERT_TRUE(node->ConnectTriggerTo("OnLoad", counter.get(), "Count"));
    EXPECT_FALSE(node->RequestLoad(nullptr, nullptr));

    std::shared_ptr<CHierarchy> scene = CHierarchy::Create(false, false);
    scene->EnsureRoot();
    auto target = scene->CreateObject("Target", "CHierarchyObject", scene->GetRoot());
    ASSERT_TRUE(node->RequestLoad(target, nullptr));
    ASSERT_TRUE(node->RequestLoad(target, nullptr)) << "a second request before the load is one load";
    for (int frame = 0; frame < 5000 && counter->m_Count == 0; ++frame)
    {
        node->Update(0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(counter->m_Count, 1);
    ASSERT_EQ(target->GetChildCount(), 3u);
    EXPECT_EQ(target->GetChild(0)->GetName(), "A");
    EXPECT_EQ(target->GetChild(1)->GetName(), "B");
    EXPECT_EQ(target->GetChild(2)->GetName(), "C");
    EXPECT_EQ(node->GetLoadState(), CProject_CustomMap::kIdle);

    // A target gone while its scene stays: one error, nothing grafted, "OnLoad" still fires.
    ASSERT_TRUE(node->RequestLoad(target, scene));
    scene->DestroyObject(target);
    target.reset();
    CLogCapture log;
    for (int frame = 0; frame < 5000 && counter->m_Count == 1; ++frame)
    {
        node->Update(0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(counter->m_Count, 2);
    EXPECT_EQ(log.Count("Failed to move hierarchy content."), 1);
    scene->Finalize();
}

// ---- Closing
// ------------------------------------------------------------------------------------------------

TEST_F(SaveGame, CloseWaitsForARunningLoad)
{
    WriteMap("gate.nilomap", "<OBJECT NAME=\"Gate\" CLASSNAME=\"CLoadGate\" GUID=\"" + Guid() + "\"/>");
    Files()->Refresh(nullptr);
    m_Nodes[2]->SetFileName("gate.nilomap");
    m_Content->CacheMaps();
    {
        std::lock_guard<std::mutex> lock(CLoadGate::Mutex());
        CLoadGate::Open() = false;
        CLoadGate::Entered() = false;
    }
    CLogCapture log;
    m_Project->ConnectTriggerTo("UpdateWorkingThread", m_Content.get(), "PollAsyncLoading");
    m_Project->FireTrigger("UpdateWorkingThread");
    {
        std::unique_lock<std::mutex> lock(CLoadGate::Mutex());
        ASSERT_TRUE(CLoadGate::Condition().wait_for(lock, std::chrono::seconds(10),
                                                    [] { return CLoadGate::Entered(); }));
    }
    std::thread opener(
        [&log]()
        {
            log.WaitFor("Waiting for loading");
            std::lock_guard<std::mutex> lock(CLoadGate::Mutex());
            CLoadGate::Open() = true;
            CLoadGate::Condition().notify_all();
        });
    m_Project->Close(false);
    opener.join();
    EXPECT_EQ(log.Count("Waiting for loading"), 1);
    EXPECT_TRUE(m_Content->IsGameLoaded());
}

TEST_F(SaveGame, CloseSavesTheGameOnlyWhenSavingIsOn)
{
    const struct
    {
        int32_t m_UseSave;
        bool m_Saved;
    } cases[] = {{1, true}, {0, false}};
    for (const auto& row : cases)
    {
        SceneServices().m_Config->SetInt("USE_SAVE", row.m_UseSave);
        std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
        auto project = hierarchy->CreateObject<CProject>("closing", nullptr);
        auto content = hierarchy->CreateObject<CProject_GameContent>("Standard", project);
        auto node = hierarchy->CreateObject<CProject_Location>("loc1", content);
        node->SetFileName("loc1.nilomap");
        auto guide = hierarchy->CreateObject<CProject_StrategyGuide>("guide", project);
        m_Profiles->SetProject(project);
        project->RegisterGameContents();
        project->SetCurrentGameContent(content);
        content->LoadGame(false);
        project->SetGameLoaded(true);
        fs::remove(Main());
        fs::remove(Backup());
        // Closing on the strategy guide: a shared map reached from the game.
        ASSERT_TRUE(project->FindProperty("StartUp Hierarchy", "")->SetValue(guide->GetGuid()));
        project->LoadStartUpHierarchy();
        ASSERT_EQ(project->GetCurrentNode(), guide);
        CLogCapture log;
        project->Close(false);
        EXPECT_TRUE(log.Has("Close Project from Shared map")) << row.m_UseSave;
        EXPECT_EQ(fs::exists(Main()), row.m_Saved) << row.m_UseSave;
        EXPECT_FALSE(content->IsGameLoaded());
    }
    SceneServices().m_Config->SetInt("USE_SAVE", 1);
    m_Profiles->SetProject(m_Project);
}
} // namespace Tovra::Test
