#pragma once
// The root object of the project hierarchy: the one tree a project file describes. It registers the
// hierarchies its nodes name, decides the screen sizes, loads the start-up hierarchy, runs the frame's
// update and render, and keeps the hooks the location switch, the game contents and the profiles use.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "Include/RTTI/Reference.h"

namespace Tovra
{
// Seconds a dialog of the project takes to fade in or out.
inline constexpr float kDialogFade = 0.125f;

class CBuildSettings_ResourcesSetBase;
class CHierarchy;
class CDialog;
class CFaderScenario;
class CHierarchySwitcher;
class CProject_GameContent;
class CProject_Achievements;
class CProject_Hierarchy;
class CProject_TapSettings;
class IAchievementSink;
class IGfxRenderer;
class IFastForwardHints;
class IGfxObject2D;
struct SHintData;
class IHierarchy;
struct SEventCallInfo;

// What the platform reports of the desktop: the screen and the largest client area that fits its work area.
struct SScreenMetrics
{
    SScreenSize m_Screen;
    SScreenSize m_WorkArea;
};

class CProject : public CHierarchyRoot, public IHierarchyProject
{
    TV_RTTI_CLASS(CProject, CHierarchyRoot)

public:
    // The project's record of one registered hierarchy.
    struct SHierarchyRecord
    {
        bool m_Cached = false;
        std::shared_ptr<CHierarchy> m_Hierarchy;
        std::string m_FileName;
        bool m_LoadPending = false;
        bool m_Reload = false;
    };

    CProject();
    ~CProject() override;

    static std::shared_ptr<CProject> GetInstance();
    // The console's command entry: runs one command line for the current project; false without one.
    static bool ExecuteConsoleCommand(const char* line);
    // Where the screen and work-area sizes come from; the default answers from the device the host chose.
    static void SetScreenMetricsSource(SScreenMetrics (*source)());
    // The high-definition layout height (900 or 1080) for a device name and the build's resource set; 0 when
    // the device or the set is not made for it.
    static int32_t GetHighDefinitionHeight(const std::string& device,
                                           const CBuildSettings_ResourcesSetBase* set);
    // Where the high-definition height comes from; the default asks the engine root's device and load
    // information.
    static void SetHighDefinitionSource(int32_t (*source)());
    // Set by the location switch and when the host window becomes active: the next update resets the keys.
    static void RequestInputReset();
    static bool IsInputResetRequested();
    // Clears the request; true when it was set.
    static bool TakeInputResetRequest();
    void SetHostActive(bool active);

    // The project is known by its object name, not by its hierarchy's file name.
    const std::string& GetName() const override { return CHierarchyObject::GetName(); }

    // ---- Life cycle
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void Destroy() override;
    void OnLoad() override;
    bool LoadMissingField(const std::string& name, const std::string& groupPath,
                          const std::string& text) override;
    void SetHierarchyInstance(uint8_t instance) { m_HierarchyInstance = instance; }
    bool SetStartUpHierarchy(const std::string& name);
    void LoadProject();
    // The landing page of the build's load information, when "game.json" turns it on, becomes the start.
    void OverrideStartWithLandingPage();
    void DoLoadProject();
    void LoadStartUpHierarchy(std::shared_ptr<IHierarchy>& active);
    void LoadStartUpHierarchy();
    void UpdateProject(double frameTime);
    void RenderProject();
    void Close(bool suppressSurvey);
    // Lets go of a project that was only read for its names (the start-up pre-read): its hierarchy is
    // finalised without anything a close does for the player (no address opened, no save, no profiles).
    void Discard();
    bool IsClosed() const { return m_Closed; }

    // ---- IHierarchyProject
    void OnDialogShown(bool first) override;
    void OnDialogHidden(bool noneLeft) override;
    void DestroyObjectLater(const std::weak_ptr<CHierarchyObject>& object) override;
    bool IsFastForward() const override { return m_FastForward; }
    bool PlayGameSound(const std::string& name) override;
    void RegisterMechanicsSound(const std::string& name) override;

