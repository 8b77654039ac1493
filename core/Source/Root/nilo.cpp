#include "core/Source/Root/nilo.h"

#include <algorithm>
#include <ctime>

#include "core/Source/Achievements/CEventReporter.h"
#include "core/Source/Atlas/CNiloAtlasManager.h"
#include "core/Source/Audio/CSoundManager.h"
#include "core/Source/Audio/IAudioDevice.h"
#include "core/Source/Audio/Music/CMusicManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/Base/NiloEnums.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Base/NiloString.h"
#include "core/Source/BuildSettings/CResourceInformationManager.h"
#include "core/Source/BuildSettings/CTextureInformationManager.h"
#include "core/Source/SchemaAndProperty/CSchemaSelection.h"
#include "core/Source/ScreenshotGenerator/CScreenshotGenerator.h"
#include "core/Source/Config/CConfig.h"
#include "core/Source/Console/IInGameConsole.h"
#include "core/Source/Cursor/CCursor.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/Curves/CCurveManager.h"
#include "core/Source/FeaturePack/IFeaturePack.h"
#include "core/Source/SchemaAndProperty/CDropDownList.h"
#include "core/Source/FileSystem/CFileSystem.h"
#include "core/Source/FileSystem/IFileSystemEnvironment.h"
#include "core/Source/GameObjects/CGameGestureQuestions.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/IOManager/IIOManager.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/JSON/CJSONManager.h"
#include "core/Source/LoadInfo/CLoadInfo.h"
#include "core/Source/Localization/CLocaleSystem.h"
#include "core/Source/Localization/ILocaleEnvironment.h"
#include "core/Source/Particles/CEffectInstance2D.h"
#include "core/Source/Particles/CEffectManager.h"
#include "core/Source/Particles/ParticleEffectFiles.h"
#include "core/Source/Porting/CPortingManager.h"
#include "core/Source/Porting/IDeviceTypeInfo.h"
#include "core/Source/Porting/NiloServices.h"
#include "core/Source/Porting/ResourceResolution.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CConsoleCommands.h"
#include "core/Source/RTTI/CObjectRegistry.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/CRttiClass.h"
#include "core/Source/RTTI/ReflectionServices.h"
#include "core/Source/Root/CmdExec.h"
#include "core/Source/Root/IObjectLibrary.h"
#include "core/Source/Root/IUrlHandler.h"
#include "core/Source/Root/NiloRegex.h"
#include "core/Source/Widgets/WidgetClasses.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "core/Source/XMLParser/CXMLSaxParser.h"
#include "newrenderer/Source/Helpers/CNiloImageParser.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "newrenderer/Source/Interfaces/IGfxRendererEnvironment.h"
#include "newrenderer/Source/ResourceManagers/CGfxFontManager.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Host/LowLevelInput.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "platform/Source/Platform/StringUtils.h"
#include "platform/Source/Profiler/Profiler.h"
#include "platform/Source/Threads/CriticalSection.h"

#ifndef TOVRA_BUILD_NUMBER
#define TOVRA_BUILD_NUMBER "0"
#endif

