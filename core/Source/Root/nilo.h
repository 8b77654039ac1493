#pragma once
// The engine root: `CNilo` builds every process-wide service in a fixed order at start-up, hands them out
// through `INilo`, and tears them down in a fixed order at shutdown. `CNilo::Nilo` reaches the one root from
// anywhere once start-up has created it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Base/CCharacterSet.h"
#include "core/Source/FeaturePack/IFeaturePackOwner.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IEditorModeListner.h"
#include "newrenderer/Source/ResourceManagers/FontScript.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "platform/Source/Host/InitParams.h"

namespace Tovra
{
class CClassTypeInfo;
class CCurveManager;
class CHierarchy;
class CEventReporter;
class CMusicManager;
class CProfileManager;
class CProject;
class CRttiClass;
class CResourceInformationManager;
class CTextureInformationManager;
class CSchemaSelection;
class CXMLSaxParser;
class IAnalyticsService;
class IAudioDevice;
class IBuildSettings;
class ICursor;
class IDeviceTypeInfo;
class IFeaturePack;
class IFileSystem;
class IGfxFont;
class IGfxRenderer;
class IHost;
class IIOManager;
class IInput;
class IJSONManager;
class ILoadInfo;
class ILocaleSystem;
class INiloAtlasManager;
class INiloImageParser;
class IObjectLibrary;
class IPortingManager;
class ISoundManager;
class IStreamReader;
class IStreamWriter;
class IUrlHandler;
class IXMLNode;
class IConfig;
class IDropDownList;

// What the localisation test checks: switched on by "LOCALIZE_TEST" at start-up.
struct SLocalizeTestSettings
{
    bool m_Enabled = false;
    bool m_UseAtlas = false;
    std::vector<std::string> m_Languages;
};

// Passes every editor report on to its listeners; it never keeps a listener alive. While suspended, the
// structural reports are dropped; editor messages are always delivered.
class CEditorModeDispatcher final : public IEditorModeListner
{
public:
    void AddListener(const std::shared_ptr<IEditorModeListner>& listener);
    void RemoveListener(const std::shared_ptr<IEditorModeListner>& listener);
    void SetSuspended(bool suspended) { m_Suspended = suspended; }
    bool IsSuspended() const { return m_Suspended; }
    size_t GetListenerCount() const { return m_Listeners.size(); }
    bool IsListenedTo() const override { return !m_Listeners.empty(); }

    void OnObjectDestroyed(const std::shared_ptr<CHierarchyObject>& object) override;
    void OnObjectAdded(const std::shared_ptr<CHierarchyObject>& object) override;
    void OnObjectPropertyChanged(const std::shared_ptr<CHierarchyObject>& object,
                                 const std::shared_ptr<IProperty>& property) override;
    void OnParentChanged(const std::shared_ptr<CHierarchyObject>& object,
                         const std::shared_ptr<CHierarchyObject>& parent,
                         const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnObjectMovedUp(const std::shared_ptr<CHierarchyObject>& object) override;
    void OnObjectMovedDown(const std::shared_ptr<CHierarchyObject>& object) override;
    void OnObjectNameChanged(const std::shared_ptr<CHierarchyObject>& object) override;
    void OnEditorMessage(int32_t kind, const std::string& title, const std::string& message) override;

private:
    void DropExpired();
    // Reads the count again after every call, so a listener added during a report is reached when it lands
    // behind the current one.
    template <class TCall>
    void Forward(bool structural, const TCall& call);

    std::vector<std::weak_ptr<IEditorModeListner>> m_Listeners;
    bool m_Suspended = false;
};

class INilo : public IFeaturePackOwner
{
public:
    virtual ~INilo() = default;