    // ---- Reflected functions
    void QueryRenderToBitmap();
    void NotifyOnFadeOutEnd(const SEventCallInfo& info);
    void OnInGameMenuDialogHide(const SEventCallInfo& info);
    void DoSwitchMap();

    // ---- Screen (sizes computed once by OnLoad); the static ones are the current project's
    static SScreenSize GetNativeResolution();
    static const SScreenSize& GetBaseScreenSize();
    static const SScreenSize& GetWideScreenSize();
    static bool IsWideScreenInUse();
    void UpdateFullscreenDimensions();
    void ApplyDisplayModes();
    void ApplyFullscreenSetting(bool wanted);
    void ToggleFullscreen();
    void SetAspectCorrection(bool on);
    bool NeedsLetterbox() const;
    // Sets the input service's positions transformer from the window's client size, the base screen size
    // and the aspect correction.
    void ReconfigureInput();
    // Window pixels to base-screen units: q = (p - offset) * scale; the game area in base units.
    struct SInputMapping
    {
        vec2 m_Offset{0.0f, 0.0f};
        vec2 m_Scale{1.0f, 1.0f};
        vec2 m_AreaMin{0.0f, 0.0f};
        vec2 m_AreaMax{0.0f, 0.0f};
    };
    static SInputMapping ComputeInputMapping(int32_t baseWidth, int32_t baseHeight, int32_t clientWidth,
                                             int32_t clientHeight, bool aspectCorrection);
    void PaintWindow();
    bool RequestWindowCapture();
    // The next frame drawn is saved as a picture in the player's screenshots folder, beside the profiles
    // ("Screenshot_0001.png" and on, the first name not taken): what Print Screen asks for.
    void RequestScreenshot() { m_ScreenshotRequested = true; }
    // The screenshot tour's switch ("GenerateScreenshots" in the settings): a generator entering a location
    // starts the tour by itself.
    bool IsGeneratingScreenshots() const { return m_GenerateScreenshots; }
    void SetGeneratingScreenshots(bool on) { m_GenerateScreenshots = on; }
    // Tells the player the screen is too small for the windowed mode: the dialog of class
    // "CInfoBadScreenSizeDialog", when the project has one, over the active location.
    void ShowBadScreenSizeDialog();
    const SScreenSize& GetFrontSize() const { return m_FrontSize; }
    const SScreenSize& GetWindowSize() const { return m_WindowSize; }
    SScreenSize GetProjectNativeResolution() const override;
    const SScreenSize& GetBackBufferSize() const override { return m_BackBufferSize; }
    const SScreenSize& GetWidescreenSize() const override { return m_WidescreenSize; }
    float GetProjectScrollSpeed() const override { return m_ScreenScrollSpeed; }
    bool DoesWindowFitWorkArea() const { return m_WindowFitsWorkArea; }
    bool IsFullscreenNow() const { return m_FullscreenNow; }
    bool IsAspectCorrection() const { return m_AspectCorrection; }
    bool IsFullscreenDisabled() const { return m_FullscreenDisabled; }

