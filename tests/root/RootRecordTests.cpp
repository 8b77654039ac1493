// The records through which the layers reach the root's services, and the console commands the root's
// subsystems register while they run.
#include "RootTestSupport.h"

#include "core/Source/Achievements/CEventReporter.h"
#include "core/Source/Atlas/INiloAtlasManager.h"
#include "core/Source/Audio/CSoundManager.h"
#include "core/Source/Audio/IAudioDevice.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/Audio/Music/CMusicManager.h"
#include "core/Source/Audio/Null/CNullAudioDevice.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/Config/IConfig.h"
#include "core/Source/Cursor/CCursor.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/IOManager/IIOManager.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/JSON/IJSONManager.h"
#include "core/Source/Localization/ILocaleSystem.h"
#include "core/Source/Particles/CEffectManager.h"
#include "core/Source/Porting/CDeviceTypeInfo.h"
#include "core/Source/Porting/IDeviceTypeInfo.h"
#include "core/Source/Porting/IPortingManager.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CConsoleCommands.h"
#include "core/Source/RTTI/CFunctionDef.h"
#include "core/Source/RTTI/CRttiCmdLine.h"
#include "core/Source/RTTI/ReflectionServices.h"
#include "core/Source/Root/nilo.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "tests/support/RecordingMusic.h"
#include "tests/support/SceneRecordEntries.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Tovra::Test
{
namespace
{
class RootRecord : public CRootFolderTest
{
protected:
    RootRecord() : CRootFolderTest("root_record") {}
};

// The root getter that hands out the service of each entry of tests/support/SceneRecordEntries.h, in its
// order (the services the scene and game programs start without a root fill the same entries:
// tests/scenes/StartedServicesTests.cpp).
using RootGetter = const void* (*)(CNilo&);
const RootGetter kRootGetters[] = {
    [](CNilo& root) { return static_cast<const void*>(root.GetHost()); },
    [](CNilo& root) { return static_cast<const void*>(root.GetConfig().get()); },
    [](CNilo& root) { return static_cast<const void*>(root.GetFileSystem().get()); },
    [](CNilo& root) { return static_cast<const void*>(root.GetLocaleSystem().get()); },
    [](CNilo& root) { return static_cast<const void*>(root.GetJSONManager().get()); },
    [](CNilo& root) { return static_cast<const void*>(root.GetIOManager().get()); },
    [](CNilo& root) { return static_cast<const void*>(root.GetRenderer().get()); },
    [](CNilo& root) { return static_cast<const void*>(root.GetAtlasManager().get()); },
    [](CNilo& root) { return static_cast<const void*>(root.GetAudio().get()); },
    [](CNilo& root) { return static_cast<const void*>(root.GetSoundManager().get()); },
    [](CNilo& root)
    { return static_cast<const void*>(static_cast<IMusicManager*>(root.GetMusicManager().get())); },
    [](CNilo& root) { return static_cast<const void*>(root.GetProfileManager().get()); },
    [](CNilo&) { return static_cast<const void*>(CEffectManager::GetInstance().get()); },
    [](CNilo& root) { return static_cast<const void*>(root.GetInput().get()); },
    [](CNilo& root) { return static_cast<const void*>(root.GetCursor().get()); },
    [](CNilo& root) { return static_cast<const void*>(root.GetCurveManager().get()); },
    [](CNilo& root) { return static_cast<const void*>(root.GetEventReporter().get()); },
};
static_assert(std::size(kRootGetters) == kRootFilledEntryCount, "a getter for each entry the root fills");

std::string OwnerOf(const char* className, const char* command)
{
    std::shared_ptr<CClassTypeInfo> type = CRttiCmdLine::FindCommandClass(className);
    if (!type)
        return "<no class>";
    std::shared_ptr<CFunctionDef> function = type->FindFunction(command);
    return function ? CConsoleCommands::FindOwner(*function) : "<none>";
}
} // namespace

// The record is the root's own storage: every entry is the service the root hands out while it runs, and
// empty before start-up and after shutdown, so nothing reaches a released service through it.
TEST_F(RootRecord, HoldsTheRootsServicesOnlyWhileTheRootRuns)
{
    for (const SSceneRecordEntry& entry : kRootFilledEntries)
        EXPECT_EQ(entry.m_Read(), nullptr) << entry.m_Name;
    EXPECT_EQ(SceneServices().m_Environment, nullptr);
    EXPECT_EQ(ReflectionServices().m_Environment, nullptr);

    ASSERT_NE(CNilo::Initialize(m_Params), nullptr);
    CNilo& root = *CNilo::Nilo();
    for (size_t i = 0; i < kRootFilledEntryCount; ++i)
    {
        const SSceneRecordEntry& entry = kRootFilledEntries[i];
        EXPECT_NE(entry.m_Read(), nullptr) << entry.m_Name;
        EXPECT_EQ(entry.m_Read(), kRootGetters[i](root)) << entry.m_Name;
    }
    ISceneEnvironment* environment = SceneServices().m_Environment;
    ASSERT_NE(environment, nullptr);
    ASSERT_NE(root.GetDevice(), nullptr);
    EXPECT_EQ(environment->GetDeviceName(), root.GetDevice()->GetName());
    EXPECT_EQ(environment->GetPlatform(), root.GetPlatform());
    EXPECT_EQ(environment->GetEditorModeDispatcher(), root.GetEditorModeDispatcher());
    IReflectionEnvironment* reflection = ReflectionServices().m_Environment;
    ASSERT_NE(reflection, nullptr);
    EXPECT_EQ(reflection->GetFileSystem(), root.GetFileSystem().get());

    CNilo::Finalize();
    for (const SSceneRecordEntry& entry : kRootFilledEntries)
        EXPECT_EQ(entry.m_Read(), nullptr) << entry.m_Name;
    EXPECT_EQ(SceneServices().m_Environment, nullptr);
    EXPECT_EQ(ReflectionServices().m_Environment, nullptr);
}

// What the scene and the game ask of the device and the porting rules, answered from the root's device and
// rules at the time of the question: a device change is seen at once, and no device is an empty name.
TEST_F(RootRecord, TheScenesDeviceQuestionsFollowTheRootsDeviceAndPortingRules)
{
    ASSERT_NE(CNilo::Initialize(m_Params), nullptr);
    CNilo& root = *CNilo::Nilo();
    ISceneEnvironment& environment = *SceneServices().m_Environment;
    const std::shared_ptr<IDeviceTypeInfo> started = root.GetDevice();
    ASSERT_NE(started, nullptr);
    const std::string name = started->GetName();
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(environment.GetDeviceName(), name);
    EXPECT_TRUE(environment.IsCurrentDevice(name));
    EXPECT_FALSE(environment.IsCurrentDevice(name + "x"));
    EXPECT_FALSE(environment.IsCurrentDevice(""));

    // The device names of a platform are the porting rules' devices of that platform, in their order.
    std::vector<std::string> expected;
    for (const std::shared_ptr<IDeviceTypeInfo>& device : root.GetPortingManager()->GetDevices())
        if (device->GetPlatform() == started->GetPlatform())
            expected.emplace_back(device->GetName());
    EXPECT_EQ(environment.GetDeviceNames(started->GetPlatform()), expected);
    EXPECT_NE(std::find(expected.begin(), expected.end(), name), expected.end());
    EXPECT_TRUE(environment.GetDeviceNames(-7).empty());

    const auto other = CDeviceTypeInfo::Create(1, "record_test_device", "Test", {}, started->GetPlatform());
    root.SetDevice(other);
    EXPECT_EQ(environment.GetDeviceName(), "record_test_device");
    EXPECT_TRUE(environment.IsCurrentDevice("record_test_device"));
    EXPECT_FALSE(environment.IsCurrentDevice(name));
    root.SetDevice(nullptr);
    EXPECT_EQ(environment.GetDeviceName(), "");
    EXPECT_TRUE(environment.IsCurrentDevice(""));
    EXPECT_FALSE(environment.IsCurrentDevice(name));
    root.SetDevice(started);
    CNilo::Finalize();
}

// A test's own service set in the record is what the scene reaches, with no other hook.
TEST_F(RootRecord, AServiceSetInTheRecordIsTheOneTheSceneReaches)
{
    ASSERT_NE(CNilo::Initialize(m_Params), nullptr);
    std::shared_ptr<IInput> own = IInput::Create();
    std::shared_ptr<IInput> previous = SceneServices().m_Input;
    SceneServices().m_Input = own;
    EXPECT_EQ(GetHierarchyInput(), std::static_pointer_cast<IHierarchyInput>(own));
    SceneServices().m_Input = previous;
    EXPECT_EQ(GetHierarchyInput(), std::static_pointer_cast<IHierarchyInput>(previous));
}

// The scene's narrower forms of the renderer, input and cursor: an installed one is what the scene reaches,
// before, during and after a root, and the root neither replaces it at start nor empties it at shutdown;
// without one the scene reaches the root's services while it runs.
TEST_F(RootRecord, TheScenesOwnFormsOutliveARootAndWinOverItsServices)
{
    SSceneServices& services = SceneServices();
    ASSERT_EQ(GetGfx2DRenderer(), nullptr);
    ASSERT_EQ(GetHierarchyInput(), nullptr);
    ASSERT_EQ(GetHierarchyCursor(), nullptr);
    {
        const std::shared_ptr<IInput> own = IInput::Create();
        CSceneServiceScope<std::shared_ptr<IHierarchyInput>> input(services.m_HierarchyInput, own);
        EXPECT_EQ(GetHierarchyInput(), std::static_pointer_cast<IHierarchyInput>(own)) << "no root";
        ASSERT_NE(CNilo::Initialize(m_Params), nullptr);
        EXPECT_EQ(services.m_HierarchyInput, std::static_pointer_cast<IHierarchyInput>(own))
            << "kept at start";
        EXPECT_EQ(GetHierarchyInput(), std::static_pointer_cast<IHierarchyInput>(own));
        EXPECT_NE(services.m_Input, own);
        CNilo::Finalize();
        EXPECT_EQ(GetHierarchyInput(), std::static_pointer_cast<IHierarchyInput>(own)) << "kept at shutdown";
    }
    EXPECT_EQ(services.m_HierarchyInput, nullptr) << "the scope put the empty entry back";

    ASSERT_NE(CNilo::Initialize(m_Params), nullptr);
    CNilo& root = *CNilo::Nilo();
    ASSERT_NE(root.GetRenderer(), nullptr);
    EXPECT_EQ(GetGfx2DRenderer(), std::static_pointer_cast<IGfx2DRenderer>(root.GetRenderer()));
    EXPECT_EQ(GetHierarchyInput(), std::static_pointer_cast<IHierarchyInput>(root.GetInput()));
    EXPECT_EQ(GetHierarchyCursor(), std::dynamic_pointer_cast<IHierarchyCursor>(root.GetCursor()));
    EXPECT_NE(GetHierarchyCursor(), nullptr);
    {
        const auto other = std::make_shared<CCursor>();
        CSceneServiceScope<std::shared_ptr<IHierarchyCursor>> cursor(services.m_HierarchyCursor, other);
        EXPECT_EQ(GetHierarchyCursor(), std::static_pointer_cast<IHierarchyCursor>(other));
        EXPECT_EQ(services.m_Cursor, root.GetCursor()) << "the root's own entry is untouched";
    }
    EXPECT_EQ(GetHierarchyCursor(), std::dynamic_pointer_cast<IHierarchyCursor>(root.GetCursor()));
    CNilo::Finalize();
    EXPECT_EQ(GetGfx2DRenderer(), nullptr);
    EXPECT_EQ(GetHierarchyInput(), nullptr);
    EXPECT_EQ(GetHierarchyCursor(), nullptr);
}

// The game's managers are reached through the record alone: a replacement set there is what the root's
// getters and the managers' own accessors hand out, and a music service of another class is not taken for
// the root's manager.
TEST_F(RootRecord, AManagerSetInTheRecordIsTheOneTheEngineHandsOut)
{
    ASSERT_NE(CNilo::Initialize(m_Params), nullptr);
    CNilo& root = *CNilo::Nilo();
    SSceneServices& services = SceneServices();
    const std::shared_ptr<CProfileManager> rootProfiles = services.m_ProfileManager;
    const std::shared_ptr<CEffectManager> rootEffects = services.m_EffectManager;
    const std::shared_ptr<IMusicManager> rootMusic = services.m_MusicManager;
    ASSERT_NE(rootProfiles, nullptr);
    ASSERT_NE(rootEffects, nullptr);
    ASSERT_NE(rootMusic, nullptr);

    const auto profiles = std::make_shared<CProfileManager>();
    const auto effects = std::make_shared<CEffectManager>();
    const auto music = std::make_shared<CMusicManager>();
    services.m_ProfileManager = profiles;
    services.m_EffectManager = effects;
    services.m_MusicManager = music;
    EXPECT_EQ(CProfileManager::GetInstance(), profiles);
    EXPECT_EQ(root.GetProfileManager(), profiles);
    EXPECT_EQ(CEffectManager::GetInstance(), effects);
    EXPECT_EQ(CMusicManager::GetInstance(), music);
    EXPECT_EQ(root.GetMusicManager(), music);
    // Creating again keeps what is installed rather than starting a second manager.
    CProfileManager::CreateInstance();
    CEffectManager::Create();
    CMusicManager::CreateInstance();
    EXPECT_EQ(services.m_ProfileManager, profiles);
    EXPECT_EQ(services.m_EffectManager, effects);
    EXPECT_EQ(services.m_MusicManager, music);

    // A music service of another class serves the scene, but is no CMusicManager and is not replaced.
    const std::shared_ptr<IMusicManager> other = std::make_shared<CRecordingMusic>();
    services.m_MusicManager = other;
    EXPECT_EQ(CMusicManager::GetInstance(), nullptr);
    EXPECT_EQ(root.GetMusicManager(), nullptr);
    CMusicManager::CreateInstance();
    EXPECT_EQ(services.m_MusicManager, other);

    services.m_ProfileManager = rootProfiles;
    services.m_EffectManager = rootEffects;
    services.m_MusicManager = rootMusic;
    EXPECT_EQ(root.GetProfileManager(), rootProfiles);
    CNilo::Finalize();
}

// The audio device and the sound manager live in the sound record alone: a replacement installed there is
// what the root hands out and uses, and what the "sound" console commands reach; the root's own come back
// when the scope ends.
TEST_F(RootRecord, ASoundServiceSetInTheSoundRecordIsTheOneTheEngineAndTheSoundCommandsReach)
{
    ASSERT_NE(CNilo::Initialize(m_Params), nullptr);
    CNilo& root = *CNilo::Nilo();
    SSoundServices& record = SoundServices();
    const std::shared_ptr<CSoundManager> rootSounds = CSoundManager::GetInstance();
    const std::shared_ptr<IAudioDevice> rootDevice = record.m_Device;
    ASSERT_NE(rootSounds, nullptr);
    ASSERT_NE(rootDevice, nullptr);
    ASSERT_EQ(root.GetSoundManager(), rootSounds);
    ASSERT_FALSE(rootSounds->IsLoggingPlayingSounds());
    ASSERT_FALSE(rootDevice->IsMuted());
    {
        const auto sounds = std::make_shared<CSoundManager>();
        const auto device = std::make_shared<CNullDevice>();
        CServiceScope<std::shared_ptr<ISoundManager>> soundsScope(record.m_SoundManager, sounds);
        CServiceScope<std::shared_ptr<IAudioDevice>> deviceScope(record.m_Device, device);
        EXPECT_EQ(root.GetSoundManager(), sounds);
        EXPECT_EQ(root.GetAudio(), device);
        EXPECT_EQ(CSoundManager::GetInstance(), sounds);
        EXPECT_EQ(IAudioDevice::GetInstance(), device);

        EXPECT_TRUE(CRttiCmdLine::ExecuteCommand("sound.logsounds 1", nullptr));
        EXPECT_TRUE(CRttiCmdLine::ExecuteCommand("sound.mute 0", nullptr));
        EXPECT_TRUE(sounds->IsLoggingPlayingSounds());
        EXPECT_TRUE(device->IsMuted());
        EXPECT_FALSE(rootSounds->IsLoggingPlayingSounds()) << "the command reached the root's own manager";
        EXPECT_FALSE(rootDevice->IsMuted()) << "the command reached the root's own device";
        // The root's own calls go the same way.
        root.SetApplicationActive(false);
        EXPECT_FALSE(sounds->AreSoundsActive());
        EXPECT_TRUE(rootSounds->AreSoundsActive());
        root.SetApplicationActive(true);
        // Starting the manager again keeps what is installed.
        CSoundManager::CreateInstance();
        EXPECT_EQ(record.m_SoundManager, sounds);
    }
    EXPECT_EQ(root.GetSoundManager(), rootSounds);
    EXPECT_EQ(root.GetAudio(), rootDevice);
    EXPECT_TRUE(CRttiCmdLine::ExecuteCommand("sound.logsounds 1", nullptr));
    EXPECT_TRUE(rootSounds->IsLoggingPlayingSounds());

    CNilo::Finalize();
    EXPECT_EQ(record.m_SoundManager, nullptr);
    EXPECT_EQ(record.m_Device, nullptr);
    EXPECT_FALSE(CRttiCmdLine::FindCommandClass("sound")->FindFunction("logsounds"))
        << "the commands go with the manager";
}

// Each subsystem's commands exist while it runs and name it as their owner: the game's and the root's while
// the root runs, the renderer's while a renderer runs, the class registry's for the whole process.
TEST_F(RootRecord, SubsystemsRegisterTheirConsoleCommandsWhileTheyRun)
{
    const struct
    {
        const char* m_Class;
        const char* m_Command;
        const char* m_Owner;
        bool m_AfterShutdown;
    } cases[] = {
        {"exec", "cd", "game", false},
        {"exec", "savehierarchy", "game", false},
        {"exec", "help", "engine root", false},
        {"renderer", "Switch", "renderer", false},
        {"rtti", "loginstances", "class registry", true},
    };
    ASSERT_NE(CNilo::Initialize(m_Params), nullptr);
    for (const auto& row : cases)
        EXPECT_EQ(OwnerOf(row.m_Class, row.m_Command), row.m_Owner) << row.m_Command;

    // Help lists the global commands in their own order, whichever subsystem registered them.
    std::vector<std::string> names;
    for (const std::shared_ptr<CFunctionDef>& function :
         CRttiCmdLine::FindCommandClass("exec")->GetFunctions())
    {
        // What help lists: the static commands, not the members every class inherits.
        if (function->IsStatic() && (names.empty() || names.back() != function->GetName()))
            names.push_back(function->GetName());
    }
    const std::vector<std::string> expected = {
        "cd",   "cdm",     "cdi",     "ls",        "rm",        "rmi",          "listp",
        "getallp", "getp", "setp",    "savegame",  "map",       "language",     "mem",
        "help", "debug",   "helpers", "exit",      "achievlog", "crashgame",    "sleepandresume",
        "savehierarchy",   "setgamespeed", "getgamespeed", "genscrns"};
    EXPECT_EQ(names, expected);

    CNilo::Finalize();
    for (const auto& row : cases)
    {
        if (row.m_AfterShutdown)
            EXPECT_EQ(OwnerOf(row.m_Class, row.m_Command), row.m_Owner) << row.m_Command;
        else
            EXPECT_EQ(OwnerOf(row.m_Class, row.m_Command), "<none>") << row.m_Command;
    }
}
} // namespace Tovra::Test