namespace Tovra
{
namespace
{
const char kSettingStartupProject[] = "STARTUP_PROJECT";
const char kSettingUseAtlas[] = "UseAtlas";
const char kSettingRendererType[] = "RendererType";
const char kSettingRootPaths[] = "FileSystem.RootPaths";
const char kSettingLanguage[] = "CURRENT_LANGUAGE";
const char kSettingNoSound[] = "NO_SOUND";
const char kSettingNoMusic[] = "NO_MUSIC";
const char kSettingLocalizeTest[] = "LOCALIZE_TEST";
const char kSettingLocalizeTestLanguages[] = "LOCALIZE_TEST_LANG";
const char kSettingFontFile[] = "FONT_FILE";
const char kDefaultFontFile[] = "fonts.nilofont";
// The printable ASCII range a font added by hand always covers.
const uint32_t kFirstAsciiCharacter = 32;
const uint32_t kLastAsciiCharacter = 126;
const char kBinaryProjectExtension[] = ".nilobinproj";
const char kProjectClassName[] = "CProject";
// The priority with which the root asks for the system cursor while the application is inactive.
const int32_t kActivationCursorPriority = 650000;

// The root and its host, and every process-wide service the root hands out. The accessors give copies, so
// that shutdown can release each service by dropping the one reference it holds.
// The services every layer reaches are held in the scene services record itself (SceneServices.h): the
// names below are its entries, so filling and emptying one here is what the layers see.
CNilo* g_Root = nullptr;
IHost*& g_Host = SceneServices().m_Host;
std::shared_ptr<IFileSystem>& g_FileSystem = SceneServices().m_FileSystem;
std::shared_ptr<ILocaleSystem>& g_LocaleSystem = SceneServices().m_LocaleSystem;
std::shared_ptr<IConfig>& g_Config = SceneServices().m_Config;
std::shared_ptr<IInput>& g_Input = SceneServices().m_Input;
std::shared_ptr<ICursor>& g_Cursor = SceneServices().m_Cursor;
std::shared_ptr<CCurveManager>& g_CurveManager = SceneServices().m_CurveManager;
std::shared_ptr<IIOManager>& g_RootIOManager = SceneServices().m_IOManager;
std::shared_ptr<CTextureInformationManager> g_TextureInformationManager;
std::shared_ptr<CResourceInformationManager> g_ResourceInformationManager;
// The root keeps the reporter as its own class for its callers; the record holds the same object.
std::shared_ptr<CEventReporter> g_EventReporter;
std::shared_ptr<ISoundManager>& g_SoundManager = SoundServices().m_SoundManager;
std::shared_ptr<CNiloAtlasManager> g_AtlasManager;
std::shared_ptr<IJSONManager>& g_JSONManager = SceneServices().m_JSONManager;
std::shared_ptr<IGfxRenderer>& g_Renderer = SceneServices().m_Renderer;
std::shared_ptr<IAudioDevice>& g_Audio = SoundServices().m_Device;
// The console commands of the root ("help") and of the game, registered while the root runs.
std::unique_ptr<CConsoleCommands> g_RootCommands;
std::unique_ptr<CConsoleCommands> g_GameCommands;

struct SObjectsLibraryEntry
{
    void* m_Module = nullptr;
    std::shared_ptr<IObjectLibrary> m_Library;
};
std::vector<SObjectsLibraryEntry> g_ObjectsLibraries;

std::vector<ShutdownCallback> g_ShutdownCallbacks;
// Named nodes of CNilo::RegisterNamedNode. Held weakly: the table must not keep documents alive.
std::vector<std::pair<std::string, std::weak_ptr<IXMLNode>>> g_NamedNodes;
std::string g_LastErrorReason;
// Project hierarchies own themselves until finalised; one its project never closed is finalised at shutdown.
std::vector<std::weak_ptr<CHierarchy>> g_ProjectHierarchies;

CriticalSection& RootLock()
{
    static CriticalSection lock;
    return lock;
}

// The text after the last "." that follows the last folder separator; empty when there is none.
std::string ExtensionAfterLastDot(const std::string& name)
{
    const size_t separator = name.find_last_of("/\\");
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return {};
    return name.substr(dot + 1);
}

// The start-up project's document as the pre-read parsed it, kept for the load that follows: the file is
// read and parsed once. It stands for the file only while the file system still finds the same file (the
// same place and size); the load takes it, and any other load or the root's shutdown drops it.
struct SParsedProject
{
    std::string m_FileName;
    std::string m_FullPath;
    uint32_t m_Size = 0;
    std::shared_ptr<CXMLNodeEx> m_Document;
};
SParsedProject g_ParsedProject;

// Whether CHierarchy::Load reads this file as XML: not when its binary twin is there.
bool IsReadAsXml(IFileSystem& fileSystem, const std::string& fileName)
{
    const std::string binaryName = CHierarchy::GetBinaryFileName(fileName);
    return binaryName.empty() || !fileSystem.FileExists(binaryName);
}

// The kept document when it is the one of this file as the file system finds it now; taken either way.
std::shared_ptr<CXMLNodeEx> TakeParsedProject(IFileSystem& fileSystem, const std::string& fileName)
{
    SParsedProject parsed = std::move(g_ParsedProject);
    g_ParsedProject = {};
    if (!parsed.m_Document || parsed.m_FileName != fileName ||
        fileSystem.GetFullPath(fileName) != parsed.m_FullPath ||
        fileSystem.GetFileSize(fileName) != parsed.m_Size)
        return nullptr;
    return std::move(parsed.m_Document);
}

enum class EProjectRead
{
    Loaded,
    NotAProject,
    SeveralProjects,
    Failed,
};

// Builds the project hierarchy from the file (the binary form when asked). Its root must be the one
// CProject object of the tree; anything else is refused and the hierarchy finalised. A read for the root's
// own values (rootOnly) makes, from the XML form, the root alone: a file with a second project inside is
// refused by the full read that follows it. Given document, an XML read is made from the one it holds, or
// parses the file into it for a later read to be made from.
EProjectRead ReadProjectFile(IFileSystem* fileSystem, const std::string& fileName, bool binary, bool rootOnly,
                             std::shared_ptr<CProject>& project,
                             std::shared_ptr<CXMLNodeEx>* document = nullptr)
{
    project.reset();
    if (!fileSystem)
        return EProjectRead::Failed;
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    SHierarchyLoadParams params;
    params.m_TopObjectsOnly = rootOnly;
    if (binary)
    {
        hierarchy->LoadFromStream(fileName, true, nullptr);
    }
    else if (document != nullptr && (*document || IsReadAsXml(*fileSystem, fileName)))
    {
        // CHierarchy::Load's XML read, keeping the document for the read that follows.
        hierarchy->SetName(ExtractFileTitle(fileName));
        hierarchy->LoadXmlFile(fileName, true, &params, document);
    }
    else
    {
        hierarchy->Load(fileName, true, &params);
    }
    CHierarchyObject* root = hierarchy->GetRootPtr();
    if (root == nullptr)
    {
        TV_LOG_ERROR(1, "Failed to load hierarchy: %s,", fileName.c_str());
        hierarchy->Finalize();
        return EProjectRead::Failed;
    }
    uint32_t count = 0;
    std::shared_ptr<CProject> found;
    if (root != nullptr)
    {
        std::vector<std::shared_ptr<CHierarchyObject>> objects;
        root->CollectSubtree(objects);
        for (const std::shared_ptr<CHierarchyObject>& object : objects)
        {
            if (object->GetTypeInfo()->GetName() == kProjectClassName)
                ++count;
        }
        if (root->GetTypeInfo()->GetName() == kProjectClassName)
            found = root->GetSelfAs<CProject>();
    }
    if (!found || count != 1)
    {
        hierarchy->Finalize();
        return found ? EProjectRead::SeveralProjects : EProjectRead::NotAProject;
    }
    found->SetFileName(fileName);
    g_ProjectHierarchies.push_back(hierarchy);
    project = found;
    return EProjectRead::Loaded;
}
} // namespace

// What the file system, the locale system and the porting manager need of the root, answered from the
// services the root holds at the time of the question.
class CNilo::CEnvironment final : public IFileSystemEnvironment,
                                  public IPortingEnvironment,
                                  public IFontScriptEnvironment,
                                  public IResourceResolveEnvironment,
                                  public ISceneEnvironment,
                                  public IReflectionEnvironment,
                                  public IGfxRendererEnvironment
{
public:
    explicit CEnvironment(CNilo& root) : m_Root(root) {}

    // The package builder's question: until a gather or a used-texture list told the report anything, every
    // file counts as used, or a package built first would lose every picture, sound and movie.
    bool IsResourceKnown(const std::string& name) override
    {
        const std::shared_ptr<CResourceInformationManager>& report = g_ResourceInformationManager;
        if (!report || !report->HoldsInformation())
            return true;
        // Textures are kept lower-cased; the content's names may be in any letter case.
        return report->IsResourceUsed(name) || report->IsResourceUsed(ToLowerAsciiCopy(name));
    }

    // The scene's questions.
    bool IsCurrentDevice(const std::string& name) override { return IsDeviceNamed(m_Root.GetDevice().get(), name); }
    std::vector<std::string> GetDeviceNames(int32_t platform) override
    {
        std::shared_ptr<IPortingManager> porting = m_Root.GetPortingManager();
        return porting ? DeviceNamesOfPlatform(*porting, platform) : std::vector<std::string>{};
    }
    bool IsSceneZoomEnabled() override
    {
        std::shared_ptr<IPortingManager> porting = m_Root.GetPortingManager();
        return !porting || porting->IsSceneZoomEnabled();
    }
    void SetCreationFlag(bool on) override { m_Root.SetCreationFlag(on); }
    bool GetCreationFlag() override { return m_Root.GetCreationFlag(); }
    vec2 GetDragOffset() override
    {
        std::shared_ptr<IPortingManager> porting = m_Root.GetPortingManager();
        return porting ? porting->GetDragOffset() : vec2{0.0f, 0.0f};
    }
    const char* GetDeviceValue(const char* key) override
    {
        std::shared_ptr<IDeviceTypeInfo> device = m_Root.GetDevice();
        return device ? device->GetValue(key) : nullptr;
    }
    std::shared_ptr<IDeviceTypeInfo> FindDeviceByName(const std::string& name) override
    {
        std::shared_ptr<IPortingManager> porting = m_Root.GetPortingManager();
        return porting ? porting->FindDeviceByName(name.c_str()) : nullptr;
    }
    std::shared_ptr<ILoadInfo> GetLoadInfo(bool readyOnly) override { return m_Root.GetLoadInfo(readyOnly); }
    IEditorModeListner* GetEditorModeDispatcher() override { return m_Root.GetEditorModeDispatcher(); }
    void SetApplicationActive(bool active) override { m_Root.SetApplicationActive(active); }
    float GetScreenDPI() override { return m_Root.GetScreenDPI(); }
    void RegisterShutdownCallback(void (*callback)()) override { Tovra::RegisterShutdownCallback(callback); }
    bool IsDebugFlagSet(uint32_t mask) override { return Tovra::IsDebugFlagSet(mask); }
    void DrawDebugText(const std::string& text, const color& value, float scale) override
    {
        if (g_Renderer)
            g_Renderer->DrawDebugText(text, value, scale);
    }
    bool ResolveMovieFile(const std::string& name, std::string& result, int32_t mode) override
    {
        return m_Root.ResolveMovieFile(name, result, mode);
    }
    bool ResolveResourceFile(const std::string& name, std::vector<std::string>& files) override
    {
        return m_Root.ResolveResourceFile(name, files);
    }

    // The renderer's questions.
    std::shared_ptr<IFileSystem> GetEngineFileSystem() override { return g_FileSystem; }
    std::shared_ptr<INiloAtlasManager> GetEngineAtlasManager() override { return g_AtlasManager; }
    std::shared_ptr<INiloImageParser> CreateImageParser() override { return m_Root.CreateImageParser(); }
    bool FindFont(const std::string& name, SFontDefinition& definition) override
    {
        return m_Root.GetFontSettings(name, definition);
    }
    bool FindFontCharacters(const SFontDefinition& definition, int32_t genSize,
                            CCharacterSet& characters) override
    {
        return m_Root.GetFontCharacters(definition.m_Source, genSize, characters);
    }

    // Reflection's questions.
    int32_t FindResourceGroup(const std::vector<std::string>& candidates) override
    {
        std::shared_ptr<IPortingManager> porting = m_Root.GetPortingManager();
        return porting ? porting->FindGroupIndex(candidates) : -1;
    }
    std::shared_ptr<CRttiClass> GetConsoleObject() override { return GetConsoleCurrentObject(); }

    // Shared by the file system, the font scripts, resource resolution and the scene.
    IFileSystem* GetFileSystem() override { return g_FileSystem.get(); }

    IConfig* GetConfig() override { return g_Config.get(); }
    bool IsEditorMode() override { return m_Root.IsEditorMode(); }
    int32_t GetPlatform() override { return m_Root.GetPlatform(); }
    std::string GetDeviceName() override
    {
        std::shared_ptr<IDeviceTypeInfo> device = m_Root.GetDevice();
        const char* name = device ? device->GetName() : nullptr;
        return name != nullptr ? name : std::string();
    }
    void SetLastErrorReason(const std::string& reason) override { Tovra::SetLastErrorReason(reason); }
    bool RegexMatch(const std::string& pattern, const std::string& text) override
    {
        return m_Root.RegexMatch(pattern, text);
    }
    bool GetJsonString(const std::string& name, std::string& value) override
    {
        return g_JSONManager && g_JSONManager->GetString(name, value);
    }
    bool LoadLoadInfo(const std::shared_ptr<IStreamReader>& stream) override
    {
        return m_Root.m_LoadInfo && m_Root.m_LoadInfo->Load(stream);
    }
    bool IsLoadInfoLoaded() override { return m_Root.m_LoadInfo && m_Root.m_LoadInfo->IsLoaded(); }
    std::vector<std::string> GetLoadInfoPackages() override
    {
        return m_Root.m_LoadInfo ? m_Root.m_LoadInfo->GetPackages() : std::vector<std::string>();
    }
    std::vector<std::string> GetLoadInfoLocPackages() override
    {
        return m_Root.m_LoadInfo ? m_Root.m_LoadInfo->GetLocPackages() : std::vector<std::string>();
    }
    std::map<std::string, std::vector<std::string>> GetLoadInfoLanguagePackages() override
    {
        return m_Root.m_LoadInfo ? m_Root.m_LoadInfo->GetLanguagePackages()
                                 : std::map<std::string, std::vector<std::string>>();
    }

    // Shared by the porting manager and resource resolution.
    std::shared_ptr<IDeviceTypeInfo> GetDevice() override { return m_Root.GetDevice(); }
    // No profile carries a handedness yet, so every player counts as right-handed.
    bool IsLeftHanded() override { return false; }

    void GetLocalizedCharacters(CCharacterSet& characters) override
    {
        if (g_LocaleSystem)
            g_LocaleSystem->GetUsedCharacters(characters);
    }
    std::string GetFontFileSetting() override
    {
        std::string file = kDefaultFontFile;
        if (g_Config)
            g_Config->GetString(kSettingFontFile, file);
        return file;
    }
    bool IsLocalizeTest() override { return m_Root.m_LocalizeTest.m_Enabled; }
    std::vector<std::string> GetLocalizeTestLanguages() override { return m_Root.m_LocalizeTest.m_Languages; }
    bool IsUseAtlas() override { return m_Root.m_LocalizeTest.m_UseAtlas; }

    bool GetEffectTextures(const std::string& name, std::vector<std::string>& textures) override
    {
        std::shared_ptr<CEffectManager> manager = CEffectManager::GetInstance();
        std::shared_ptr<CEffectInstance2D> effect = manager ? manager->GetEffect(name, true) : nullptr;
        if (!effect)
            return false;
        for (const SEmitterDescriptor& emitter : effect->m_Emitters)
            textures.push_back(emitter.m_Texture);
        return true;
    }

    bool IsLoadInfoReady() override { return m_Root.GetLoadInfo(true) != nullptr; }
    int32_t GetLoadInfoMovieFormat() override
    {
        std::shared_ptr<ILoadInfo> loadInfo = m_Root.GetLoadInfo(true);
        return loadInfo ? loadInfo->GetMovieFormat() : -1;
    }

private:
    CNilo& m_Root;
};

namespace
{
class CLocaleEnvironment final : public ILocaleEnvironment
{
public:
    bool FileExists(const std::string& name) override
    {
        return g_FileSystem && g_FileSystem->FileExists(name);
    }
    std::shared_ptr<IStreamReader> OpenFile(const std::string& name) override
    {
        return g_FileSystem ? g_FileSystem->OpenStream(name) : nullptr;
    }
    std::shared_ptr<IStreamWriter> WriteFile(const std::string& name, const std::string& folder,
                                             uint32_t flags) override
    {
        return g_FileSystem ? g_FileSystem->WriteStream(name, folder, flags) : nullptr;
    }
    std::string GetLanguage() override { return g_FileSystem ? g_FileSystem->GetLanguage() : std::string(); }
    void SetLanguage(const std::string& code) override
    {
        if (g_FileSystem)
            g_FileSystem->SetLanguage(code);
    }
    IJSONManager* GetJSONManager() override { return g_JSONManager.get(); }
    bool GetLocalizationTest(std::vector<std::string>& languages) override
    {
        CNilo* root = CNilo::Peek();
        if (!root || !root->GetLocalizeTestSettings().m_Enabled)
            return false;
        languages = root->GetLocalizeTestSettings().m_Languages;
        return true;
    }
    std::vector<std::string> GetDefaultDictionaries() override
    {
        std::vector<std::string> dictionaries;
        CNilo* root = CNilo::Peek();
        // A prepared build names the dictionaries its set ships; the device's list is for loose content.
        if (const std::shared_ptr<ILoadInfo> loadInfo = root ? root->GetLoadInfo(true) : nullptr)
            return loadInfo->GetTextFiles();
        if (root && root->GetPortingManager())
            SplitString(root->GetPortingManager()->GetDictionaries(), dictionaries, ";", true, true);
        return dictionaries;
    }
    std::string GetOutFolder() override { return WideToUtf8(Tovra::GetOutFolder()); }
};

// Releases what start-up built, in the order shutdown fixes; also the way out of a failed start-up, so that
// no service (and none of their threads) outlives the root. Called under the root lock.
void ReleaseServices()
{
    TV_LOG_INFO(1, "Tovra finalization");
    // Callbacks may register further callbacks; those run too, in order.
    for (size_t i = 0; i < g_ShutdownCallbacks.size(); ++i)
        g_ShutdownCallbacks[i]();
    g_ShutdownCallbacks.clear();
    // Removed XML children were kept for callers holding plain pointers; none may use them past this point.
    CXMLNodeEx::ReleaseKeptNodes();

    CSoundManager::ReleaseInstance();
    // The device stays in the record until the music has stopped and the hierarchies are finalised.
    SSoundServices& sound = SoundServices();
    std::shared_ptr<IAudioDevice> device = std::move(sound.m_Device);
    sound = {};
    sound.m_Device = std::move(device);
    // Stops the music with its fade, then empties the record's entry.
    CMusicManager::Finalize();
    for (const std::weak_ptr<CHierarchy>& entry : g_ProjectHierarchies)
    {
        if (std::shared_ptr<CHierarchy> hierarchy = entry.lock(); hierarchy && !hierarchy->IsFinalizing())
            hierarchy->Finalize();
    }
    g_ProjectHierarchies.clear();
    g_ParsedProject = {};
    CProfileManager::ReleaseInstance();
    IAudioDevice::Destroy();
}
} // namespace

// ---- Editor-mode dispatcher ------------------------------------------------------------------------------

void CEditorModeDispatcher::DropExpired()
{
    m_Listeners.erase(std::remove_if(m_Listeners.begin(), m_Listeners.end(),
                                     [](const std::weak_ptr<IEditorModeListner>& entry)
                                     { return entry.expired(); }),
                      m_Listeners.end());
}

void CEditorModeDispatcher::AddListener(const std::shared_ptr<IEditorModeListner>& listener)
{
    DropExpired();
    if (!listener)
        return;
    for (const std::weak_ptr<IEditorModeListner>& entry : m_Listeners)
    {
        if (entry.lock() == listener)
            return;
    }
    m_Listeners.push_back(listener);
}

void CEditorModeDispatcher::RemoveListener(const std::shared_ptr<IEditorModeListner>& listener)
{
    DropExpired();
    m_Listeners.erase(std::remove_if(m_Listeners.begin(), m_Listeners.end(),
                                     [&](const std::weak_ptr<IEditorModeListner>& entry)
                                     { return entry.lock() == listener; }),
                      m_Listeners.end());
}

template <class TCall>
void CEditorModeDispatcher::Forward(bool structural, const TCall& call)
{
    if (structural && m_Suspended)
        return;
    for (size_t i = 0; i < m_Listeners.size(); ++i)
    {
        if (std::shared_ptr<IEditorModeListner> listener = m_Listeners[i].lock())
            call(*listener);
    }
}

void CEditorModeDispatcher::OnObjectDestroyed(const std::shared_ptr<CHierarchyObject>& object)
{
    Forward(true, [&](IEditorModeListner& listener) { listener.OnObjectDestroyed(object); });
}

void CEditorModeDispatcher::OnObjectAdded(const std::shared_ptr<CHierarchyObject>& object)
{
    Forward(true, [&](IEditorModeListner& listener) { listener.OnObjectAdded(object); });
}

void CEditorModeDispatcher::OnObjectPropertyChanged(const std::shared_ptr<CHierarchyObject>& object,
                                                    const std::shared_ptr<IProperty>& property)
{
    Forward(true, [&](IEditorModeListner& listener) { listener.OnObjectPropertyChanged(object, property); });
}

void CEditorModeDispatcher::OnParentChanged(const std::shared_ptr<CHierarchyObject>& object,
                                            const std::shared_ptr<CHierarchyObject>& parent,
                                            const std::shared_ptr<CHierarchy>& hierarchy)
{
    Forward(true, [&](IEditorModeListner& listener) { listener.OnParentChanged(object, parent, hierarchy); });
}

void CEditorModeDispatcher::OnObjectMovedUp(const std::shared_ptr<CHierarchyObject>& object)
{
    Forward(true, [&](IEditorModeListner& listener) { listener.OnObjectMovedUp(object); });
}

void CEditorModeDispatcher::OnObjectMovedDown(const std::shared_ptr<CHierarchyObject>& object)
{
    Forward(true, [&](IEditorModeListner& listener) { listener.OnObjectMovedDown(object); });
}

void CEditorModeDispatcher::OnObjectNameChanged(const std::shared_ptr<CHierarchyObject>& object)
{
    Forward(true, [&](IEditorModeListner& listener) { listener.OnObjectNameChanged(object); });
}

void CEditorModeDispatcher::OnEditorMessage(int32_t kind, const std::string& title,
                                            const std::string& message)
{
    Forward(false, [&](IEditorModeListner& listener) { listener.OnEditorMessage(kind, title, message); });
}

// ---- Start-up and shutdown -------------------------------------------------------------------------------

CNilo::CNilo() : m_Environment(std::make_unique<CEnvironment>(*this))
{
    m_FontScript = std::make_unique<CFontScript>(m_Environment.get());
}

CNilo::~CNilo()
{
    TV_LOG_WARNING(2, "Destroying Tovra core");
    TV_LOG_INFO(2, "  List of unfreed objects:");
    TV_LOG_INFO(3, "Tovra core destroying finished");
}

CNilo* CNilo::Nilo()
{
    if (!g_Root)
        TV_LOG_ERROR(1, "Try to get INilo before initialization");
    return g_Root;
}

CNilo* CNilo::Peek()
{
    return g_Root;
}

bool CNilo::IsRunning()
{
    return g_Root != nullptr;
}

INilo* CNilo::Initialize(const SInitParams& params)
{
    SetPlatformHost(params.m_Host);

    TV_LOG_INFO(0, "Build stamp:         %s %s", __DATE__, __TIME__);
    TV_LOG_INFO(0, "Build architecture:  %s", sizeof(void*) == 8 ? "64-bit" : "32-bit");
    TV_LOG_INFO(0, "Build number:        %s", TOVRA_BUILD_NUMBER);
    TV_LOG_INFO(0, "System:              %s", GetSystemName());
    TV_LOG_INFO(0, "System version:      %s", GetOSVersionString().c_str());
    TV_LOG_INFO(0, "Device:              %s", GetDeviceName());
    TV_LOG_INFO(0, "Device architecture: %s", GetDeviceArchitecture().c_str());

    TV_LOG_INFO(3, "BuildClasses");
    if (CRTTISystem* registry = CRTTISystem::Get())
        registry->_RegisterStaticTypes();
    TV_LOG_INFO(3, "BuildClasses Done");

    ScopedLock lock(RootLock());
    if (g_Root)
    {
        TV_LOG_WARNING(3, "Tovra core is already initialized");
        return g_Root;
    }

    TV_LOG_INFO(1, "Tovra initialization");
    NiloSeedRandomAtStartup();

    g_Root = new CNilo();
    CNilo& root = *g_Root;
    SceneServices().m_Environment = root.m_Environment.get();
    ReflectionServices().m_Environment = root.m_Environment.get();
    g_Host = params.m_Host;
    g_RootCommands = std::make_unique<CConsoleCommands>("engine root");
    exec::RegisterCommands(*g_RootCommands);
    g_GameCommands = std::make_unique<CConsoleCommands>("game");
    CProjectCommands::RegisterCommands(*g_GameCommands);
    SetScreenshotTourStarter(&CScreenshotGenerator::Start);
    root.m_EditorMode = params.m_EditorMode != 0;
    root.m_DeviceForced = params.m_DeviceForced != 0;
    root.m_DebugMode = params.m_DebugMode;
    if (root.m_DebugMode)
        SetDebugFlags(kDebugModeFlag);
    else
        ClearDebugFlags(kDebugModeFlag);
    CObjectRegistry::Get().Clear();

    if (params.m_WindowWidth > 0.0f && params.m_WindowHeight > 0.0f)
    {
        root.m_WindowWidth = static_cast<int32_t>(params.m_WindowWidth + 0.5f);
        root.m_WindowHeight = static_cast<int32_t>(params.m_WindowHeight + 0.5f);
    }

    std::shared_ptr<IPortingManager> portingManager = root.GetPortingManager();
    root.SetDevice(ChooseStartupDevice(*portingManager, params.m_DeviceName));
    const bool lowResources = DecideLowResources(params.m_LowResourcesMode, root.m_Device.get(),
                                                 params.m_WindowWidth, params.m_WindowHeight);

    g_Config = std::make_shared<CConfig>(params.m_ConfigName ? params.m_ConfigName : "");
    root.ApplyConfigDefaults();
    for (const std::pair<const char*, const char*>& option : params.m_Options)
    {
        if (option.first && option.second)
            g_Config->SetString(option.first, option.second);
    }
    if (params.m_Language)
        g_Config->SetString(kSettingLanguage, params.m_Language);
    if (params.m_RendererType)
        g_Config->SetString(kSettingRendererType, params.m_RendererType);
    if (params.m_RootPaths)
        g_Config->SetString(kSettingRootPaths, params.m_RootPaths);
    const std::pair<const char*, int32_t> integerOptions[] = {
        {"USE_SAVE", params.m_UseSave},
        {kSettingNoMusic, params.m_NoMusic},
        {kSettingNoSound, params.m_NoSound},
        {"FAKE_DE", params.m_FakeDE},
        {kSettingUseAtlas, params.m_UseAtlas},
        {"LONG_DICT", params.m_LongDict},
        {"GENERATE_SNAPSHOTS", params.m_GenerateSnapshots},
    };
    for (const std::pair<const char*, int32_t>& option : integerOptions)
    {
        if (option.second >= 0)
            g_Config->SetInt(option.first, option.second);
    }

    g_RootIOManager = Tovra::GetIOManager();
    root.m_LoadInfo = std::make_shared<CLoadInfo>();
    // "game.json" ships beside the executable, wherever the game is started from.
    const std::string gameJson = params.m_GameJsonPath != nullptr ? std::string(params.m_GameJsonPath)
                                                                  : GetExecutableFolderUtf8() + "game.json";
    g_JSONManager =
        std::make_shared<CJSONManager>(gameJson,
                                       []()
                                       {
                                           CNilo* current = CNilo::Peek();
                                           return current ? current->GetLanguage() : std::string();
                                       });

    g_FileSystem = std::make_shared<CFileSystem>(root.m_Environment.get());
    if (!g_FileSystem->Initialize(true, lowResources))
    {
        // Nothing started here may outlive the failure: the host ends the process next, and a service left
        // behind would be torn down by static destruction in no particular order, its threads unjoined.
        const std::string reason = GetLastErrorReason();
        FinalizeLocked();
        SetLastErrorReason(reason);
        return nullptr;
    }

    std::string startupProject = params.m_StartupProject ? params.m_StartupProject : "";
    if (!g_Config->GetString(kSettingStartupProject, startupProject) || startupProject.empty())
    {
        startupProject = g_FileSystem->GetProjectFileName();
        g_Config->SetString(kSettingStartupProject, startupProject);
    }

    if (params.m_SimulatedBuild && root.m_LoadInfo)
        TV_LOG_INFO(1, "Simulation of build %s failed", params.m_SimulatedBuild);

    g_Input = IInput::Create();
    g_Cursor = std::make_shared<CCursor>();
    g_CurveManager = CCurveManager::GetInstance();
    g_CurveManager->Load();
    g_TextureInformationManager = CTextureInformationManager::GetInstance();
    g_ResourceInformationManager = CResourceInformationManager::Create();
    CResourceInformationManager::SetProjectLoader([](const std::string& file)
                                                  { return g_Root ? g_Root->LoadProject(file, 0, 0) : nullptr; });

    root.ReadLocalizeTestSettings();

    g_LocaleSystem = CLocaleSystem::Create(std::make_shared<CLocaleEnvironment>());
    CEffectManager::Create();
    // The atlases ask for the settings, the file system and the load information at each load, so a
    // language change or a reloaded load information is seen without telling them.
    SAtlasSources atlasSources;
    atlasSources.config = []() { return g_Config; };
    atlasSources.fileSystem = []() -> std::shared_ptr<IFileSystem> { return g_FileSystem; };
    atlasSources.readyPackages = []() -> std::optional<SAtlasPackages>
    {
        const std::shared_ptr<ILoadInfo> loadInfo = g_Root ? g_Root->GetLoadInfo(true) : nullptr;
        if (!loadInfo)
            return std::nullopt;
        return SAtlasPackages{loadInfo->GetPackages(), loadInfo->GetLocPackages()};
    };
    g_AtlasManager = std::make_shared<CNiloAtlasManager>(std::move(atlasSources));
    g_AtlasManager->Initialize();
    SceneServices().m_AtlasManager = g_AtlasManager;

    TouchEngineClasses();
    if (!startupProject.empty())
        root.PreReadStartupProject(startupProject, 0);
    if (params.m_ApplicationId && g_Host)
        g_Host->SetApplicationId(params.m_ApplicationId);

    g_EventReporter = std::make_shared<CEventReporter>();
    SceneServices().m_EventReporter = g_EventReporter;
    static CGameGestureQuestions s_GestureQuestions;
    SceneServices().m_GestureQuestions = &s_GestureQuestions;
    SceneServices().m_RegexMatch = &RegexSearch;

    std::vector<std::string> libraryNames = {"TovraMinigames", "FeaturePack", "Game"};
    std::sort(libraryNames.begin(), libraryNames.end());
    libraryNames.erase(std::unique(libraryNames.begin(), libraryNames.end()), libraryNames.end());
    for (const std::string& name : libraryNames)
        root.LoadExternalObjectsLibrary(name);
    for (ObjectsLibraryFactory factory : params.m_ObjectsLibraryFactories)
    {
        if (factory)
            root.LoadExternalObjectsStaticLibrary(factory(&root));
    }

    if (std::shared_ptr<ILoadInfo> loadInfo = root.GetLoadInfo(true))
        root.LoadFonts(loadInfo->GetFontsDefinitionFile(), g_FileSystem->GetLanguage(),
                       loadInfo->GetFontScale());
    else
        root.LoadFonts(std::string(), std::string(), 1.0f);

    std::string rendererName;
    if (g_Config)
        g_Config->GetString(kSettingRendererType, rendererName);
    const int32_t rendererType = RendererTypeFromName(rendererName);
    const bool desktop = IsDesktopPlatformCode(root.GetPlatform()) || root.m_DeviceForced;
    g_Renderer = IGfxRenderer::Create(g_Host, root.m_Environment.get(), rendererType, desktop);
    if (g_Renderer)
    {
        int32_t option = params.m_RendererOption;
        if (option != 0 && root.IsAtlasUsed())
            option = 0;
        g_Renderer->SetRendererOption(option);
    }

    // The device and the sound manager go straight into the sound record (g_Audio, g_SoundManager).
    IAudioDevice::Create(g_FileSystem, IAudioDevice::kModeOutput);
    SSoundServices& soundServices = SoundServices();
    soundServices.m_FileSystem = g_FileSystem;
    soundServices.m_RegexMatch = &RegexSearch;
    soundServices.m_IsDebugFlagSet = &IsDebugFlagSet;
    soundServices.m_DrawDebugText = [](const std::string& text, const color& value, float scale)
    {
        if (g_Renderer)
            g_Renderer->DrawDebugText(text, value, scale);
    };

    CSoundManager::CreateInstance();
    int32_t noSound = 0;
    if (g_Config->GetInt(kSettingNoSound, noSound) && noSound == 1)
        g_SoundManager->DisableSounds();

    CMusicManager::CreateInstance();
    CProfileManager::CreateInstance();
    int32_t noMusic = 0;
    if (g_Config->GetInt(kSettingNoMusic, noMusic) && noMusic == 1)
        CMusicManager::GetInstance()->Disable();

    TV_LOG_WARNING(3, "Tovra core was created");
    return g_Root;
}

void CNilo::Finalize()
{
    ScopedLock lock(RootLock());
    FinalizeLocked();
}

void CNilo::FinalizeLocked()
{
    IInGameConsole::GetInstance()->Shutdown();
    if (!g_Root)
    {
        TV_LOG_WARNING(1, "Tovra core is already finalized");
        SetPlatformHost(nullptr);
        return;
    }

    ReleaseServices();
    g_Root->m_LoadInfo.reset();
    g_Config.reset();
    g_FileSystem.reset();
    g_LocaleSystem.reset();
    g_Input.reset();
    g_CurveManager.reset();
    g_TextureInformationManager.reset();
    g_ResourceInformationManager.reset();
    CResourceInformationManager::SetProjectLoader(nullptr);
    g_Cursor.reset();
    CEffectManager::Release();

    TV_LOG_INFO(1, "Finalizing audio...");
    g_Audio.reset();
    TV_LOG_INFO(1, "Finalizing renderer...");
    if (g_Renderer)
        g_Renderer->Finalize();
    g_Renderer.reset();
    TV_LOG_INFO(1, "Finalizing io...");
    if (g_RootIOManager)
        g_RootIOManager->WaitUntilIdle();
    g_RootIOManager.reset();
    TV_LOG_INFO(1, "Finalizing atlases...");
    if (g_AtlasManager)
        g_AtlasManager->Clear();
    SceneServices().m_AtlasManager.reset();
    g_AtlasManager.reset();
    // Released like every other service, so nothing of the game's data outlives the root.
    SceneServices().m_EventReporter.reset();
    g_EventReporter.reset();
    g_JSONManager.reset();

    ProfilerDetails::ProcessProfiler().ReportImpl();

    g_Host = nullptr;
    while (!g_ObjectsLibraries.empty())
    {
        SObjectsLibraryEntry& entry = g_ObjectsLibraries.back();
        entry.m_Library.reset();
        if (entry.m_Module)
            UnloadLibrary(entry.m_Module);
        g_ObjectsLibraries.pop_back();
    }
    CObjectRegistry::Get().Clear();
    g_NamedNodes.clear();

    g_GameCommands.reset();
    SetScreenshotTourStarter(nullptr);
    g_RootCommands.reset();
    SceneServices().m_Environment = nullptr;
    SceneServices().m_GestureQuestions = nullptr;
    SceneServices().m_RegexMatch = nullptr;
    ReflectionServices().m_Environment = nullptr;
    SceneServices().m_FeaturePack.reset();
    delete g_Root;
    g_Root = nullptr;
    SetPlatformHost(nullptr);
}

void CNilo::ApplyConfigDefaults()
{
    if (!g_Config)
        return;
    g_Config->SetString(kSettingRootPaths, "Game");
    g_Config->SetInt("FULLSCREEN", 1);
    g_Config->SetInt("Helpers.Enabled", 0);
    g_Config->SetInt("USE_SAVE", 1);
    g_Config->SetInt(kSettingUseAtlas, 1);
    g_Config->SetInt(kSettingNoSound, 0);
    g_Config->SetInt(kSettingNoMusic, 0);
    g_Config->SetString("FONT_FILE", "fonts.nilofont");
    g_Config->SetInt("PROFILES_IN_GAME_DIR", 0);
}

void CNilo::TouchEngineClasses()
{
    // Every engine class is linked into the one executable and registered by "BuildClasses"; asking each
    // record once makes sure it is built before the project is read.
    const uint32_t count = GetTypeCount();
    for (uint32_t i = 0; i < count; ++i)
        GetTypeByIndex(i);
    TouchWidgetClasses();
}

void CNilo::ReadLocalizeTestSettings()
{
    m_LocalizeTest = SLocalizeTestSettings();
    bool enabled = false;
    g_Config->GetBool(kSettingLocalizeTest, enabled);
    m_LocalizeTest.m_Enabled = enabled;
    if (!enabled)
        return;
    g_Config->GetBool(kSettingUseAtlas, m_LocalizeTest.m_UseAtlas);
    std::string text;
    g_Config->GetString(kSettingLocalizeTestLanguages, text);
    text = Utf8ToLower(text);
    SplitString(text, m_LocalizeTest.m_Languages, " ,", true, true);
    if (text == "all" || text.empty() || m_LocalizeTest.m_Languages.empty())
    {
        m_LocalizeTest.m_Languages.clear();
        const uint32_t count = g_FileSystem->GetLanguageCount();
        for (uint32_t i = 0; i < count; ++i)
            m_LocalizeTest.m_Languages.push_back(Utf8ToLower(g_FileSystem->GetLanguageAt(i)));
    }
    if (m_LocalizeTest.m_Languages.empty())
        m_LocalizeTest.m_Enabled = false;
}

void CNilo::PreReadStartupProject(const std::string& projectFile, uint32_t)
{
    const std::string binaryName = ChangeExtension(projectFile, kBinaryProjectExtension);
    std::shared_ptr<CProject> project;
    const bool binary = g_FileSystem->FileExists(binaryName);
    g_ParsedProject = {};
    std::shared_ptr<CXMLNodeEx> document;
    ReadProjectFile(g_FileSystem.get(), binary ? binaryName : projectFile, binary, true, project, &document);
    // A document that did not parse whole is read again by the load, which says so again as it did.
    if (document && !document->HasLoadError())
    {
        g_ParsedProject = {projectFile, g_FileSystem->GetFullPath(projectFile),
                           g_FileSystem->GetFileSize(projectFile), std::move(document)};
    }
    if (!project)
        return;
    if (g_Host)
    {
        const std::string& gameName = project->GetGameName();
        g_Host->SetApplicationId(gameName);
        g_Host->SetGameName(gameName);
        g_Host->SetCompanyName(MakeSafeFolderName(project->GetCompanyName()));
        const char* edition = project->IsSurvey() ? "/Survey" : project->IsCollectorsEdition() ? "/CE" : "/SE";
        g_Host->SetSaveFolderName(MakeSafeFolderName(gameName) + edition);
    }
    // Only the names were wanted: closing it the player's way would open the redirect address and write
    // the profiles at every start.
    project->Discard();
}

bool CNilo::IsAtlasUsed()
{
    bool used = false;
    if (!g_Config)
        return false;
    if (!g_Config->GetBool(kSettingUseAtlas, used))
    {
        g_Config->SetBool(kSettingUseAtlas, false);
        return false;
    }
    return used;
}

// ---- Project loading -------------------------------------------------------------------------------------

std::shared_ptr<CProject> CNilo::LoadProject(const std::string& fileName, int32_t mode, int32_t flag)
{
    if (fileName.size() < 7)
    {
        TV_LOG_ERROR(0, "Project file name too short ! name='%s' , size=%d", fileName.c_str(),
                     static_cast<int32_t>(fileName.size()));
        return nullptr;
    }
    const std::string binaryName = fileName.substr(0, fileName.size() - 7) + "binproj";
    const bool binary = g_FileSystem && g_FileSystem->FileExists(binaryName);
    if (binary)
        TV_LOG_INFO(3, "Loading binary project file");
    std::shared_ptr<CXMLNodeEx> document =
        g_FileSystem ? TakeParsedProject(*g_FileSystem, fileName) : nullptr;
    std::shared_ptr<CProject> project;
    const EProjectRead result = ReadProjectFile(g_FileSystem.get(), binary ? binaryName : fileName, binary,
                                                false, project, document ? &document : nullptr);
    if (result == EProjectRead::SeveralProjects)
    {
        TV_LOG_ERROR(1, "Project loading error. More than one CProject object in project hierarchy.");
        return nullptr;
    }
    if (!project)
        return nullptr;
    if (g_EventReporter)
        g_EventReporter->SetProject(project);
    project->SetMode(mode);
    project->SetHierarchyInstance(static_cast<uint8_t>(flag));
    return project;
}

// ---- Objects libraries -----------------------------------------------------------------------------------

void CNilo::LoadExternalObjectsLibrary(const std::string&)
{
    // Every objects library is part of the executable; none is loaded from a separate module.
}

void CNilo::LoadExternalObjectsStaticLibrary(const std::shared_ptr<IObjectLibrary>& library)
{
    if (!library)
        return;
    TV_LOG_INFO(1, "Objects static library loaded %s!", library->GetName().c_str());
    g_ObjectsLibraries.push_back({nullptr, library});
    TV_LOG_INFO(3, "Refresh BuildClasses");
    TV_LOG_INFO(3, "Refresh BuildClasses Done");
}

size_t CNilo::GetObjectsLibraryCount() const
{
    return g_ObjectsLibraries.size();
}

// ---- Services --------------------------------------------------------------------------------------------

std::shared_ptr<IXMLNode> CNilo::LoadXMLNode(const std::shared_ptr<IStreamReader>& reader)
{
    std::shared_ptr<CXMLNodeEx> node = CXMLNodeEx::Create();
    if (reader)
        node->Load(reader, 0);
    return node;
}

std::shared_ptr<IXMLNode> CNilo::CreateXMLNode()
{
    return CXMLNodeEx::Create();
}

std::shared_ptr<CXMLSaxParser> CNilo::CreateXMLSaxParser(const std::shared_ptr<IStreamReader>& reader)
{
    std::shared_ptr<CXMLSaxParser> parser = std::make_shared<CXMLSaxParser>();
    if (!reader || !parser->Open(reader, 0))
        return nullptr;
    return parser;
}

std::shared_ptr<IFileSystem> CNilo::GetFileSystem()
{
    return g_FileSystem;
}
std::shared_ptr<ILocaleSystem> CNilo::GetLocaleSystem()
{
    return g_LocaleSystem;
}
std::shared_ptr<IConfig> CNilo::GetConfig()
{
    return g_Config;
}
std::shared_ptr<CEventReporter> CNilo::GetEventReporter()
{
    return g_EventReporter;
}
std::shared_ptr<INiloAtlasManager> CNilo::GetAtlasManager()
{
    return g_AtlasManager;
}
std::shared_ptr<IInput> CNilo::GetInput()
{
    return g_Input;
}
std::shared_ptr<ICursor> CNilo::GetCursor()
{
    return g_Cursor;
}
std::shared_ptr<CCurveManager> CNilo::GetCurveManager()
{
    return g_CurveManager;
}
std::shared_ptr<IIOManager> CNilo::GetIOManager()
{
    return g_RootIOManager;
}
std::shared_ptr<CTextureInformationManager> CNilo::GetTextureInformationManager()
{
    return g_TextureInformationManager;
}
std::shared_ptr<CResourceInformationManager> CNilo::GetResourceInformationManager()
{
    return g_ResourceInformationManager;
}
std::shared_ptr<CProfileManager> CNilo::GetProfileManager()
{
    return CProfileManager::GetInstance();
}
IHost* CNilo::GetHost()
{
    return g_Host;
}

std::shared_ptr<INiloImageParser> CNilo::CreateImageParser()
{
    return std::make_shared<CNiloImageParser>([]() -> std::shared_ptr<IFileSystem> { return g_FileSystem; });
}

std::shared_ptr<ISoundManager> CNilo::GetSoundManager()
{
    return g_SoundManager;
}
std::shared_ptr<IGfxRenderer> CNilo::GetRenderer()
{
    return g_Renderer;
}
std::shared_ptr<IJSONManager> CNilo::GetJSONManager()
{
    return g_JSONManager;
}
std::shared_ptr<IAudioDevice> CNilo::GetAudio()
{
    return g_Audio;
}
std::shared_ptr<CMusicManager> CNilo::GetMusicManager()
{
    return CMusicManager::GetInstance();
}

std::shared_ptr<CClassTypeInfo> CNilo::FindClassTypeInfo(const std::string& name)
{
    return FindTypeInfo(name);
}

std::shared_ptr<CRttiClass> CNilo::FindObjectByGuid(const NILO_GUID& guid)
{
    return CObjectRegistry::Get().FindObjectByGuid(guid);
}

void CNilo::RegisterObject(const std::shared_ptr<CRttiClass>& object)
{
    CObjectRegistry::Get().RegisterObject(object);
}

void CNilo::UnregisterObject(const CRttiClass* object)
{
    CObjectRegistry::Get().UnregisterObject(object);
}

bool CNilo::IsGuidRegistered(const NILO_GUID& guid)
{
    return CObjectRegistry::Get().IsGuidRegistered(guid);
}

void CNilo::ReserveGuid(const NILO_GUID& guid)
{
    CObjectRegistry::Get().ReserveGuid(guid);
}

std::shared_ptr<IPortingManager> CNilo::GetPortingManager()
{
    if (!m_PortingManager)
        m_PortingManager = std::make_shared<CPortingManager>(m_Environment.get());
    return m_PortingManager;
}

int32_t CNilo::GetPlatform()
{
    return m_Device ? m_Device->GetPlatform() : -1;
}

std::string CNilo::GetLanguage()
{
    return g_FileSystem ? g_FileSystem->GetLanguage() : std::string();
}

void CNilo::GetWindowSize(int32_t& width, int32_t& height)
{
    width = m_WindowWidth;
    height = m_WindowHeight;
}

bool CNilo::HasName(const std::string& name)
{
    return std::find(m_Names.begin(), m_Names.end(), name) != m_Names.end();
}

std::shared_ptr<CSchemaSelection> CNilo::CreateSchemaSelection()
{
    return CSchemaSelection::Create();
}

std::shared_ptr<IDropDownList> CNilo::CreateDropDownList(int32_t type)
{
    return ::Tovra::CreateDropDownList(type);
}

std::shared_ptr<CHierarchy> CNilo::CreateHierarchy(bool creationFlag1, bool creationFlag2)
{
    return CHierarchy::Create(creationFlag1, creationFlag2);
}

std::shared_ptr<ILoadInfo> CNilo::GetLoadInfo(bool readyOnly)
{
    if (readyOnly && (!m_LoadInfo || !m_LoadInfo->IsLoaded()))
        return nullptr;
    return m_LoadInfo;
}

// ---- Particle effect files, for the editing tools

std::shared_ptr<CHierarchy> CNilo::CreateParticleEffect(const std::string& folder, const std::string& fileName,
                                                        int32_t mode)
{
    return ::Tovra::CreateParticleEffect(folder, fileName, mode);
}

std::shared_ptr<CHierarchy> CNilo::LoadParticleEffect(const std::shared_ptr<IStreamReader>& reader,
                                                      int32_t loadTag, bool flag)
{
    return ::Tovra::LoadParticleEffect(reader, loadTag, flag);
}

std::shared_ptr<CHierarchy> CNilo::LoadParticleEffectFile(const std::string& fileName, int32_t loadTag,
                                                          bool flag)
{
    return ::Tovra::LoadParticleEffectFile(fileName, loadTag, flag);
}

void CNilo::WriteParticleEffect(const std::shared_ptr<CHierarchy>& effect,
                                const std::shared_ptr<IStreamWriter>& writer)
{
    ::Tovra::WriteParticleEffect(effect, writer);
}

void CNilo::SaveParticleEffectFile(const std::shared_ptr<CHierarchy>& effect, const std::string& folder,
                                   const std::string& fileName)
{
    ::Tovra::SaveParticleEffectFile(effect, folder, fileName);
}

// ---- Fonts -----------------------------------------------------------------------------------------------

void CNilo::LoadFonts(const std::string& definitionFile, const std::string& language, float scale)
{
    m_FontScript->LoadFonts(definitionFile, language, scale);
}

bool CNilo::LoadFontScriptFile(const std::string& file, const std::string& language, float scale,
                               bool addNameSuffix, bool addFileSuffix)
{
    return m_FontScript->LoadFontScriptFile(file, language, scale, addNameSuffix, addFileSuffix);
}

bool CNilo::ParseFontNode(IXMLNode* node, float scale, const std::string& nameSuffix,
                          const std::string& fileSuffix)
{
    return m_FontScript->ParseFontNode(node, scale, nameSuffix, fileSuffix);
}

bool CNilo::ReadFontNode(IXMLNode* node, float scale, SFontDefinition& definition)
{
    return CFontScript::ReadFontNode(node, scale, definition);
}

bool CNilo::SaveFontNode(IXMLNode* parent, const std::string& fontName, const SFontDefinition& definition)
{
    return CFontScript::SaveFontNode(parent, fontName, definition);
}

bool CNilo::LoadFontScript(const std::string& file, const std::string& folder, float scale)
{
    return g_FileSystem && CFontScript::LoadFontScript(*g_FileSystem, file, folder, scale);
}

std::string CNilo::GetFontResourceName(const SFontDefinition& definition)
{
    return CFontScript::GetFontResourceName(definition);
}

std::vector<std::string> CNilo::GetFontNames()
{
    std::vector<std::string> names;
    for (const auto& [name, definition] : m_FontScript->GetFonts())
        names.push_back(name);
    return names;
}

namespace
{
const SFontDefinition* FindFontDefinitionIn(const FontMap& fonts, const std::string& name)
{
    const auto found = fonts.find(name);
    return found == fonts.end() ? nullptr : &found->second;
}
} // namespace

bool CNilo::GetFont(const std::string& name, SFontDefinition& definition)
{
    const SFontDefinition* found = FindFontDefinitionIn(m_FontScript->GetFonts(), name);
    if (found)
        definition = *found;
    return found != nullptr;
}

bool CNilo::GetFontSettings(const std::string& name, SFontSettings& settings)
{
    const SFontDefinition* found = FindFontDefinitionIn(m_FontScript->GetFonts(), name);
    if (found)
        settings = *found;
    return found != nullptr;
}

bool CNilo::RemoveFont(const std::string& name)
{
    CGfxFontManager::RaiseRegistryGeneration();
    return m_FontScript->GetFonts().erase(name) > 0;
}

bool CNilo::UpdateFont(const std::string& name, const SFontDefinition& definition)
{
    FontMap& fonts = m_FontScript->GetFonts();
    const auto found = fonts.find(name);
    if (found == fonts.end())
        return false;
    CGfxFontManager::RaiseRegistryGeneration();
    CCharacterSet characters = std::move(found->second.m_Characters);
    found->second = definition;
    found->second.m_Characters = std::move(characters);
    CCharacterSet& generation =
        m_FontScript->GetGenerationSets()[{definition.m_Source, definition.m_GenSize}];
    generation.insert(found->second.m_Characters);
    return true;
}

bool CNilo::AddFont(const std::string& name, const SFontDefinition& definition)
{
    if (!m_FontScript->GetFonts().emplace(name, definition).second)
        return false;
    CGfxFontManager::RaiseRegistryGeneration();
    CCharacterSet& defaults = m_FontScript->GetDefaultCharacters();
    if (g_LocaleSystem)
        g_LocaleSystem->GetUsedCharacters(defaults);
    for (uint32_t code = kFirstAsciiCharacter; code <= kLastAsciiCharacter; ++code)
        defaults.insert(code);
    return true;
}

bool CNilo::GetFontCharacters(const std::string& source, int32_t genSize,
                              CCharacterSet& characters)
{
    const FontGenerationSets& sets = m_FontScript->GetGenerationSets();
    const auto found = sets.find({source, genSize});
    if (found == sets.end())
        return false;
    characters.insert(found->second);
    return true;
}

std::shared_ptr<IGfxFont> CNilo::GetGfxFont(const std::string& name)
{
    return g_Renderer ? g_Renderer->GetFont(name) : nullptr;
}

// ---- Devices and resources -------------------------------------------------------------------------------

float CNilo::GetScreenDPI()
{
    std::shared_ptr<ILowLevelInputSource> source = g_Input ? g_Input->GetLowLevelSource() : nullptr;
    return ComputeScreenDPI(m_DeviceForced, m_Device.get(), source != nullptr,
                            source ? source->GetDpi() : 0.0f);
}

bool CNilo::ResolveResourceFile(const std::string& name, std::vector<std::string>& files)
{
    return Tovra::ResolveResourceFile(*m_Environment, name, files);
}

bool CNilo::ResolveMovieFile(const std::string& name, std::string& result, int32_t mode)
{
    return Tovra::ResolveMovieFile(*m_Environment, name, result, mode);
}

void CNilo::EnterGuidRemapLock()
{
    Tovra::EnterGuidRemapLock();
}

void CNilo::LeaveGuidRemapLock()
{
    Tovra::LeaveGuidRemapLock();
}

void CNilo::RegisterNamedNode(const std::string& name, const std::shared_ptr<IXMLNode>& node)
{
    if (name.empty() || !node)
        return;
    g_NamedNodes.emplace_back(name, node);
}

bool CNilo::GetImageSize(const std::string& name, int32_t& width, int32_t& height)
{
    return g_Renderer && g_Renderer->GetImageSize(name, width, height);
}

void CNilo::FreeUnusedResources()
{
    if (g_Renderer)
        g_Renderer->FreeUnusedResources(true);
}

void CNilo::MuteAudio(uint32_t requester, float fadeSeconds)
{
    if (g_Audio)
        g_Audio->Mute(requester, fadeSeconds);
}

void CNilo::UnmuteAudio(uint32_t requester, float fadeSeconds)
{
    if (g_Audio)
        g_Audio->Unmute(requester, fadeSeconds);
}

void CNilo::AddEditorModeListener(const std::shared_ptr<IEditorModeListner>& listener)
{
    m_EditorModeDispatcher.AddListener(listener);
    m_EditorMode = true;
}

void CNilo::RemoveEditorModeListener(const std::shared_ptr<IEditorModeListner>& listener)
{
    m_EditorModeDispatcher.RemoveListener(listener);
}

// ---- System events and small operations ------------------------------------------------------------------

void CNilo::OnOSPowerChange(int32_t eventCode)
{
    if (eventCode != 1)
        return;
    TV_LOG_INFO(0, "Resuming from suspend mode - request for low level renderer reset");
    if (g_Renderer)
        g_Renderer->RequestReset();
}

void CNilo::SetApplicationActive(bool active)
{
    if (std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance())
        music->SetSongPlaying(active);
    if (std::shared_ptr<CSoundManager> sound = CSoundManager::GetInstance())
        sound->SetSoundsActive(active);
    if (g_Cursor)
        g_Cursor->SetCursor(kActivationCursorPriority, active ? "" : "system");
}

bool CNilo::PlaySound(const std::string& name, bool takeBack, bool logMissing)
{
    if (!g_SoundManager || ExtensionAfterLastDot(name) != "snd")
        return false;
    if (std::shared_ptr<CSoundManager> sounds = CSoundManager::GetInstance())
        sounds->DoPlay(name, takeBack, logMissing);
    return true;
}

bool CNilo::RegexMatch(const std::string& pattern, const std::string& text)
{
    return RegexSearch(pattern, text);
}

std::string CNilo::RegexReplace(const std::string& text, const std::string& pattern,
                                const std::string& replacement)
{
    return RegexReplaceAll(text, pattern, replacement);
}

std::vector<std::string> CNilo::RegexFindAll(const std::string& pattern, const std::string& text)
{
    return RegexFindAllMatches(pattern, text);
}

void CNilo::RegisterUrlHandler(const std::shared_ptr<IUrlHandler>& handler)
{
    if (handler)
        m_UrlHandlers.push_back(handler);
}

void CNilo::UnregisterUrlHandler(const std::shared_ptr<IUrlHandler>& handler)
{
    m_UrlHandlers.erase(std::remove(m_UrlHandlers.begin(), m_UrlHandlers.end(), handler),
                        m_UrlHandlers.end());
}

bool CNilo::HandleUrl(const std::string& url)
{
    TV_LOG_DEBUG(0, "HandleUrl: Received external URL.");
    // A copy, so handlers may register or unregister while they are told.
    const std::vector<std::shared_ptr<IUrlHandler>> handlers = m_UrlHandlers;
    for (const std::shared_ptr<IUrlHandler>& handler : handlers)
        handler->OnUrlReceived(url);
    for (const std::shared_ptr<IUrlHandler>& handler : handlers)
    {
        if (handler->TryHandleUrl(url))
        {
            TV_LOG_DEBUG(0, "HandleUrl: URL was consumed by \"%s\".", handler->GetName().c_str());
            return true;
        }
    }
    TV_LOG_DEBUG(0, "HandleUrl: URL was not handled.");
    return false;
}

// ---- Free functions --------------------------------------------------------------------------------------

namespace
{
int32_t CurrentPlatform()
{
    CNilo* root = CNilo::Peek();
    return root ? root->GetPlatform() : -1;
}
} // namespace

bool IsPlatform(int32_t code)
{
    return CurrentPlatform() == code;
}

bool IsDesktopPlatform()
{
    return IsDesktopPlatformCode(CurrentPlatform());
}

bool IsMobilePlatform()
{
    return IsMobilePlatformCode(CurrentPlatform());
}

bool Localize(const char* key, std::string& out)
{
    CNilo* root = CNilo::Peek();
    std::shared_ptr<ILocaleSystem> localeSystem = root ? root->GetLocaleSystem() : nullptr;
    std::shared_ptr<IJSONManager> jsonManager = root ? root->GetJSONManager() : nullptr;
    return Localize(localeSystem.get(), jsonManager.get(), key, out);
}

std::shared_ptr<IFileSystem> RootFileSystem()
{
    CNilo* root = CNilo::Peek();
    return root ? root->GetFileSystem() : nullptr;
}

bool ValidateXmlFile(const std::string& name, std::string& error)
{
    return ValidateXmlFile(RootFileSystem().get(), name, error);
}

void RegisterShutdownCallback(ShutdownCallback callback)
{
    if (callback)
        g_ShutdownCallbacks.push_back(callback);
}

std::string GetLastErrorReason()
{
    return g_LastErrorReason;
}

void SetLastErrorReason(const std::string& reason)
{
    g_LastErrorReason = reason;
}

std::string MakeSafeFolderName(const std::string& name)
{
    std::string safe;
    safe.reserve(name.size());
    for (char c : name)
    {
        // Separators, a drive colon and control characters would each let the name leave its folder or
        // make a name the file system refuses.
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20)
            continue;
        safe.push_back(c);
    }
    size_t dots = 0;
    while ((dots = safe.find("..")) != std::string::npos)
        safe.erase(dots, 2);
    return safe;
}

int32_t RendererTypeFromName(const std::string& name)
{
    static const std::pair<const char*, int32_t> kTypes[] = {
        {"Direct3D11", RENDERER_DIRECT3D11},
        {"Direct3D10", RENDERER_DIRECT3D10},
        {"Direct3D9", RENDERER_DIRECT3D9},
        {"Direct3D8", RENDERER_DIRECT3D8},
        {"OpenGL", RENDERER_OPENGL},
        {"OpenGLSL", RENDERER_OPENGLSL},
        {"Null", RENDERER_NULL},
    };
    for (const std::pair<const char*, int32_t>& type : kTypes)
    {
        if (CompareNoCase(name.c_str(), type.first) == 0)
            return type.second;
    }
    return RENDERER_DEFAULT;
}

std::shared_ptr<IFeaturePack> CNilo::GetFeaturePack()
{
    return SceneServices().m_FeaturePack;
}

void CNilo::SetFeaturePack(const std::shared_ptr<IFeaturePack>& featurePack)
{
    // Game code and the achievements reach it through the scene's record.
    SceneServices().m_FeaturePack = featurePack;
}

} // namespace Tovra