    // ---- Accessors
    std::string GetProfileFolderName() const;
    const std::string& GetGameName() const { return m_GameName; }
    const std::string& GetCompanyName() const { return m_CompanyName; }
    bool IsCollectorsEdition() const { return m_IsCE; }
    bool IsCE() const { return m_IsCE; }
    bool IsSurvey() const { return m_Survey; }
    const std::string& GetVersion() const { return m_Version; }
    float GetDefaultSoundVolume() const { return m_DefaultSoundVolume; }
    static float GetScreenScrollSpeed();
    bool IsOverrideSceneDeformation() const override { return m_OverrideSceneDeformation; }
    const std::vector<int32_t>& GetAutoLoginCredentials() const { return m_AutoLoginCredentials; }
    const std::string& GetReportingAppId() const { return m_ReportingAppId; }
    uint64_t GetReportingPeriod() const
    {
        return (static_cast<uint64_t>(m_ReportingPeriodHigh) << 32) | m_ReportingPeriodLow;
    }
    bool IsCheatProfileName(const std::string& name) const;
    float GetGameSpeed() const { return m_GameSpeed; }
    void SetGameSpeed(float speed) { m_GameSpeed = speed; }
    void SetFadersDisabled(bool disabled) { m_FadersDisabled = disabled; }
    bool IsSavingDisabled() const { return m_SavingDisabled; }
    // The mode the engine root loaded the project with.
    void SetMode(int32_t mode) { m_Mode = mode; }
    int32_t GetMode() const { return m_Mode; }
    const std::string& GetFileName() const { return m_FileName; }
    void SetFileName(const std::string& fileName) { m_FileName = fileName; }
    std::shared_ptr<IHierarchy> GetActiveHierarchy() const;
    // Closes every dialog shown over the active hierarchy, topmost first, each as cancelled and at once.
    void CancelDialogs();
    // Makes a hierarchy the one the player is in without a switch (tests of what depends on the location).
    void SetActiveHierarchy(const std::shared_ptr<IHierarchy>& hierarchy) { m_ActiveHierarchy = hierarchy; }
    std::shared_ptr<CProject_Hierarchy> GetCurrentNode() const { return m_CurrentNode; }
    int32_t GetCurrentLocationKind() const;
    // The current location node is a hidden-object game of its own.
    bool IsInHOGame() const;
    int32_t GetCurrentContentType() const;
    bool IsInGameMenuShown() const override { return m_InGameMenuShown; }
    bool IsFastForwarding() const { return m_FastForward; }
    bool IsInMainMenu() const { return m_InMainMenu; }
    // Whether the last location switch left a node marked "Is Main Menu".
    bool IsOpenedFromMainMenu() const { return m_OpenedFromMainMenu; }
    void AddTemplatesHierarchy(const std::shared_ptr<CHierarchy>& hierarchy);
    std::shared_ptr<CHierarchy> GetTemplatesHierarchy() const { return m_TemplatesHierarchy; }
    void RegisterTapSettings(const std::shared_ptr<CProject_TapSettings>& settings);
    std::shared_ptr<CProject_TapSettings> GetTapSettings() const;
    void AddDialogHierarchy(int32_t level, const std::shared_ptr<CHierarchy>& hierarchy);
    std::shared_ptr<CHierarchy> FindProjectNodeFor(const CProject_Hierarchy* node) const;
    // The hierarchy counts as the one loaded for the node, as after the node's load: tools and tests that
    // build locations in memory hand them to the project this way.
    void SetLoadedHierarchy(const std::shared_ptr<CProject_Hierarchy>& node, const std::shared_ptr<CHierarchy>& hierarchy);
    static bool BelongsToGameContent(const CHierarchyObject* object);
    std::shared_ptr<CProject_Hierarchy> GetMainMenuNode() const { return m_MainMenuNode.lock(); }
    const std::map<const CProject_Hierarchy*, SHierarchyRecord>& GetNodeRegistry() const { return m_Nodes; }
    bool IsLoadingAsync() const { return m_LoadTaskRunning.load(std::memory_order_acquire); }
    uint64_t GetFramesUpdated() const { return m_FramesUpdated; }
    double GetGameTime() const { return m_GameTime; }
    float GetRenderToBitmapCountdown() const { return m_RenderToBitmapCountdown; }
    uint32_t GetRenderToBitmapRequests() const { return m_RenderToBitmapRequests; }
    const SScreenSize& GetSeenFullscreenResolution() const { return m_SeenFullscreenResolution; }
    void ExitToMainMenu();
    void SetPendingSwitch(const std::shared_ptr<CProject_Hierarchy>& node);
    // The node a pending switch goes to; empty when no switch is pending.
    std::shared_ptr<CProject_Hierarchy> GetPendingSwitch() const
    {
        return m_ContentStartRequest ? m_ContentStartNode.lock() : nullptr;
    }