    // Kept for the layout of the interface; does nothing.
    virtual void ReservedPointerOperation(void* pointer) = 0;
    virtual std::shared_ptr<IXMLNode> LoadXMLNode(const std::shared_ptr<IStreamReader>& reader) = 0;
    virtual std::shared_ptr<IXMLNode> CreateXMLNode() = 0;
    virtual std::shared_ptr<CXMLSaxParser>
    CreateXMLSaxParser(const std::shared_ptr<IStreamReader>& reader) = 0;
    virtual std::shared_ptr<IFileSystem> GetFileSystem() = 0;
    virtual std::shared_ptr<ILocaleSystem> GetLocaleSystem() = 0;
    virtual std::shared_ptr<IConfig> GetConfig() = 0;
    virtual std::shared_ptr<CEventReporter> GetEventReporter() = 0;
    virtual std::shared_ptr<CClassTypeInfo> FindClassTypeInfo(const std::string& name) = 0;
    virtual std::shared_ptr<INiloAtlasManager> GetAtlasManager() = 0;
    virtual std::shared_ptr<CRttiClass> FindObjectByGuid(const NILO_GUID& guid) = 0;
    virtual std::shared_ptr<CProject> LoadProject(const std::string& fileName, int32_t mode,
                                                  int32_t flag) = 0;
    virtual void SetApplicationActive(bool active) = 0;
    virtual std::shared_ptr<IInput> GetInput() = 0;
    virtual std::shared_ptr<ICursor> GetCursor() = 0;
    virtual std::shared_ptr<CCurveManager> GetCurveManager() = 0;
    virtual std::shared_ptr<IIOManager> GetIOManager() = 0;
    virtual std::shared_ptr<CTextureInformationManager> GetTextureInformationManager() = 0;
    virtual std::shared_ptr<CResourceInformationManager> GetResourceInformationManager() = 0;
    // Kept for the layout of the interface; always empty.
    virtual std::shared_ptr<void> ReservedEmptyGetter() = 0;
    virtual std::shared_ptr<CProfileManager> GetProfileManager() = 0;
    // Particle effect files for the editing tools: a new effect (saved into folder when one is given),
    // reading from a stream or a file by name (empty name: none), writing to a stream or a file.
    virtual std::shared_ptr<CHierarchy> CreateParticleEffect(const std::string& folder,
                                                             const std::string& fileName, int32_t mode) = 0;
    virtual std::shared_ptr<CHierarchy> LoadParticleEffect(const std::shared_ptr<IStreamReader>& reader,
                                                           int32_t loadTag, bool flag) = 0;
    virtual std::shared_ptr<CHierarchy> LoadParticleEffectFile(const std::string& fileName, int32_t loadTag,
                                                               bool flag) = 0;
    virtual void WriteParticleEffect(const std::shared_ptr<CHierarchy>& effect,
                                     const std::shared_ptr<IStreamWriter>& writer) = 0;
    virtual void SaveParticleEffectFile(const std::shared_ptr<CHierarchy>& effect, const std::string& folder,
                                        const std::string& fileName) = 0;
    virtual std::vector<std::string> RegexFindAll(const std::string& pattern, const std::string& text) = 0;
    virtual bool RegexMatch(const std::string& pattern, const std::string& text) = 0;
    virtual std::string RegexReplace(const std::string& text, const std::string& pattern,
                                     const std::string& replacement) = 0;
    virtual IHost* GetHost() = 0;
    virtual std::shared_ptr<ISoundManager> GetSoundManager() = 0;
    // A new, empty parser of animated-image descriptors that reads through the root's file system.
    virtual std::shared_ptr<INiloImageParser> CreateImageParser() = 0;
    virtual void LoadExternalObjectsLibrary(const std::string& name) = 0;
    virtual void LoadExternalObjectsStaticLibrary(const std::shared_ptr<IObjectLibrary>& library) = 0;
    // The font table, by font name.
    virtual std::vector<std::string> GetFontNames() = 0;
    virtual bool GetFont(const std::string& name, SFontDefinition& definition) = 0;
    virtual bool RemoveFont(const std::string& name) = 0;
    // Replaces an existing definition but keeps its characters, which join the generation set of the new
    // source and size; false for an unknown name.
    virtual bool UpdateFont(const std::string& name, const SFontDefinition& definition) = 0;
    // Stores a new definition; false (and no change) when the name exists.
    virtual bool AddFont(const std::string& name, const SFontDefinition& definition) = 0;
    // Adds the characters to generate for that font file and size; false when there is no such set.
    virtual bool GetFontCharacters(const std::string& source, int32_t genSize,
                                   CCharacterSet& characters) = 0;
    virtual std::string GetFontResourceName(const SFontDefinition& definition) = 0;
    virtual bool ReadFontNode(IXMLNode* node, float scale, SFontDefinition& definition) = 0;
    virtual bool SaveFontNode(IXMLNode* parent, const std::string& fontName,
                              const SFontDefinition& definition) = 0;
    virtual std::shared_ptr<IGfxFont> GetGfxFont(const std::string& name) = 0;
    virtual void SetDevice(const std::shared_ptr<IDeviceTypeInfo>& device) = 0;
    virtual std::shared_ptr<IDeviceTypeInfo> GetDevice() = 0;
    virtual int32_t GetPlatform() = 0;
    virtual void OnOSPowerChange(int32_t eventCode) = 0;
    virtual std::string GetLanguage() = 0;
    // Appends the data files behind a resource name; false when the name is not recognised or unresolved.
    virtual bool ResolveResourceFile(const std::string& name, std::vector<std::string>& files) = 0;
    // Plays a sound script (".snd") through the sound manager; takeBack and logMissing as the manager's
    // DoPlay takes them. False for any other name or without a sound manager.
    virtual bool PlaySound(const std::string& name, bool takeBack, bool logMissing) = 0;
    virtual void FreeUnusedResources() = 0;
    virtual std::shared_ptr<IPortingManager> GetPortingManager() = 0;
    virtual void AddEditorModeListener(const std::shared_ptr<IEditorModeListner>& listener) = 0;
    virtual void RemoveEditorModeListener(const std::shared_ptr<IEditorModeListner>& listener) = 0;
    virtual void SuspendEditorNotifications(bool suspend) = 0;
    virtual bool AreEditorNotificationsSuspended() = 0;
    virtual IEditorModeListner* GetEditorModeDispatcher() = 0;
    virtual std::shared_ptr<IGfxRenderer> GetRenderer() = 0;
    virtual std::shared_ptr<IJSONManager> GetJSONManager() = 0;
    virtual bool IsEditorMode() = 0;
    // Held true while editor code builds objects of its own (a board's new tiles), so what is made then
    // counts as the editor's change; one bool, saved and put back by whoever sets it.
    virtual void SetCreationFlag(bool on) = 0;
    virtual bool GetCreationFlag() = 0;
    // The init record's debug switch, which the host leaves off.
    virtual bool IsDebugMode() = 0;
    // The pack the feature-pack library made; empty before it and after the library went.
    void SetFeaturePack(const std::shared_ptr<IFeaturePack>& featurePack) override = 0;
    virtual std::shared_ptr<IFeaturePack> GetFeaturePack() = 0;
    // Fills in the missing "gensize" attributes of a font script and writes it into folder.
    virtual bool LoadFontScript(const std::string& file, const std::string& folder, float scale) = 0;
    virtual void LoadFonts(const std::string& definitionFile, const std::string& language, float scale) = 0;
    virtual bool GetImageSize(const std::string& name, int32_t& width, int32_t& height) = 0;
    virtual void RegisterUrlHandler(const std::shared_ptr<IUrlHandler>& handler) = 0;
    virtual void UnregisterUrlHandler(const std::shared_ptr<IUrlHandler>& handler) = 0;
    virtual bool HandleUrl(const std::string& url) = 0;
    // No build-settings service exists in this engine; always empty.
    virtual std::shared_ptr<IBuildSettings> GetBuildSettings() = 0;
    virtual std::shared_ptr<ILoadInfo> GetLoadInfo(bool readyOnly) = 0;
    virtual const SLocalizeTestSettings& GetLocalizeTestSettings() = 0;
    virtual std::shared_ptr<IAudioDevice> GetAudio() = 0;
    virtual std::shared_ptr<CMusicManager> GetMusicManager() = 0;
    virtual void MuteAudio(uint32_t requester, float fadeSeconds) = 0;
    virtual void UnmuteAudio(uint32_t requester, float fadeSeconds) = 0;
    virtual bool IsDeviceForced() = 0;
    virtual const std::string& GetSimulatedBuild() = 0;
    virtual void GetWindowSize(int32_t& width, int32_t& height) = 0;
    virtual void AddName(const std::string& name) = 0;
    virtual bool HasName(const std::string& name) = 0;
    // A new, empty hierarchy (CHierarchy::Create): the first flag for tools, the second allows binary copies.
    virtual std::shared_ptr<CHierarchy> CreateHierarchy(bool creationFlag1, bool creationFlag2) = 0;
    // A new empty drop-down list of the property type, for an editor's own lists; empty for a type no list
    // holds.
    virtual std::shared_ptr<IDropDownList> CreateDropDownList(int32_t type) = 0;
    // A new empty multi-object selection for an editor's property grid.
    virtual std::shared_ptr<CSchemaSelection> CreateSchemaSelection() = 0;
};

class CNilo final : public INilo
{
public:
    // Builds the root and every service; null when start-up failed (the reason stays in
    // GetLastErrorReason). A second call while a root exists answers the existing root.
    static INilo* Initialize(const SInitParams& params);
    // Releases every service in order and destroys the root; a second call only logs.
    static void Finalize();
    // The root; null (with an error line) before start-up and after shutdown.
    static CNilo* Nilo();
    // The root without the error line, for code that may legitimately run without one.
    static CNilo* Peek();
    // Whether a root runs: from a successful start-up to its shutdown. For code that only needs to know
    // (a test's or a tool's tear-down) rather than reach the root.
    static bool IsRunning();

