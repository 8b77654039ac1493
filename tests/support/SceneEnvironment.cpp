/*
 * Starts the services a scene reaches without an engine root, and answers their questions while
 * they run. CSceneEnvironment hooks into GoogleTest: its SetUp builds one CStartedSceneServices
 * for the program, and its TearDown destroys it. That object fills the shared SceneServices and
 * SoundServices records in dependency order and empties them in its destructor. The services call
 * back through CRootlessEnvironment, which looks up the records at call time or forwards to the
 * layer above the scene. Because the records are process-wide, the order of the steps in Start and
 * in the destructor matters.
 */
#include "tests/support/SceneEnvironment.h"

#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "core/Source/Atlas/CNiloAtlasManager.h"
#include "core/Source/Audio/CAudio2Device.h"
#include "core/Source/Audio/CSoundManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/Base/CCharacterSet.h"
#include "core/Source/Base/NiloEnums.h"
#include "core/Source/Config/CConfig.h"
#include "core/Source/Cursor/CCursor.h"
#include "core/Source/Curves/CCurveManager.h"
#include "core/Source/FileSystem/CFileSystem.h"
#include "core/Source/FileSystem/FileSystemNames.h"
#include "core/Source/FileSystem/IFileSystemEnvironment.h"
#include "core/Source/HierarchyAndObjects/Interfaces/ILoadInfo.h"
#include "core/Source/IOManager/IIOManager.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/JSON/CJSONManager.h"
#include "core/Source/Localization/CLocaleSystem.h"
#include "core/Source/Localization/ILocaleEnvironment.h"
#include "core/Source/Particles/CEffectManager.h"
#include "core/Source/RTTI/CObjectRegistry.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/ReflectionServices.h"
#include "core/Source/Widgets/WidgetClasses.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "newrenderer/Source/Helpers/CNiloImageParser.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "newrenderer/Source/Interfaces/IGfxRendererEnvironment.h"
#include "newrenderer/Source/ResourceManagers/FontScript.h"
#include "platform/Source/Host/LowLevelInput.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "platform/Source/Platform/StringUtils.h"
#include "tests/support/SceneEnvironmentScope.h"
#include "tests/support/TestHost.h"