    // ---- Game contents and saved games (CProject_Saves.cpp)
    // Collects the game contents of the tree by type and caches their maps; run by the project load.
    void RegisterGameContents();
    std::shared_ptr<CProject_GameContent> GetGameContent(int32_t contentType) const;
    std::shared_ptr<CProject_GameContent> GetCurrentGameContent() const;
    void SetCurrentGameContent(const std::shared_ptr<CProject_GameContent>& content);
    bool IsGameLoaded() const { return m_GameLoaded; }
    void SetGameLoaded(bool loaded) { m_GameLoaded = loaded; }
    static std::shared_ptr<CProject_GameContent> FindOwningGameContent(const CHierarchyObject* object);
    // The save file name of the active player for a content type; empty when the player has no save index.
    std::string GetSaveName(int32_t contentType, bool backup) const;
    static std::string GetBinaryMapName(const std::string& name);
    // The current content's play time in milliseconds; 0 without one.
    uint32_t GetContentPlayTime() const;
    void RequestSaveGame();
    bool IsSaveRequested() const { return m_SaveRequested; }
    void ClearSaveRequest() { m_SaveRequested = false; }
    uint32_t GetPlayTimeAtLastSave() const { return m_PlayTimeAtLastSave; }
    void SaveProgress(bool deferred);
    void SaveProgressNow();
    void UnloadCurrentGame();
    void NotifyGameFinished();
    void OnGameContentChanging(const std::shared_ptr<CProject_GameContent>& from,
                               const std::shared_ptr<CProject_GameContent>& to);
    bool IsInBackground() const { return m_InBackground; }
    void SetInBackground(bool inBackground) { m_InBackground = inBackground; }
    // ---- Achievements (the project load sets the node)
    std::shared_ptr<IAchievementSink> GetAchievements() const override;
    std::shared_ptr<CProject_Achievements> GetAchievementsNode() const;
    void SetAchievements(const std::shared_ptr<CProject_Achievements>& node);

    // ---- Frame steps (CProject_Frame.cpp)
    bool IsInFrame() const { return m_InFrame; }
    // Updates the in-game menu stack; true while a menu or a pausing dialog holds the game still.
    bool UpdateInGameMenu(float frameTime);
    void UpdateGameAreaCursor();

    // ---- Fast-forward (CProject_FastForward.cpp)
    using CHierarchyObject::FastForward;
    bool FastForward(const std::shared_ptr<CHierarchyObject>& target, bool withResources);
    virtual void InvokeNextFastForwardStep();
    void StopFastForward();
    bool DoFastForwardStep();
    void ExecuteFastForwardStep(const std::shared_ptr<SHintData>& hint);
    void FastForwardBeforeSaveGame(int32_t flags);
    // The HUD's hint system as fast-forward uses it; empty while there is no HUD.
    static void SetFastForwardHints(const std::shared_ptr<IFastForwardHints>& hints);
    static std::shared_ptr<IFastForwardHints> GetFastForwardHints();
    static void SetSeedNumber(int32_t seed);
    static int32_t GetSeedNumber();
    void ResetSeedProfile(int32_t stepCount);
    int32_t GetFastForwardStepCount() const { return m_FastForwardStepCount; }
    int32_t GetFastForwardFailureCount() const { return m_FastForwardFailures; }
    bool IsFastForwardSingleStep() const { return m_FastForwardSingleStep; }
    bool IsFastForwardWithResources() const { return m_FastForwardWithResources; }

    // ---- Cheats and the hierarchy dump (CProject_Cheats.cpp)
    void ExecuteCheats();
    virtual bool JumpToCheatNode(const std::string& text);
    // In cheat mode, hands the cheat text to every object of the active location; false outside it.
    bool RunCheat(const std::string& text);
    // Saves the active hierarchy as XML into the first root path; false when nothing was written.
    bool CreateHierarchyDump(const char* fileName);
    bool CreateDefaultHierarchyDump();
    bool HasFrameChart() const { return static_cast<bool>(m_FrameChart); }
    std::shared_ptr<IGfxObject2D> GetFrameChart() const { return m_FrameChart; }
    void ToggleFrameChart();
    std::shared_ptr<CProject_Hierarchy> GetPendingJumpTarget() const;