    ~CNilo() override;

    void ApplyConfigDefaults();
    static void TouchEngineClasses();
    bool IsAtlasUsed();
    // Records a named node in a process-wide table; empty names and nodes are ignored.
    void RegisterNamedNode(const std::string& name, const std::shared_ptr<IXMLNode>& node);

    // The screen DPI: a forced device's "DPI", else what the input source reports; 96 without either.
    float GetScreenDPI();
    // Picks the movie file of a movie name by device (mode 6) or quality level (0 to 4).
    bool ResolveMovieFile(const std::string& name, std::string& result, int32_t mode);
    // Font scripts read into the font table.
    bool LoadFontScriptFile(const std::string& file, const std::string& language, float scale,
                            bool addNameSuffix, bool addFileSuffix);
    bool ParseFontNode(IXMLNode* node, float scale, const std::string& nameSuffix,
                       const std::string& fileSuffix);
    // Held by the hierarchy code while it builds the map of new identifiers for copied objects.
    static void EnterGuidRemapLock();
    static void LeaveGuidRemapLock();

    void ReservedPointerOperation(void*) override {}
    std::shared_ptr<void> ReservedEmptyGetter() override { return nullptr; }

    std::shared_ptr<IXMLNode> LoadXMLNode(const std::shared_ptr<IStreamReader>& reader) override;
    std::shared_ptr<IXMLNode> CreateXMLNode() override;
    std::shared_ptr<CXMLSaxParser> CreateXMLSaxParser(const std::shared_ptr<IStreamReader>& reader) override;
    std::shared_ptr<IFileSystem> GetFileSystem() override;
    std::shared_ptr<ILocaleSystem> GetLocaleSystem() override;
    std::shared_ptr<IConfig> GetConfig() override;
    std::shared_ptr<CEventReporter> GetEventReporter() override;
    std::shared_ptr<CClassTypeInfo> FindClassTypeInfo(const std::string& name) override;
    std::shared_ptr<INiloAtlasManager> GetAtlasManager() override;
    std::shared_ptr<CRttiClass> FindObjectByGuid(const NILO_GUID& guid) override;
    std::shared_ptr<CProject> LoadProject(const std::string& fileName, int32_t mode, int32_t flag) override;
    void SetApplicationActive(bool active) override;
    std::shared_ptr<IInput> GetInput() override;
    std::shared_ptr<ICursor> GetCursor() override;
    std::shared_ptr<CCurveManager> GetCurveManager() override;
    std::shared_ptr<IIOManager> GetIOManager() override;
    std::shared_ptr<CTextureInformationManager> GetTextureInformationManager() override;
    std::shared_ptr<CResourceInformationManager> GetResourceInformationManager() override;
    std::shared_ptr<CProfileManager> GetProfileManager() override;
    std::shared_ptr<CHierarchy> CreateParticleEffect(const std::string& folder, const std::string& fileName,
                                                     int32_t mode) override;
    std::shared_ptr<CHierarchy> LoadParticleEffect(const std::shared_ptr<IStreamReader>& reader,
                                                   int32_t loadTag, bool flag) override;
    std::shared_ptr<CHierarchy> LoadParticleEffectFile(const std::string& fileName, int32_t loadTag,
                                                       bool flag) override;
    void WriteParticleEffect(const std::shared_ptr<CHierarchy>& effect,
                             const std::shared_ptr<IStreamWriter>& writer) override;
    void SaveParticleEffectFile(const std::shared_ptr<CHierarchy>& effect, const std::string& folder,
                                const std::string& fileName) override;
    std::vector<std::string> RegexFindAll(const std::string& pattern, const std::string& text) override;
    bool RegexMatch(const std::string& pattern, const std::string& text) override;
    std::string RegexReplace(const std::string& text, const std::string& pattern,
                             const std::string& replacement) override;
    IHost* GetHost() override;
    std::shared_ptr<ISoundManager> GetSoundManager() override;
    std::shared_ptr<INiloImageParser> CreateImageParser() override;
    void LoadExternalObjectsLibrary(const std::string& name) override;
    void LoadExternalObjectsStaticLibrary(const std::shared_ptr<IObjectLibrary>& library) override;
    std::vector<std::string> GetFontNames() override;
    bool GetFont(const std::string& name, SFontDefinition& definition) override;
    // The font's settings without copying its characters; false for an unknown name.
    bool GetFontSettings(const std::string& name, SFontSettings& settings);
    bool RemoveFont(const std::string& name) override;
    bool UpdateFont(const std::string& name, const SFontDefinition& definition) override;
    bool AddFont(const std::string& name, const SFontDefinition& definition) override;
    bool GetFontCharacters(const std::string& source, int32_t genSize,
                           CCharacterSet& characters) override;
    std::string GetFontResourceName(const SFontDefinition& definition) override;
    bool ReadFontNode(IXMLNode* node, float scale, SFontDefinition& definition) override;
    bool SaveFontNode(IXMLNode* parent, const std::string& fontName,
                      const SFontDefinition& definition) override;
    std::shared_ptr<IGfxFont> GetGfxFont(const std::string& name) override;
    void SetDevice(const std::shared_ptr<IDeviceTypeInfo>& device) override { m_Device = device; }
    std::shared_ptr<IDeviceTypeInfo> GetDevice() override { return m_Device; }
    int32_t GetPlatform() override;
    void OnOSPowerChange(int32_t eventCode) override;
    std::string GetLanguage() override;
    bool ResolveResourceFile(const std::string& name, std::vector<std::string>& files) override;
    bool PlaySound(const std::string& name, bool takeBack, bool logMissing) override;
    void FreeUnusedResources() override;
    std::shared_ptr<IPortingManager> GetPortingManager() override;
    void AddEditorModeListener(const std::shared_ptr<IEditorModeListner>& listener) override;
    void RemoveEditorModeListener(const std::shared_ptr<IEditorModeListner>& listener) override;
    void SuspendEditorNotifications(bool suspend) override { m_EditorModeDispatcher.SetSuspended(suspend); }
    bool AreEditorNotificationsSuspended() override { return m_EditorModeDispatcher.IsSuspended(); }
    IEditorModeListner* GetEditorModeDispatcher() override { return &m_EditorModeDispatcher; }
    std::shared_ptr<IGfxRenderer> GetRenderer() override;
    std::shared_ptr<IJSONManager> GetJSONManager() override;
    bool IsEditorMode() override { return m_EditorMode; }
    void SetCreationFlag(bool on) override { m_CreationFlag = on; }
    bool GetCreationFlag() override { return m_CreationFlag; }
    bool IsDebugMode() override { return m_DebugMode; }
    void SetFeaturePack(const std::shared_ptr<IFeaturePack>& featurePack) override;
    std::shared_ptr<IFeaturePack> GetFeaturePack() override;
    bool LoadFontScript(const std::string& file, const std::string& folder, float scale) override;
    void LoadFonts(const std::string& definitionFile, const std::string& language, float scale) override;
    bool GetImageSize(const std::string& name, int32_t& width, int32_t& height) override;
    void RegisterUrlHandler(const std::shared_ptr<IUrlHandler>& handler) override;
    void UnregisterUrlHandler(const std::shared_ptr<IUrlHandler>& handler) override;
    bool HandleUrl(const std::string& url) override;
    std::shared_ptr<IBuildSettings> GetBuildSettings() override { return nullptr; }
    std::shared_ptr<ILoadInfo> GetLoadInfo(bool readyOnly) override;
    std::shared_ptr<CHierarchy> CreateHierarchy(bool creationFlag1, bool creationFlag2) override;
    std::shared_ptr<IDropDownList> CreateDropDownList(int32_t type) override;
    std::shared_ptr<CSchemaSelection> CreateSchemaSelection() override;
    const SLocalizeTestSettings& GetLocalizeTestSettings() override { return m_LocalizeTest; }
    std::shared_ptr<IAudioDevice> GetAudio() override;
    std::shared_ptr<CMusicManager> GetMusicManager() override;
    void MuteAudio(uint32_t requester, float fadeSeconds) override;
    void UnmuteAudio(uint32_t requester, float fadeSeconds) override;
    bool IsDeviceForced() override { return m_DeviceForced; }
    const std::string& GetSimulatedBuild() override { return m_SimulatedBuild; }
    void GetWindowSize(int32_t& width, int32_t& height) override;
    void AddName(const std::string& name) override { m_Names.push_back(name); }
    bool HasName(const std::string& name) override;