namespace Tovra::Test
{
namespace
{
// The root matches with its own engine; the tests' patterns mean the same in the standard one.
bool MatchesSomewhere(const std::string& pattern, const std::string& text)
{
    // The search accepts a match anywhere in the text unless the pattern anchors itself: "b+"
    // matches "abbc", while "^b+$" does not. The pattern is compiled on each call, and a malformed
    // one throws std::regex_error.
    return std::regex_search(text, std::regex(pattern));
}

// The questions the root's environment answers, answered from the services started here; what the root
// answers of its device, porting rules and load information, the services above the scene answer (as a root
// without a device when there are none); there is no console object.
class CRootlessEnvironment final : public CQuietSceneEnvironment,
                                   public IFileSystemEnvironment,
                                   public IFontScriptEnvironment,
                                   public IGfxRendererEnvironment,
                                   public ILocaleEnvironment,
                                   public IReflectionEnvironment
{
public:
    // The load information is fetched once here, so the layer above must have it ready when the
    // environment is built; a different object returned later would go unnoticed. The layer is
    // kept by reference and has to outlive this object.
    explicit CRootlessEnvironment(IServicesAboveScene& above)
        : m_Above(above), m_LoadInfo(above.GetLoadInfo()), m_Fonts(this)
    {
    }

    // The loop uses an index and rereads the size because a push_back during a callback may move
    // the vector's storage. With two callbacks where the first registers a third, the size grows
    // from 2 to 3 and index 2 still runs.
    void RunShutdownCallbacks()
    {
        // A callback may register further callbacks; those run too, in order, as the root runs them.
        for (size_t i = 0; i < m_ShutdownCallbacks.size(); ++i)
            m_ShutdownCallbacks[i]();
        // Emptied only after the loop, so a repeated call runs nothing twice.
        m_ShutdownCallbacks.clear();
    }
    CFontScript& Fonts() { return m_Fonts; }
    // Hands out a reference to the pointer itself, so that CEditorModeListenerScope can swap a
    // listener in and put the old one back.
    IEditorModeListner*& EditorListener() { return m_EditorListener; }

    // Shared by the scene, the file system and the font script.
    int32_t GetPlatform() override { return m_Above.GetPlatform(); }
    std::string GetDeviceName() override { return m_Above.GetDeviceName(); }
    bool IsCurrentDevice(const std::string& name) override { return m_Above.IsCurrentDevice(name); }
    std::vector<std::string> GetDeviceNames(int32_t platform) override { return m_Above.GetDeviceNames(platform); }
    const char* GetDeviceValue(const char* key) override { return m_Above.GetDeviceValue(key); }
    bool IsSceneZoomEnabled() override { return m_Above.IsSceneZoomEnabled(); }
    vec2 GetDragOffset() override { return m_Above.GetDragOffset(); }
    // The root's rule without a forced device: what the input's platform source reports, else 96.
    float GetScreenDPI() override
    {
        // Either link may be missing: before Start creates the input, or when the input has no
        // low-level source, the answer is 96. A value reported by a source is passed on unchanged.
        // The local shared pointers keep both objects alive during the call.
        const std::shared_ptr<IInput> input = SceneServices().m_Input;
        const std::shared_ptr<ILowLevelInputSource> source = input ? input->GetLowLevelSource() : nullptr;
        return source ? source->GetDpi() : 96.0f;
    }
    void RegisterShutdownCallback(void (*callback)()) override { m_ShutdownCallbacks.push_back(callback); }
    IEditorModeListner* GetEditorModeDispatcher() override { return m_EditorListener; }
    void DrawDebugText(const std::string& text, const color& value, float scale) override
    {
        // Text drawn while the record holds no renderer is dropped.
        if (const std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer)
            renderer->DrawDebugText(text, value, scale);
    }

    // The file system's, the font script's and reflection's.
    IConfig* GetConfig() override { return SceneServices().m_Config.get(); }
    IFileSystem* GetFileSystem() override { return SceneServices().m_FileSystem.get(); }
    bool RegexMatch(const std::string& pattern, const std::string& text) override
    {
        return MatchesSomewhere(pattern, text);
    }
    bool GetJsonString(const std::string& name, std::string& value) override
    {
        // Without a JSON manager the result is false and the caller's value is not touched.
        const std::shared_ptr<IJSONManager> values = SceneServices().m_JSONManager;
        return values && values->GetString(name, value);
    }
    void GetLocalizedCharacters(CCharacterSet& characters) override
    {
        if (const std::shared_ptr<ILocaleSystem> locale = SceneServices().m_LocaleSystem)
            locale->GetUsedCharacters(characters);
    }
    // The load information's, as the root answers them.
    std::shared_ptr<ILoadInfo> GetLoadInfo(bool readyOnly) override
    {
        // With readyOnly set, an object that exists but has not been loaded counts as absent.
        // Without it the caller gets the object in either state, or null when the layer above
        // supplied none.
        if (readyOnly && (!m_LoadInfo || !m_LoadInfo->IsLoaded()))
            return nullptr;
        return m_LoadInfo;
    }
    bool LoadLoadInfo(const std::shared_ptr<IStreamReader>& stream) override
    {
        // Loads into the object shared with the layer above, so once it reports itself loaded,
        // GetLoadInfo(true) starts to return it.
        return m_LoadInfo && m_LoadInfo->Load(stream);
    }
    bool IsLoadInfoLoaded() override { return m_LoadInfo && m_LoadInfo->IsLoaded(); }
    std::vector<std::string> GetLoadInfoPackages() override
    {
        return m_LoadInfo ? m_LoadInfo->GetPackages() : std::vector<std::string>();
    }
    std::vector<std::string> GetLoadInfoLocPackages() override
    {
        return m_LoadInfo ? m_LoadInfo->GetLocPackages() : std::vector<std::string>();
    }
    std::map<std::string, std::vector<std::string>> GetLoadInfoLanguagePackages() override
    {
        return m_LoadInfo ? m_LoadInfo->GetLanguagePackages()
                          : std::map<std::string, std::vector<std::string>>();
    }

    int32_t FindResourceGroup(const std::vector<std::string>& candidates) override
    {
        return m_Above.FindResourceGroup(candidates);
    }
    std::shared_ptr<CRttiClass> GetConsoleObject() override { return nullptr; }

    // The renderer's.
    std::shared_ptr<IFileSystem> GetEngineFileSystem() override { return SceneServices().m_FileSystem; }
    std::shared_ptr<INiloAtlasManager> GetEngineAtlasManager() override
    {
        return SceneServices().m_AtlasManager;
    }
    std::shared_ptr<INiloImageParser> CreateImageParser() override
    {
        // The parser receives a function rather than the file system itself, so it sees whatever
        // the record holds at the time of each lookup, including null after the release.
        return std::make_shared<CNiloImageParser>([]() { return SceneServices().m_FileSystem; });
    }
    bool FindFont(const std::string& name, SFontDefinition& definition) override
    {
        // An unknown name returns false and leaves the definition as the caller passed it. The
        // names come from the font script that Start loads.
        const auto found = m_Fonts.GetFonts().find(name);
        if (found == m_Fonts.GetFonts().end())
            return false;
        definition = found->second;
        return true;
    }
    bool FindFontCharacters(const SFontDefinition& definition, int32_t genSize,
                            CCharacterSet& characters) override
    {
        // The key is the source together with the size, so one source generated at sizes 20 and 40
        // has two separate entries, and a request for 30 finds neither.
        const auto found = m_Fonts.GetGenerationSets().find({definition.m_Source, genSize});
        if (found == m_Fonts.GetGenerationSets().end())
            return false;
        // Adds to the caller's set instead of replacing it, so characters gathered earlier stay.
        characters.insert(found->second);
        return true;
    }

    // The locale's.
    bool FileExists(const std::string& name) override
    {
        const std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
        return files && files->FileExists(name);
    }
    std::shared_ptr<IStreamReader> OpenFile(const std::string& name) override
    {
        // The null check covers the time before Start publishes the file system and after the
        // destructor removes it; callers then get a null stream.
        const std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
        return files ? files->OpenStream(name) : nullptr;
    }
    std::shared_ptr<IStreamWriter> WriteFile(const std::string& name, const std::string& folder,
                                             uint32_t flags) override
    {
        const std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
        return files ? files->WriteStream(name, folder, flags) : nullptr;
    }
    std::string GetLanguage() override
    {
        const std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
        return files ? files->GetLanguage() : std::string();
    }
    void SetLanguage(const std::string& code) override
    {
        if (const std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem)
            files->SetLanguage(code);
    }
    IJSONManager* GetJSONManager() override { return SceneServices().m_JSONManager.get(); }
    bool GetLocalizationTest(std::vector<std::string>&) override { return false; }
    std::vector<std::string> GetDefaultDictionaries() override { return {}; }
    // The namespace qualifier is needed: an unqualified name would find this member instead of the
    // platform function, whose wide result is converted here.
    std::string GetOutFolder() override { return WideToUtf8(Tovra::GetOutFolder()); }

private:
    IServicesAboveScene& m_Above;
    std::shared_ptr<ILoadInfo> m_LoadInfo;
    IEditorModeListner* m_EditorListener = nullptr;
    CFontScript m_Fonts;
    std::vector<void (*)()> m_ShutdownCallbacks;
};

// The services a program started, from the first environment's start to the first one's release (gtest
// releases the environments in the reverse order): a second environment of the program finds them running,
// as a second root start finds the root.
class CStartedSceneServices
{
public:
    // A null layer is replaced by the default IServicesAboveScene, so the rest of the class uses
    // m_Above without a check. The environment's initialiser dereferences m_Above, which therefore
    // has to be declared before it.
    explicit CStartedSceneServices(std::unique_ptr<IServicesAboveScene> above)
        : m_Above(above ? std::move(above) : std::make_unique<IServicesAboveScene>()),
          m_Environment(std::make_shared<CRootlessEnvironment>(*m_Above))
    {
    }