    // ---- Location switching (CProject_Switching.cpp)
    // The node's map is read again from its file the next time the node is entered, so that the location
    // starts as its map made it, whatever was done in it; the node the player is in is entered again at the
    // next frame (a restart of the location). False for a node without a map of the project's own (a game
    // content's maps come back with its game load).
    bool RequestReload(const std::shared_ptr<CProject_Hierarchy>& node);
    // A location left behind lets its map go now, objects and pictures, and reads it again from its file the
    // next time it is entered, as a reload does; until then the node has no map. False for the node the
    // player is in and for a node without a map of the project's own.
    bool ReleaseLeftLocation(const std::shared_ptr<CProject_Hierarchy>& node);
    std::shared_ptr<CHierarchyObject> GetZoomScene(const std::shared_ptr<CProject_Hierarchy>& node);
    // Set by a zoom scene when its last content closed; the frame's logic reads it.
    void SetLastZoomClosed(bool closed) { m_LastZoomClosed = closed; }
    bool IsLastZoomClosed() const { return m_LastZoomClosed; }
    std::shared_ptr<CHierarchyObject> DoRemoveZooms(bool removeAll);
    void DoMoveZoomsOnHUD();
    void MoveHUDToLocation(bool loadHUD, bool moveZooms);
    void DoFindBackHierarchy();
    std::shared_ptr<CProject_Hierarchy> GetBackHierarchy() const { return m_BackHierarchy; }
    std::shared_ptr<CHierarchyObject> FindTemplate(const std::string& name, int32_t contentType) override;
    std::shared_ptr<CHierarchyObject> FindTemplate(const std::string& name);
    std::shared_ptr<CDialog> FindDialog(const std::string& className) const;
    std::string GetHierarchyFileName(const std::shared_ptr<IHierarchy>& hierarchy) const;
    // Collects the active hierarchy's switchers into the switcher list (callers empty it first).
    void CollectSwitchers();
    const std::vector<std::weak_ptr<CHierarchySwitcher>>& GetSwitchers() const { return m_Switchers; }
    // Opens a web address the game file names (survey, redirect); only http and https are opened.
    static bool OpenGameUrl(const std::string& url);

    // ---- Faders, in-game menu, dialog stack and focus (CProject_Faders.cpp)
    void RegisterFader(const std::shared_ptr<CFaderScenario>& fader) override;
    void UnregisterFader(const std::shared_ptr<CFaderScenario>& fader) override;
    std::shared_ptr<CFaderScenario> GetFader(int32_t kind, int32_t level) const;
    float GetFaderDuration(int32_t kind, int32_t level) const;
    void PlayFader(int32_t kind, const std::shared_ptr<CProject_Hierarchy>& node);
    bool IsFadeInProgress() const { return m_FadeInProgress; }
    bool ShowInGameMenuDialog(bool noFade);
    void EnterBackground(bool showMenu);
    void EnterForeground(bool showMenu);
    virtual bool SaveGameProgressOnEnterBackground(int32_t flags);