    // The object registry by identifier, for the hierarchy code.
    void RegisterObject(const std::shared_ptr<CRttiClass>& object);
    void UnregisterObject(const CRttiClass* object);
    bool IsGuidRegistered(const NILO_GUID& guid);
    void ReserveGuid(const NILO_GUID& guid);

    // How many objects libraries the root holds.
    size_t GetObjectsLibraryCount() const;

private:
    CNilo();
    class CEnvironment;

    static void FinalizeLocked();
    // Step 25 of start-up: the start-up project is read once so the host learns the game's names.
    void PreReadStartupProject(const std::string& projectFile, uint32_t hierarchyFlags);
    void ReadLocalizeTestSettings();

    // The font table, the generation sets and the default character set.
    std::unique_ptr<CFontScript> m_FontScript;
    std::shared_ptr<IDeviceTypeInfo> m_Device;
    std::shared_ptr<IPortingManager> m_PortingManager;
    CEditorModeDispatcher m_EditorModeDispatcher;
    bool m_EditorMode = false;
    bool m_CreationFlag = false;
    bool m_DebugMode = false;
    bool m_DeviceForced = false;
    std::string m_SimulatedBuild;
    int32_t m_WindowWidth = 0;
    int32_t m_WindowHeight = 0;
    std::shared_ptr<ILoadInfo> m_LoadInfo;
    SLocalizeTestSettings m_LocalizeTest;
    std::vector<std::shared_ptr<IUrlHandler>> m_UrlHandlers;
    std::vector<std::string> m_Names;
    std::unique_ptr<CEnvironment> m_Environment;
};

// The current device's platform against a code, and the desktop (0, 1) and mobile (2 to 7) families.
// Without a root or a device the platform is -1.
bool IsPlatform(int32_t code);
bool IsDesktopPlatform();
bool IsMobilePlatform();

// Text lookup of the engine root: "json:" keys from the game's JSON values, any other from the dictionaries.
// Out holds the key itself when a "json:" key or a missing service fails.
bool Localize(const char* key, std::string& out);
// The engine root's file system; null without a root.
std::shared_ptr<IFileSystem> RootFileSystem();
// Whether a file of the file system is well-formed XML; error tells where the parser stopped.
bool ValidateXmlFile(const std::string& name, std::string& error);

// Shutdown callbacks, run in registration order by CNilo::Finalize (a function registered twice runs twice).
using ShutdownCallback = void (*)();
void RegisterShutdownCallback(ShutdownCallback callback);

// Why the last start-up failed ("no_packs" when an obligatory package is missing); empty otherwise.
std::string GetLastErrorReason();
void SetLastErrorReason(const std::string& reason);

// A name the engine turns into a folder of the user's data: separators and ".." are dropped, so a project
// cannot point its saves outside the user's folder.
std::string MakeSafeFolderName(const std::string& name);

// The renderer type code for a "RendererType" text, compared without regard to ASCII case.
int32_t RendererTypeFromName(const std::string& name);

} // namespace Tovra