    // The root's order of start-up, for the services a scene reaches. Fails the program's set-up (the
    // services then stay as far as they came, and the release takes them back) when one does not start.
    void Start(const std::filesystem::path& content)
    {
        SetPlatformHost(&m_Host);
        if (CRTTISystem* registry = CRTTISystem::Get())
            registry->_RegisterStaticTypes();
        CObjectRegistry::Get().Clear();
        SSceneServices& services = SceneServices();
        // The records hold plain pointers to the environment and the host, both owned by this
        // object. The destructor has to null them before those members die.
        services.m_Environment = m_Environment.get();
        ReflectionServices().m_Environment = m_Environment.get();
        services.m_Host = &m_Host;

        // The root's defaults of the settings the scene's services read.
        auto config = std::make_shared<CConfig>(std::filesystem::absolute("settings").string());
        config->SetInt("USE_SAVE", 1);
        config->SetInt("UseAtlas", 1);
        config->SetString("FONT_FILE", "fonts.nilofont");
        config->SetString(FileSystemNames::kSettingRootPaths, content.string());
        services.m_Config = config;
        services.m_IOManager = GetIOManager();
        // The file system does not exist yet, so the language comes from a function that reads the
        // record when called. Until the file system is published, it yields an empty string.
        services.m_JSONManager =
            std::make_shared<CJSONManager>(GetExecutableFolderUtf8() + "game.json",
                                           []()
                                           {
                                               const std::shared_ptr<IFileSystem> files =
                                                   SceneServices().m_FileSystem;
                                               return files ? files->GetLanguage() : std::string();
                                           });
        auto files = std::make_shared<CFileSystem>(m_Environment.get());
        // On failure the assertion returns from Start, so nothing below runs and the record's file
        // system stays null. The settings have to be in the record already, since the
        // environment's GetConfig takes them from there.
        ASSERT_TRUE(files->Initialize(true, false));
        services.m_FileSystem = files;

        services.m_Input = IInput::Create();
        services.m_Cursor = std::make_shared<CCursor>();
        services.m_RegexMatch = &MatchesSomewhere;
        services.m_CurveManager = CCurveManager::GetInstance();
        services.m_CurveManager->Load();
        // This pointer shares ownership with m_Environment while pointing at its
        // ILocaleEnvironment base, so whoever holds it keeps the whole environment alive.
        services.m_LocaleSystem = CLocaleSystem::Create(std::shared_ptr<ILocaleEnvironment>(
            m_Environment, static_cast<ILocaleEnvironment*>(m_Environment.get())));
        CEffectManager::Create();
        SAtlasSources atlasSources;
        atlasSources.config = []() { return SceneServices().m_Config; };
        atlasSources.fileSystem = []() { return SceneServices().m_FileSystem; };
        // No value means that the load information is absent or not loaded yet, which differs from
        // loaded information with empty package lists. The captured pointer is not an owning one,
        // so the function must not be called once the environment is gone.
        atlasSources.readyPackages = [environment = m_Environment.get()]() -> std::optional<SAtlasPackages>
        {
            const std::shared_ptr<ILoadInfo> loadInfo = environment->GetLoadInfo(true);
            if (!loadInfo)
                return std::nullopt;
            return SAtlasPackages{loadInfo->GetPackages(), loadInfo->GetLocPackages()};
        };
        auto atlases = std::make_shared<CNiloAtlasManager>(std::move(atlasSources));
        atlases->Initialize();
        services.m_AtlasManager = atlases;

        // Every class record built before the first map is read, as the root does.
        const uint32_t count = GetTypeCount();
        for (uint32_t i = 0; i < count; ++i)
            GetTypeByIndex(i);
        TouchWidgetClasses();

        // The fonts are read before the renderer is created, because the renderer's FindFont and
        // FindFontCharacters answer from this font script. Without loaded information the script
        // gets empty names and a scale of 1.
        if (const std::shared_ptr<ILoadInfo> loadInfo = m_Environment->GetLoadInfo(true))
            m_Environment->Fonts().LoadFonts(loadInfo->GetFontsDefinitionFile(), files->GetLanguage(),
                                             loadInfo->GetFontScale());
        else
            m_Environment->Fonts().LoadFonts(std::string(), std::string(), 1.0f);
        services.m_Renderer = IGfxRenderer::Create(&m_Host, m_Environment.get(), RENDERER_DEFAULT,
                                                   IsDesktopPlatformCode(m_Environment->GetPlatform()));
        // A missing renderer ends the start here, before the sound services and the layer above.
        // The destructor still calls Stop on that layer, so Stop has to cope with a Start that
        // never ran.
        ASSERT_NE(services.m_Renderer, nullptr);

        // The device the root makes, without the process-wide registration that only a root can own.
        SSoundServices& sound = SoundServices();
        auto audio = std::make_shared<CAudio2Device>();
        // A device that does not initialise does not fail the set-up: the record's device stays
        // null, and the destructor checks for that before finalizing.
        if (audio->Initialize(files))
            sound.m_Device = audio;
        sound.m_FileSystem = files;
        sound.m_RegexMatch = &MatchesSomewhere;
        sound.m_DrawDebugText =
            [environment = m_Environment.get()](const std::string& text, const color& value, float scale)
        { environment->DrawDebugText(text, value, scale); };
        CSoundManager::CreateInstance();
        // The layer above starts last, so it finds the scene and sound records already filled.
        m_Above->Start();
    }