    // ---- Keys, taps and touch contexts (CProject_Input.cpp)
    // The project listens to all input once it is loaded: a key after the widgets had it, a touch tap.
    void OnInputKeyDown(int32_t key, int32_t modifiers, bool handled) override;
    void OnInputTap(const std::shared_ptr<CWidget>& widget, const vec2& position) override;
    // Typed characters go to the in-game console; gestures other than taps are taps of their kind (a drag
    // closes the touch contexts), and the three-finger "one, two, three" also asks for the cheat key panel.
    void OnInputCharacter(int32_t character, bool handled) override;
    void OnInputGestureStart(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture) override;
    void OnInputGestureRecognized(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture) override;
    virtual void HandleKey(int32_t key, int32_t second, bool handled);
    void HandleTap(int32_t gestureKind, const std::shared_ptr<CHierarchyObject>& object, const vec2& position);
    void HighlightSwitchers(bool forced);
    size_t HideOtherTouchContexts(const std::shared_ptr<CHierarchyObject>& object);
    bool IsAnyTouchContextShown() const;
    void ShowTapIndicator(const std::string& templateName, const vec2& position);
    int32_t GetMissTapCount() const { return m_MissTapCount; }
    bool IsMainMenuRequested() const { return m_MainMenuRequest; }

private:
    std::vector<std::shared_ptr<CProject_Hierarchy>> CollectNodes() const;
    void LoadNodeSync(SHierarchyRecord& record);
    struct SSwitchRequest;
    bool GetActiveSwitcher(SSwitchRequest& request, bool checkContent, bool consumeActive);
    // The frame's switch-request step: takes a pending request and fades out before the switch.
    void UpdateSwitchRequests();
    void AimBackSwitchers();
    void CreateCursorObject();
    void SaveScreenshot(IGfxRenderer& renderer);
    void DoLoadProjectNodes();
    void OnGesture(const std::shared_ptr<CWidget>& target, const SGestureEventInfo* gesture);
    void RequestCheatKeyPanel();
    void ResetActiveWidgetsFilter();

    // Reflected fields.
    reference_ptr<CProject_Hierarchy> m_StartUpHierarchy;
    base_reference_ptr m_CommonZoomScene;
    bool m_LastZoomClosed = false;
    bool m_IsCE = true;
    bool m_Survey = false;
    bool m_WidescreenProject = false;
    uint32_t m_NativeResolution = 1;
    std::string m_GameName = "UNKNOWN_GAME_NAME";
    std::string m_CompanyName = "Halvane";
    std::string m_Version = "0.1";
    bool m_OverrideSceneDeformation = false;
    std::vector<int32_t> m_AutoLoginCredentials;
    std::string m_InGameMenuClassName = "CInGameMenuDialog";
    float m_ScreenScrollSpeed = 300.0f;
    std::string m_CheatProfileName;
    float m_DefaultSoundVolume = 0.7f;
    bool m_EnableEventReporting = false;
    uint32_t m_TrackedUsers = 0;
    uint32_t m_ReportingPeriodLow = 0;
    uint32_t m_ReportingPeriodHigh = 0;
    std::string m_ReportingAppId;
    std::vector<NILO_GUID> m_ExternReferences;

    // Run-time state.
    std::map<const CProject_Hierarchy*, SHierarchyRecord> m_Nodes;
    std::vector<std::shared_ptr<CProject_Hierarchy>> m_NodeOwners;
    std::shared_ptr<CProject_Hierarchy> m_CurrentNode;
    std::shared_ptr<IHierarchy> m_ActiveHierarchy;
    std::weak_ptr<CProject_Hierarchy> m_MainMenuNode;
    std::map<int32_t, std::shared_ptr<CHierarchy>> m_DialogHierarchies;
    std::shared_ptr<CHierarchy> m_TemplatesHierarchy;
    std::weak_ptr<CProject_TapSettings> m_TapSettings;
    std::weak_ptr<CHierarchyObject> m_CursorObject;
    std::vector<std::weak_ptr<CHierarchySwitcher>> m_Switchers;
    std::vector<std::weak_ptr<CHierarchyObject>> m_DeferredDestruction;
    mutable std::recursive_mutex m_Lock;
    std::atomic<bool> m_LoadTaskRunning{false};
    bool m_StartHierarchyOverridden = false;
    bool m_SavingDisabled = false;
    uint8_t m_HierarchyInstance = 0;
    int32_t m_Mode = 0;
    std::string m_FileName;
    bool m_Closed = false;

    SScreenSize m_FrontSize;
    SScreenSize m_WorkAreaSize;
    SScreenSize m_WindowSize;
    SScreenSize m_BackBufferSize;
    SScreenSize m_WidescreenSize;
    bool m_WindowFitsWorkArea = false;
    bool m_FullscreenDisabled = false;
    bool m_FullscreenNow = false;
    bool m_ScreenshotRequested = false;
    bool m_GenerateScreenshots = false;
    bool m_AspectCorrection = false;
    SScreenSize m_SeenFullscreenResolution;

    float m_GameSpeed = 1.0f;
    bool m_FastForward = false;
    bool m_FastForwardSingleStep = false;
    bool m_FastForwardWithResources = true;
    bool m_InGameMenuShown = false;
    // The in-game menu's class, looked up again only when its name changes, and the list a frame's menu
    // update collects the dialogs in, kept so that a frame allocates nothing.
    std::string m_InGameMenuTypeName;
    std::weak_ptr<CClassTypeInfo> m_InGameMenuType;
    std::vector<std::shared_ptr<CDialog>> m_FrameDialogs;
    // The events every frame fires, found by name in the project's class at its first frame (or at the first
    // look for a raised switcher, which every frame makes too): a look-up each frame made and hashed a name
    // for an event nothing may be connected to.
    void FindFrameTriggers();
    bool m_FrameTriggersFound = false;
    std::shared_ptr<CTriggerDef> m_UpdateWorkingThreadTrigger;
    std::shared_ptr<CTriggerDef> m_SwitchMapTrigger;
    bool m_PointerInsideGameArea = false;
    float m_RenderToBitmapCountdown = 2.0f;
    uint32_t m_RenderToBitmapRequests = 0;
    bool m_FadeInProgress = false;
    bool m_FadersDisabled = false;
    bool m_InMainMenu = false;
    bool m_OpenedFromMainMenu = false;
    bool m_MainMenuRequest = false;
    bool m_ContentStartRequest = false;
    std::weak_ptr<CProject_Hierarchy> m_ContentStartNode;
    reference_ptr<CProject_Hierarchy> m_PendingJumpTarget;
    struct SSwitchRequest
    {
        std::weak_ptr<CHierarchySwitcher> m_Switcher;
        std::shared_ptr<CProject_Hierarchy> m_Target;
        bool m_SwitchActionMark = false;
    } m_SwitchRequest;
    uint32_t m_RecentSaveWindow = 30000;
    uint64_t m_UpdateDuration = 0;
    uint64_t m_RenderDuration = 0;
    uint64_t m_ActiveUpdateDuration = 0;
    int64_t m_RenderFigures[3] = {0, 0, 0};
    uint64_t m_FramesUpdated = 0;
    double m_GameTime = 0.0;

    // Location switching, faders and input.
    std::shared_ptr<CProject_Hierarchy> m_BackHierarchy;
    std::shared_ptr<CProject_Hierarchy> m_BackReturnNodes[3];
    bool m_RememberedSwitcherAnswer = false;
    bool m_ShowInGameMenuAgain = false;
    bool m_NoFaderSwitch = false;
    std::weak_ptr<CFaderScenario> m_FadeInFaders[3];
    std::weak_ptr<CFaderScenario> m_FadeOutFaders[3];
    std::vector<reference_ptr<CDialog>> m_SavedDialogs;
    int32_t m_MissTapCount = 0;

    // Game contents and saved games.
    std::weak_ptr<CProject_GameContent> m_GameContents[3];
    std::shared_ptr<CProject_GameContent> m_CurrentGameContent;
    bool m_GameLoaded = false;
    bool m_SaveRequested = false;
    uint32_t m_PlayTimeAtLastSave = 0;
    bool m_InBackground = false;
    // Achievements, frame guard, fast-forward and cheats.
    std::shared_ptr<CProject_Achievements> m_Achievements;
    bool m_InFrame = false;
    bool m_FastForwardStepLimited = false;
    int32_t m_FastForwardFailures = 0;
    int32_t m_FastForwardStepCount = 0;
    int32_t m_FastForwardStepLimit = 0;
    std::weak_ptr<CHierarchyObject> m_FastForwardTarget;
    std::shared_ptr<IGfxObject2D> m_FrameChart;
};
} // namespace Tovra