    // The root's order of shutdown.
    ~CStartedSceneServices()
    {
        // The callbacks run before anything is taken down, so they can still reach the services
        // through the records.
        m_Environment->RunShutdownCallbacks();
        CXMLNodeEx::ReleaseKeptNodes();
        SSceneServices& services = SceneServices();
        CSoundManager::ReleaseInstance();
        // The device stays in the record until the services above have stopped (the music fades out on it).
        SSoundServices& sound = SoundServices();
        // Moving the device out lets the whole sound record be reset in one assignment; the device
        // then goes back for the layer's Stop. The local pointer keeps it for Finalize.
        std::shared_ptr<IAudioDevice> device = std::move(sound.m_Device);
        sound = {};
        sound.m_Device = device;
        m_Above->Stop();
        if (device)
            device->Finalize();
        sound.m_Device.reset();
        services.m_Config.reset();
        services.m_FileSystem.reset();
        services.m_LocaleSystem.reset();
        services.m_Input.reset();
        services.m_CurveManager.reset();
        services.m_Cursor.reset();
        services.m_RegexMatch = nullptr;
        CEffectManager::Release();
        // Finalize is called explicitly because dropping the record's pointer would not end a
        // renderer that something else still shares. The check covers a start that stopped before
        // the renderer was made.
        if (services.m_Renderer)
            services.m_Renderer->Finalize();
        services.m_Renderer.reset();
        // Outstanding work is waited for before the loader is let go, and before the atlases are
        // cleared below.
        if (services.m_IOManager)
            services.m_IOManager->WaitUntilIdle();
        services.m_IOManager.reset();
        if (services.m_AtlasManager)
            services.m_AtlasManager->Clear();
        services.m_AtlasManager.reset();
        services.m_JSONManager.reset();
        services.m_Host = nullptr;
        // The registry is emptied while the environment and the platform host are still set, and
        // only then are the plain pointers to them nulled.
        CObjectRegistry::Get().Clear();
        services.m_Environment = nullptr;
        ReflectionServices().m_Environment = nullptr;
        SetPlatformHost(nullptr);
    }

    CRootlessEnvironment& Environment() { return *m_Environment; }

private:
    // Members are destroyed in reverse order, so the environment's owner here lets go of it before
    // the layer it refers to is destroyed. Keep this declaration order.
    std::unique_ptr<IServicesAboveScene> m_Above;
    CTestHost m_Host;
    std::shared_ptr<CRootlessEnvironment> m_Environment;
};

// Null before the first SetUp and again after the first TearDown; both the environments and the
// listener scopes use it to tell whether services exist.
std::unique_ptr<CStartedSceneServices> g_Started;

// One registered environment with its own hooks; the started services are shared through
// g_Started. If A and B are registered in that order, A's SetUp starts the services and B's finds
// them; B's TearDown comes first and releases them, and A's reset then does nothing.
class CSceneEnvironment final : public ::testing::Environment
{
public:
    CSceneEnvironment(SEngineSetup setup, std::function<std::unique_ptr<IServicesAboveScene>()> above)
        : m_Setup(std::move(setup)), m_Above(std::move(above))
    {
    }

    void SetUp() override
    {
        // The content folder is prepared for each environment, but only the one that starts the
        // services passes its path on to them.
        const std::filesystem::path content = PrepareContentFolder(m_Setup);
        if (!g_Started)
        {
            // The object is stored before Start runs, so a start that fails halfway still leaves
            // something for TearDown to release. A later environment's factory for the layer above
            // is not called.
            g_Started = std::make_unique<CStartedSceneServices>(m_Above ? m_Above() : nullptr);
            g_Started->Start(content);
            // A fatal assertion leaves only the function it stands in, so the failure has to be
            // checked here to keep m_AfterStart from running on half-started services.
            if (::testing::Test::HasFatalFailure())
                return;
        }
        // Also runs for an environment that found the services running.
        if (m_Setup.m_AfterStart)
            m_Setup.m_AfterStart();
    }

    void TearDown() override
    {
        // Called ahead of the reset, so that the hook comes before this environment's release of
        // the services.
        if (m_Setup.m_BeforeFinalize)
            m_Setup.m_BeforeFinalize();
        g_Started.reset();
    }

private:
    SEngineSetup m_Setup;
    std::function<std::unique_ptr<IServicesAboveScene>()> m_Above;
};
} // namespace

CEditorModeListenerScope::CEditorModeListenerScope(IEditorModeListner& listener)
{
    // Without started services the scope records a non-fatal failure and changes nothing. A fatal
    // assertion cannot be used in a constructor, as it returns a value.
    if (!g_Started)
    {
        ADD_FAILURE() << "no scene environment has started";
        return;
    }
    // Scopes nest: with listener X in an outer scope and Y in an inner one, the inner scope
    // remembers X and restores it, and the outer one then restores what it found. They must
    // therefore end in reverse order.
    m_Previous = std::exchange(g_Started->Environment().EditorListener(), &listener);
}

CEditorModeListenerScope::~CEditorModeListenerScope()
{
    // The services may have been released while the scope lived, in which case there is no pointer
    // left to restore.
    if (g_Started)
        g_Started->Environment().EditorListener() = m_Previous;
}

::testing::Environment* AddSceneEnvironment(SEngineSetup setup,
                                            std::function<std::unique_ptr<IServicesAboveScene>()> above)
{
    // GoogleTest takes ownership of the environment and deletes it, so callers must not delete the
    // returned pointer. Registration starts nothing; that waits for SetUp.
    return ::testing::AddGlobalTestEnvironment(new CSceneEnvironment(std::move(setup), std::move(above)));
}
} // namespace Tovra::Test
